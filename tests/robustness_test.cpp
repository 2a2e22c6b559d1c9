// Random and hostile key streams through the key decoder and the whole
// program: never a crash, a hang, or nan/inf on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>

#include "control/data_tables.h"
#include "control/main_loop.h"
#include "session_fuzz/session_fuzzer.h"
#include "terminal/key_decoder.h"

namespace zv {
namespace {

const std::vector<std::string> kData{std::string(ZV_SOURCE_DIR) + "/data"};

// Keys decoded from raw terminal bytes; checks the screen before every read.
struct CheckingKeyboard : Keyboard {
  std::vector<int> keys;
  std::size_t pos = 0;
  const Screen* screen = nullptr;
  std::string bad;
  int readKey() override {
    check();
    if (pos >= keys.size()) throw InputExhausted{};
    return keys[pos++];
  }
  void check() {
    if (!bad.empty()) return;
    std::string text = screen->text();
    // "nan" and "inf" as words ("Resonant" holds the letters too), and the
    // formatter's mark for a non-finite value.
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto isLetter = [&](std::size_t i) {
      return i < lower.size() && std::isalpha(static_cast<unsigned char>(lower[i]));
    };
    for (const std::string word : {"nan", "inf"}) {
      for (std::size_t at = lower.find(word); at != std::string::npos;
           at = lower.find(word, at + 1))
        if ((at == 0 || !isLetter(at - 1)) && !isLetter(at + word.size()))
          bad = word + " in:\n" + text;
    }
    if (lower.find("(?)") != std::string::npos) bad = "(?) in:\n" + text;
  }
};

// Mostly keys a user would press, with numbers of every size, control
// bytes, escape sequences (whole and broken) and invalid UTF-8 mixed in.
std::string randomBytes(std::mt19937& rng, std::size_t n) {
  static const std::string pieces[] = {
      "y",          "n",        "a",        "b",      "c",
      "d",          "e",        "w",        "q",      "s",
      "p",          "r",        "f",        "o",      "g",
      "m",          "h",        "l",        "z",      "i",
      "\r",         "\n",       "0\n",      "1\n",    "50\n",
      "-30\n",      "1e400\n",  "1e-300\n", "1e12\n", "-1e12\n",
      "0.000001\n", "100000\n", "145\n",    "3.5\n",  "1,5\n",
      "1.2.3\n",    "\x7f",     "\b",       "\x1b",   "\x1b[A",
      "\x1b[1;5",   "\x1bO",    "\x1b[3~",  "\xff",   "\xc3",
      "\xc2\xb0",   "\x01",     "\t",       "\x10",   std::string(200, '9'),
  };
  std::string out;
  while (out.size() < n) out += pieces[rng() % (sizeof pieces / sizeof *pieces)];
  return out;
}

TEST(Robustness, RandomKeyStreamsNeverCrashOrShowNanOrInf) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    const std::string bytes = randomBytes(rng, 400 + rng() % 1200);
    KeyDecoder dec;
    CheckingKeyboard k;
    for (char c : bytes) dec.feed(static_cast<std::uint8_t>(c), k.keys);
    dec.timeout(k.keys);
    k.keys.erase(std::remove(k.keys.begin(), k.keys.end(), kPrintScreenEvent), k.keys.end());
    Session s;
    k.screen = &s.screen;
    s.keys = &k;
    s.now = [] { return DateTime{2026, 1, 2, 3, 4, 5}; };
    try {
      runProgram(s, kData);
    } catch (const InputExhausted&) {
    }
    k.check();
    ASSERT_TRUE(k.bad.empty()) << "seed " << seed << ":\n" << k.bad;
  }
}

// A few hundred prompt-aware sessions; tests/session_fuzz runs many more.
TEST(Robustness, PromptAwareSessionsShowOnlySoundFigures) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    const fuzz::Outcome o = fuzz::fuzzSession(seed, 400, kData);
    ASSERT_TRUE(o.problem.empty()) << "seed " << seed << ": " << o.problem;
  }
}

TEST(Robustness, TheFaultCheckSeesWhatItLooksFor) {
  const std::pair<const char*, bool> cases[] = {
      {" K = 1.5  Resonant  Info", false}, {" Ef= nan %", true},   {"Xc4 =  (?) Ohm", true},
      {" BW=123456789012345.6 MHz", true}, {" L = -inf nH", true}, {" 12.3 456789.0123", false},
  };
  for (const auto& [text, bad] : cases) EXPECT_EQ(!fuzz::faultIn(text).empty(), bad) << text;
}

}  // namespace
}  // namespace zv
