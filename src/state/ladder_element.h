// A matching network as a ladder of series and shunt elements, ordered from
// the load to the device: the plain data the design state records. The
// evaluator that computes what such a ladder presents is in networks/ladder.h.
#pragma once

#include <vector>

namespace zv {

// One element of a ladder. Values are SI: henries, farads, ohms. A capacitor
// or resistor may carry the stray inductance of its leads in series with it.
struct LadderElement {
  enum Kind { SeriesL, SeriesC, ShuntL, ShuntC, SeriesR, ShuntR } kind;
  double value;
  double strayH = 0;
};

// An element kind as a reader sees it ("series L") and as a record's key
// names it ("series_l").
struct ElementKindNames {
  const char* text;
  const char* key;
};
inline ElementKindNames kindNames(LadderElement::Kind k) {
  switch (k) {
    case LadderElement::SeriesL:
      return {"series L", "series_l"};
    case LadderElement::SeriesC:
      return {"series C", "series_c"};
    case LadderElement::ShuntL:
      return {"shunt L", "shunt_l"};
    case LadderElement::ShuntC:
      return {"shunt C", "shunt_c"};
    case LadderElement::SeriesR:
      return {"series R", "series_r"};
    case LadderElement::ShuntR:
      return {"shunt R", "shunt_r"};
  }
  return {"", ""};
}

// What the network steps record of the last network designed: which network,
// its elements between load and device, and the compensation capacitors C3
// (across the device) and C4 (across the load), each with its stray
// inductance. Whether C3 and C4 are in use is told by the design state's
// markers; lastNetworkLadder (network_ladder.h) puts the pieces together.
struct NetworkLadder {
  char network = 0;  // 'a' .. 'e', 'w'; 0 before any design
  int variant = 0;   // network W: 1 (device resistance larger) or 2; 0 = none computed
  std::vector<LadderElement> core;
  LadderElement c3{LadderElement::ShuntC, 0, 0};
  LadderElement c4{LadderElement::ShuntC, 0, 0};
};

}  // namespace zv
