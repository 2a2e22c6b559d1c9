// Each matching network described once: its elements from the load to the
// device (the names the result blocks give them and their kinds), and the
// compensation capacitors it can carry (C4 across the load, C3 across the
// device). The ladder builders, the design record, the report and the tests
// all read this table.
#pragma once

#include <vector>

#include "state/ladder_element.h"

namespace zv {

struct NetworkElement {
  const char* name;  // "Ct", "Cc", "L", "C1", "L2" ...
  LadderElement::Kind kind;
};

struct NetworkDescription {
  char network;                          // 'a' .. 'e', 'w'
  int variant;                           // network W: 1 (device resistance larger) or 2; else 0
  std::vector<NetworkElement> elements;  // load to device
  bool canCarryC4, canCarryC3;
  // The coil sits across the load side with Cc in series to the load: a tap
  // on the coil (or line) can take the place of Cc.
  bool tapInsteadOfCc = false;
};

// Every network and variant the program designs.
const std::vector<NetworkDescription>& networkDescriptions();

// The description of one network (variant ignored except for W); nullptr
// for an unknown one.
const NetworkDescription* describeNetwork(char network, int variant = 0);

// Whether the realisation of this network's coil gives the tap that can
// replace Cc.
bool tapInsteadOfCc(char network);

}  // namespace zv
