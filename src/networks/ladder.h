// A matching network as a ladder of series and shunt elements, ordered from
// the load to the device, and the impedance such a ladder presents.
#pragma once

#include <complex>
#include <vector>

namespace zv {

// One element of a ladder. Values are SI: henries, farads, ohms. A capacitor
// or resistor may carry the stray inductance of its leads in series with it.
struct LadderElement {
  enum Kind { SeriesL, SeriesC, ShuntL, ShuntC, SeriesR, ShuntR } kind;
  double value;
  double strayH = 0;
};

// The impedance the ladder presents at its device end at frequency f (Hz)
// when its load end is terminated by zLoad. Elements are applied in order:
// a series element adds its impedance, a shunt element is put in parallel.
// Degenerate parts behave as their limits: a series capacitor of infinite
// value is a short (only its stray remains), a shunt capacitor of value 0 and
// a shunt inductor of infinite value are absent.
std::complex<double> inputImpedance(const std::vector<LadderElement>& ladder,
                                    std::complex<double> zLoad, double f);

// Impedance of one element on its own (series view) at angular frequency w.
std::complex<double> elementImpedance(const LadderElement& e, double w);

// Reflection coefficient of a source of impedance zDev looking into zIn:
// (zIn - conj(zDev)) / (zIn + zDev). Zero for a conjugate match.
std::complex<double> matchReflection(std::complex<double> zIn, std::complex<double> zDev);

// What the network steps record of the last network designed: which network,
// its elements between load and device, and the compensation capacitors C3
// (across the device) and C4 (across the load), each with its stray
// inductance. Whether C3 and C4 are in use is told by the design state's
// markers; lastNetworkLadder (networks.h) puts the pieces together.
struct NetworkLadder {
  char network = 0;  // 'a' .. 'e', 'w'; 0 before any design
  int variant = 0;   // network W: 1 (device resistance larger) or 2; 0 = none computed
  std::vector<LadderElement> core;
  LadderElement c3{LadderElement::ShuntC, 0, 0};
  LadderElement c4{LadderElement::ShuntC, 0, 0};
};

// The whole ladder from the record: C4 (when in use) at the load end, the
// network's own elements, C3 (when in use) at the device end.
std::vector<LadderElement> fullLadder(const NetworkLadder& rec, bool withC4, bool withC3);

}  // namespace zv
