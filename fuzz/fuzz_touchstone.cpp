// libFuzzer target: the Touchstone reader's pure entry point and the
// interpolation and 50-ohm conversion that follow it. Any text is read or
// refused with a reason; nothing crashes, hangs or reads out of bounds.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "entry/touchstone.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  zv::TouchstoneData d;
  zv::TouchstoneError err;
  if (!zv::readTouchstone(in, 2, 1e300, d, err)) {
    if (err.what.empty()) std::abort();
    return 0;
  }
  for (double f : {1e6, 145e6, 1e9}) {
    zv::TouchstonePoint p;
    if (zv::touchstoneAt(d, f, p)) (void)zv::renormalise(p, d.reference);
  }
  return 0;
}
