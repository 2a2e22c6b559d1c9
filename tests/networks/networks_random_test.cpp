// Random designs through the whole program: whatever the impedances, the
// network and the answers, no value on the screen may be undefined (the
// formatter writes "?" for a non-finite value).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "program_run.h"
#include "screen/format.h"

namespace zv {
namespace {

std::string number(std::mt19937& rng, double lo, double hi) {
  std::uniform_real_distribution<double> d(lo, hi);
  return fixed(d(rng), 1, 3);
}

TEST(NetworksRandom, NoUndefinedValueOnScreen) {
  std::mt19937 rng(20261222);
  const char* answers[] = {"y", "n", "0\n", "1\n", "2.5\n", "\n", "Y", "q"};
  const std::string nets = "abcdew";
  int withResults = 0;
  for (int run = 0; run < 600; ++run) {
    std::string keys =
        test::upToChoice(number(rng, 0.5, 500), number(rng, 0.1, 1000), number(rng, -1000, 1000),
                         number(rng, 0.1, 1000), number(rng, -1000, 1000));
    keys += nets[static_cast<std::size_t>(run) % nets.size()];
    for (int i = 0; i < 40; ++i) {
      const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
      keys += pick < 8 ? std::string(answers[pick]) : number(rng, 0, 60) + "\n";
    }
    const test::ProgramRun r(keys);
    if (!r.row(Panel::Panel14, 2).empty()) ++withResults;
    for (int row = 1; row <= 24; ++row)
      ASSERT_EQ(r.t.row(row).find('?'), std::string::npos) << "keys: " << keys << "\n"
                                                           << r.t.s.screen.text();
  }
  // Most runs must get as far as a result block to mean anything.
  EXPECT_GT(withResults, 300);
}

}  // namespace
}  // namespace zv
