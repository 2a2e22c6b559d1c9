// The amplifier designer's notes on MessageLine. The line always says what
// holds now: for a potentially unstable device "Device Only Conditionaly
// Stable!" first (or, for a gain design that is unstable, how), then the
// note of the step just done (or nothing once a step has succeeded), so a
// note never outlives its design nor runs into text that was there before.
#pragma once

#include <string>
#include <vector>

#include "state/session.h"

namespace zv {

// Clears MessageLine and writes the stability warning when `unstable`, then
// the first of `noteForms` (longest first, shorter wordings after it) that
// fits beside it in the line's messageRoom() columns. With no forms only the warning
// stays.
void writeAmplifierNote(Session& s, const std::vector<std::string>& noteForms, bool unstable);
// The same for the device as it now stands: unstable when K < 1.
inline void writeAmplifierNote(Session& s, const std::vector<std::string>& noteForms = {}) {
  writeAmplifierNote(s, noteForms, s.st.stability.K < 1);
}

// The wordings, longest first, of the note that the gain typed has no
// constant-gain circle (it lies above the maximum available gain).
std::vector<std::string> noGainCircleNote();

// What the gain design now in the state found, in its wordings, longest
// first: no circle for the gain typed, a chosen load that makes the input or
// the output unstable ("Unstable: |Gout| = 1.432 > 1"), or the operating gain
// the load gives when it lies more than 0.1 dB off the gain typed. None for
// a load on its circle, or when the reflection coefficients come from the
// conjugate match. An unstable design is said in place of the device's
// warning, which it makes plain.
struct GainDesignNote {
  std::vector<std::string> forms;
  bool unstable = false;
};
GainDesignNote gainDesignNote(const DesignState& st);

}  // namespace zv
