// libFuzzer target: the key decoder. Every byte stream decodes to key codes
// the dialogues know (0..255, or the print-screen event), an extended key's
// 0 is always followed by its scan code, and silence ends every sequence.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zv::KeyDecoder dec;
  std::vector<int> out;
  for (std::size_t i = 0; i < size; ++i) {
    // A byte 0xFE stands for a pause long enough to end an escape sequence.
    if (data[i] == 0xFE)
      dec.timeout(out);
    else
      dec.feed(data[i], out);
  }
  dec.timeout(out);
  if (dec.pending()) std::abort();
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int k = out[i];
    if (k == zv::kPrintScreenEvent) continue;
    if (k < 0 || k > 255) std::abort();
    if (k == 0) {
      if (i + 1 >= out.size() || out[i + 1] <= 0) std::abort();
      ++i;
    }
  }
  return 0;
}
