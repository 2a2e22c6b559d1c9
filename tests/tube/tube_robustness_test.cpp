// Random entries of every size into the tube stage and the side calculators:
// never a crash, a hang or a non-finite number on the screen.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

#include "calculators/heatsink.h"
#include "calculators/resonant_choke.h"
#include "calculators/wilkinson_hybrid.h"
#include "test_support.h"
#include "tube/tube_stage.h"

namespace zv {
namespace {

using test::ScriptedSession;

std::string randomAnswers(std::mt19937& rng, std::size_t n) {
  static const char* numbers[] = {"0",      "1",       "-1",  "1e9",  "1e-300", "2.3e-308",
                                  "1e12",   "1e6",     "0.5", "-7.3", "200",    "1e308",
                                  "0.0001", "1000000", "1,5", "x",    "",       "3.5e5"};
  static const char* keys[] = {"y", "n", "Y", "\x1b", "\b"};
  std::string out;
  while (out.size() < n) {
    const auto pick = rng() % 10;
    if (pick < 6) {
      out += numbers[rng() % std::size(numbers)];
      out += '\n';
    } else if (pick < 9) {
      // a line of blank-separated numbers, for the current samples
      for (int i = 0, m = 1 + static_cast<int>(rng() % 15); i < m; ++i) {
        out += numbers[rng() % std::size(numbers)];
        out += ' ';
      }
      out += '\n';
    } else {
      out += keys[rng() % std::size(keys)];
    }
  }
  return out;
}

// "nan" or "inf" as a word ("Resonant" holds the letters too), or the
// formatter's mark for a non-finite value.
bool showsNonFinite(const Screen& screen, std::string& why) {
  const std::string text = screen.text();
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      continue;
    }
    if (word == "nan" || word == "inf" || c == '?') {
      why = (c == '?' ? std::string("?") : word) + " in:\n" + text;
      return true;
    }
    word.clear();
  }
  return false;
}

TEST(TubeAndCalculatorsRobustness, RandomEntriesNeverShowNonFiniteNumbers) {
  const double frequencies[] = {2.3e-302, 1e-3, 1.8e6, 145e6, 1e11};
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 rng(seed);
    ScriptedSession t(randomAnswers(rng, 300 + rng() % 600));
    const double f = frequencies[rng() % std::size(frequencies)];
    t.s.st.freq.hz = f;
    t.s.st.freq.omega = 6.283185307 * f;
    t.s.st.freq.wavelength = 299776000 / f;
    try {
      switch (seed % 4) {
        case 0:
          computeTubeStage(t.s);
          break;
        case 1:
          resonantChokeCalc(t.s);
          break;
        case 2:
          wilkinsonHybridCalc(t.s, t.s.st.freq.omega, t.s.st.freq.wavelength);
          break;
        default:
          heatsinkCalc(t.s);
          break;
      }
    } catch (const InputExhausted&) {
    }
    std::string why;
    ASSERT_FALSE(showsNonFinite(t.s.screen, why)) << "seed " << seed << ": " << why;
  }
}

}  // namespace
}  // namespace zv
