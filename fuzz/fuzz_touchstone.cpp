// libFuzzer target: the Touchstone reader's pure entry point and the
// interpolation and 50-ohm conversion that follow it. Any text is read or
// refused with a reason; nothing crashes, hangs or reads out of bounds; and
// the text handed over in pieces (of a size the input's first byte gives)
// reads exactly as it does whole.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "entry/touchstone.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 97;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  zv::TouchstoneData d;
  zv::TouchstoneError err;
  const bool ok = zv::readTouchstone(text, 2, 2, d, err);
  if (!ok && err.what.empty()) std::abort();

  zv::TouchstoneParser parser(2, 2);
  for (std::size_t at = 0; at < text.size(); at += piece)
    if (!parser.feed(text.substr(at, piece))) break;
  zv::TouchstoneData p;
  zv::TouchstoneError perr;
  if (parser.finish(p, perr) != ok || perr.line != err.line || perr.what != err.what) std::abort();
  if (!ok) return 0;
  if (p.points.size() != d.points.size() || p.noise.size() != d.noise.size()) std::abort();
  for (std::size_t i = 0; i < d.points.size(); ++i)
    if (p.points[i].s21 != d.points[i].s21 || p.points[i].line != d.points[i].line) std::abort();

  for (double f : {1e6, 145e6, 1e9}) {
    zv::TouchstonePoint at;
    if (zv::touchstoneAt(d, f, at)) (void)zv::renormalise(at, d.reference);
  }
  return 0;
}
