// libFuzzer target: the number parser and the formatter. Any text either
// parses to a finite normal double or is refused; what parses formats
// without nan/inf, and the fitted form never outgrows its room.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screen/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto v = zv::parseNumber(text);
  if (!v) return 0;
  if (!std::isfinite(*v)) std::abort();
  const int width = size > 0 ? data[0] % 12 : 6;
  const int decimals = size > 1 ? data[1] % 8 : 1;
  const std::string t = zv::fixed(*v, width, decimals);
  if (t.find("nan") != std::string::npos || t.find("inf") != std::string::npos) std::abort();
  for (int room = 0; room <= 14; ++room)
    if (static_cast<int>(zv::fitted(*v, width, decimals, room).size()) > room) std::abort();
  return 0;
}
