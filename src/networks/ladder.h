// A matching network as a ladder of series and shunt elements, ordered from
// the load to the device, and the impedance such a ladder presents.
#pragma once

#include <complex>
#include <vector>

#include "state/ladder.h"

namespace zv {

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

// The whole ladder from the record: C4 (when in use) at the load end, the
// network's own elements, C3 (when in use) at the device end.
std::vector<LadderElement> fullLadder(const NetworkLadder& rec, bool withC4, bool withC3);

}  // namespace zv
