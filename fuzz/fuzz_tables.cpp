// libFuzzer target: the data-table reader. Any bytes either give the table
// with every entry a usable bandwidth factor or are refused with code 100.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "control/data_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t count : {std::size_t{15}, std::size_t{29}}) {
    try {
      for (double v : zv::decodeTable(bytes, count, "fuzz.dat"))
        if (!std::isfinite(v) || v < zv::kFactorMin || v > zv::kFactorMax) std::abort();
    } catch (const zv::DataFileError& e) {
      if (e.exitCode != 100) std::abort();
    }
  }
  return 0;
}
