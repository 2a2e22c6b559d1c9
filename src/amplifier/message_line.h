// The amplifier designer's notes on MessageLine. The line always says what
// holds now: for a potentially unstable device "Device Only Conditionaly
// Stable!" first, then the note of the step just done (or nothing once a
// step has succeeded), so a note never outlives its design nor runs into
// text that was there before.
#pragma once

#include <string>
#include <vector>

#include "state/session.h"

namespace zv {

// Clears MessageLine and writes the stability warning when `unstable`, then
// the first of `noteForms` (longest first, shorter wordings after it) that
// fits beside it in the line's 59 columns. With no forms only the warning
// stays.
void writeAmplifierNote(Session& s, const std::vector<std::string>& noteForms, bool unstable);
// The same for the device as it now stands: unstable when K < 1.
inline void writeAmplifierNote(Session& s, const std::vector<std::string>& noteForms = {}) {
  writeAmplifierNote(s, noteForms, s.st.stability.K < 1);
}

// The wordings, longest first, of the note that the gain typed has no
// constant-gain circle (it lies above the maximum available gain).
std::vector<std::string> noGainCircleNote();

}  // namespace zv
