// The table that describes each network once: every network the program
// designs is in it with the elements its result block names, and nothing
// else is. The physics of each entry (that a ladder built in its order and
// kinds matches) is checked by the circuit tests.
#include "state/network_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zv {
namespace {

std::vector<std::string> namesOf(const NetworkDescription* d) {
  std::vector<std::string> out;
  if (d != nullptr)
    for (const NetworkElement& e : d->elements) out.push_back(e.name);
  return out;
}

TEST(NetworkTable, DescribesEveryNetworkOnceWithItsElements) {
  struct Case {
    char network;
    int variant;
    std::vector<std::string> names;
    bool c4, c3, tap;
  };
  const Case cases[] = {
      {'a', 0, {"Cc", "Ct", "L"}, true, true, false},
      {'b', 0, {"Ct", "Cc", "L"}, false, true, false},
      {'c', 0, {"Cc", "L", "Ct"}, true, false, true},
      {'d', 0, {"C2", "L", "C1"}, false, false, false},
      {'e', 0, {"Ct", "Cc", "L"}, false, false, false},
      {'w', 1, {"L2", "C2", "L1", "C1"}, true, true, false},
      {'w', 2, {"C2", "L2", "C1", "L1"}, true, true, false},
  };
  for (const Case& c : cases) {
    const NetworkDescription* d = describeNetwork(c.network, c.variant);
    ASSERT_NE(d, nullptr) << c.network << c.variant;
    EXPECT_EQ(namesOf(d), c.names) << c.network << c.variant;
    EXPECT_EQ(d->canCarryC4, c.c4) << c.network;
    EXPECT_EQ(d->canCarryC3, c.c3) << c.network;
    EXPECT_EQ(tapInsteadOfCc(c.network), c.tap) << c.network;
  }
  EXPECT_EQ(networkDescriptions().size(), std::size(cases));
  // Network W with no variant computed, and keys that name no network.
  for (auto [net, variant] : {std::pair{'w', 0}, {'x', 0}, {'\0', 0}})
    EXPECT_EQ(describeNetwork(net, variant), nullptr) << net;
}

TEST(NetworkTable, KindsAgreeWithTheNames) {
  // An inductor is named L..., a capacitor C...; names are unique in a network.
  for (const NetworkDescription& d : networkDescriptions()) {
    std::set<std::string> seen;
    for (const NetworkElement& e : d.elements) {
      const bool inductor = e.kind == LadderElement::SeriesL || e.kind == LadderElement::ShuntL;
      EXPECT_EQ(e.name[0] == 'L', inductor) << d.network << " " << e.name;
      EXPECT_TRUE(seen.insert(e.name).second) << d.network << " " << e.name;
    }
  }
}

}  // namespace
}  // namespace zv
