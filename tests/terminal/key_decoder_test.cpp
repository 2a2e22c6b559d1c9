#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

std::vector<int> decode(const std::string& bytes, bool silenceAtEnd = true) {
  KeyDecoder d;
  std::vector<int> out;
  for (char c : bytes) d.feed(static_cast<std::uint8_t>(c), out);
  if (silenceAtEnd) d.timeout(out);
  return out;
}

TEST(KeyDecoder, MapsBytesToPcKeyCodes) {
  const std::pair<std::string, std::vector<int>> cases[] = {
      {"a1 ", {'a', '1', ' '}},
      {"\r", {13}},
      {"\n", {13}},
      {"\x7f", {8}},
      {"\b", {8}},
      {"\x10", {kPrintScreenEvent}},
      {std::string("14\0"
                   "5",
                   4),
       {'1', '4', '5'}},  // a lone NUL (Ctrl-@) is dropped
      {"\x1b[A", {0, 72}},
      {"\x1b[B", {0, 80}},
      {"\x1b[C", {0, 77}},
      {"\x1b[D", {0, 75}},
      {"\x1bOA", {0, 72}},
      {"\x1b[H", {0, 71}},
      {"\x1b[F", {0, 79}},
      {"\x1b[1~", {0, 71}},
      {"\x1b[2~", {0, 82}},
      {"\x1b[3~", {0, 83}},
      {"\x1b[4~", {0, 79}},
      {"\x1b[5~", {0, 73}},
      {"\x1b[6~", {0, 81}},
      {"\x1bOP", {0, 59}},
      {"\x1bOS", {0, 62}},
      {"\x1b[15~", {0, 63}},
      {"\x1b[21~", {0, 68}},
      {"\x1b[23~", {0, 133}},
      {"\x1b[24~", {0, 134}},
      {"\x1b[1;5A", {0, 72}},  // modifiers ignored
      {"\x1b[99~x", {'x'}},    // unknown sequence: swallowed whole
      {"\x1b[200~", {}},       // bracketed-paste marker: nothing
      {"\x1b[<0;3;4M", {}},    // mouse report: nothing
      {"\xC2\xB0", {0xF8}},    // degree sign as its CP437 code
      {"\xC3\xA9", {0x82}},    // e acute
      {"\xE2\x82\xAC", {}},    // the euro sign has no code: ignored
      {"\xFF"
       "a",
       {'a'}},  // invalid UTF-8 byte dropped
      {"\xC3"
       "a",
       {'a'}},  // broken sequence: the next byte stands
      {"\x1b"
       "\x1b",
       {27, 27}},
  };
  for (const auto& [bytes, keys] : cases) EXPECT_EQ(decode(bytes), keys) << bytes;
}

TEST(KeyDecoder, ALoneEscapeWaitsForSilence) {
  KeyDecoder d;
  std::vector<int> out;
  d.feed(27, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.pending());
  d.timeout(out);
  EXPECT_EQ(out, std::vector<int>{27});
  EXPECT_FALSE(d.pending());
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsStillDecodes) {
  KeyDecoder d;
  std::vector<int> out;
  d.feed(27, out);
  d.feed('[', out);
  EXPECT_TRUE(out.empty());
  d.feed('A', out);  // arrives before the timeout
  EXPECT_EQ(out, (std::vector<int>{0, 72}));
}

TEST(KeyDecoder, AHalfSequenceCutBySilenceLeaksNothing) {
  KeyDecoder d;
  std::vector<int> out;
  for (char c : std::string("\x1b[1;5")) d.feed(static_cast<std::uint8_t>(c), out);
  d.timeout(out);
  d.feed('7', out);
  EXPECT_EQ(out, std::vector<int>{'7'});
}

}  // namespace
}  // namespace zv
