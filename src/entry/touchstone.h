// S-parameters from a Touchstone file at the prompts: two-port data of a
// transistor with its noise parameters, or the one-port reflection of a
// measured load, interpolated at the working frequency and referred to 50 ohm.
// The parser, the file reader and the values at a frequency are in the
// headers included here.
#pragma once

#include <string>
#include <vector>

#include "entry/touchstone_data.h"
#include "entry/touchstone_file.h"
#include "entry/touchstone_parser.h"
#include "state/session.h"

namespace zv {

// A file name as users paste it: blanks around it and one pair of quotes
// removed, "\ " taken as a blank, a leading "~/" as the home folder.
std::string cleanPastedPath(std::string path);

// Asks "  Touchstone File (.s2p) = " until a file is accepted and sets the
// working and entered S-parameters (and the noise parameters) from it; each
// refused file gets a message on MessageLine naming it and the line. An
// empty answer turns to typed entry.
void enterTouchstoneFile(Session& s);

// Asks "  Touchstone File (.s1p) = " until a one-port file is accepted and
// sets Rs + jXs from its reflection at the working frequency, shown on the
// impedance line as a typed reflection is; `measured` gets every point of
// the file referred to 50 ohm and `file` its name; `typed`, where given,
// the reflection's series form without the stand-ins for zeros. False on an
// empty answer, with nothing changed.
bool enterOnePortFile(Session& s, double& Rs, double& Xs, std::vector<MeasuredLoadPoint>& measured,
                      std::string& file, std::complex<double>* typed = nullptr);

// The file at `path` read as `want`-port data and its values at `hz`, or
// why it cannot be used (the same refusals the prompt shows).
bool touchstoneFileAt(const std::string& path, int want, double hz, TouchstoneData& data,
                      TouchstonePoint& at, TouchstoneError& err);

// A one-port file as its entry takes it: every point referred to 50 ohm,
// the file's name, and the reflection at the working frequency as magnitude
// and angle, to be taken as if typed (reflectionTaken).
struct OnePortTaken {
  std::vector<MeasuredLoadPoint> measured;
  std::string file;
  double magnitude = 0, angleDeg = 0;
};
OnePortTaken onePortTaken(const std::string& path, const TouchstoneData& data,
                          const TouchstonePoint& at);

}  // namespace zv
