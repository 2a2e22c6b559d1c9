// A matching network as a ladder of series and shunt elements, ordered from
// the load to the device, and the impedance such a ladder presents.
#pragma once

#include <complex>
#include <vector>

#include "state/ladder_element.h"

namespace zv {

bool isShunt(LadderElement::Kind k);
bool isCapacitor(LadderElement::Kind k);
bool isInductor(LadderElement::Kind k);

// The series loss resistance of an element whose unloaded Q is Qu, fixed at
// its value at f0: |X(f0)| / Qu with the stray inductance included; 0 for a
// lossless element (Qu 0) or one without a finite reactance.
double lossResistance(const LadderElement& e, double Qu, double f0);

// Impedance of one element on its own (series view) at angular frequency w,
// with a series loss resistance r. A capacitor of infinite value is a short
// (only its stray remains), one of value 0 an open.
std::complex<double> elementImpedance(const LadderElement& e, double w, double r = 0);

// Admittance of a shunt branch at w with loss resistance r; 0 for a branch
// that carries no current (a capacitor of value 0, an inductor of infinite
// value), a very large value for a short.
std::complex<double> shuntAdmittance(const LadderElement& e, double w, double r = 0);

// The impedance the ladder presents at its device end at frequency f (Hz)
// when its load end is terminated by zLoad. Elements are applied in order:
// a series element adds its impedance, a shunt element is put in parallel.
// `lossR`, when not empty, gives each element's loss resistance.
std::complex<double> inputImpedance(const std::vector<LadderElement>& ladder,
                                    std::complex<double> zLoad, double f,
                                    const std::vector<double>& lossR = {});

// Reflection coefficient of a source of impedance zDev looking into zIn:
// (zIn - conj(zDev)) / (zIn + zDev). Zero for a conjugate match.
std::complex<double> matchReflection(std::complex<double> zIn, std::complex<double> zDev);

// The whole ladder from the record: C4 (when in use) at the load end, the
// network's own elements, C3 (when in use) at the device end.
std::vector<LadderElement> fullLadder(const NetworkLadder& rec, bool withC4, bool withC3);

}  // namespace zv
