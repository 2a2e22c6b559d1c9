// The values of parsed Touchstone data at a frequency: interpolated between
// the file's points, referred to 50 ohm and checked against what typed entry
// allows.
#pragma once

#include <string>

#include "amplifier/noise.h"
#include "entry/touchstone_parser.h"

namespace zv {

// A point of the file referred to 50 ohm (one-port: the reflection; two-port:
// the whole matrix, see renormalise).
TouchstonePoint touchstoneOn50(const TouchstoneData& data, const TouchstonePoint& p);

// The S-parameters at f (Hz), linear in real and imaginary part between the
// neighbouring points, referred to 50 ohm. A frequency within a relative
// 1e-9 of the first or last point counts as that point. False when f lies
// outside the file's range.
bool touchstoneAt(const TouchstoneData& data, double f, TouchstonePoint& out);

// Why a one-port reflection on 50 ohm is out of the range typed entry
// allows (not a number, |S11| above 100, |S11| of 1, which has no
// impedance); empty when it is in range.
std::string reflectionFault(std::complex<double> s11);

// touchstoneAt, with the values the design will use checked against the
// ranges typed entry allows (two-port: |S11|, |S12|, |S22| at most 1, |S21|
// at most 100; one-port: |S11| at most 100 and not 1) at the neighbouring
// points and at f. False with `err` naming the line and the reason, or for
// an f outside the file the file's range ("f0 outside 10.000-20.000 MHz").
bool touchstoneAtChecked(const TouchstoneData& data, double f, TouchstonePoint& out,
                         TouchstoneError& err);

// The noise parameters at f, interpolated as the S-parameters are (NFmin,
// the real and imaginary part of Gamma_opt, Rn) and referred to 50 ohm.
// False with `why` set when the file has none there.
bool touchstoneNoiseAt(const TouchstoneData& data, double f, NoiseParams& out, std::string& why);

// S' = (S - g I)(I - g S)^-1, g = (50 - R) / (50 + R): the same two-port seen
// with 50 ohm at both ports instead of R.
TouchstonePoint renormalise(const TouchstonePoint& p, double R);

}  // namespace zv
