// Two-port S-parameters from a Touchstone file (version 1, and the two-port
// network data of version 2), interpolated at the working frequency and
// referred to 50 ohm.
#pragma once

#include <complex>
#include <istream>
#include <string>
#include <vector>

#include "state/session.h"

namespace zv {

// One frequency point of the two-port data, as complex values referred to
// the file's reference resistance.
struct TouchstonePoint {
  double frequency = 0;  // Hz
  std::complex<double> s11, s12, s21, s22;
};

struct TouchstoneData {
  double reference = 50;                // ohm
  std::vector<TouchstonePoint> points;  // ascending frequency
};

// What went wrong, and on which line (0 when no line applies).
struct TouchstoneError {
  int line = 0;
  std::string what;
};

// Files above this size are refused before anything is read.
inline constexpr std::uintmax_t kTouchstoneMaxBytes = 16u << 20;
// Lines longer than this are not Touchstone.
inline constexpr std::size_t kTouchstoneMaxLine = 4096;

// Reads the two-port data of the stream. `portsFromName` is the port count
// the file's name gives (".s2p": 2), 0 when the name gives none. Reading
// stops at the noise data, at the end of the network data, or once a point
// at or above `stopAbove` Hz has been read, since nothing after it is needed.
// Returns false with `err` set when the text is not two-port Touchstone.
bool readTouchstone(std::istream& in, int portsFromName, double stopAbove, TouchstoneData& out,
                    TouchstoneError& err);

// The S-parameters at f (Hz), linear in real and imaginary part between the
// neighbouring points, referred to 50 ohm. False when f lies outside the
// file's range.
bool touchstoneAt(const TouchstoneData& data, double f, TouchstonePoint& out);

// S' = (S - g I)(I - g S)^-1, g = (50 - R) / (50 + R): the same two-port seen
// with 50 ohm at both ports instead of R.
TouchstonePoint renormalise(const TouchstonePoint& p, double R);

// The port count a file name gives by its extension, ".sNp" in any case;
// 0 when it gives none.
int portsFromFileName(const std::string& path);

// Asks "  Touchstone File (.s2p) = " until a file is accepted and sets the
// working and entered S-parameters from it; each refused file gets a message
// on MessageLine naming it and the line. An empty answer turns to typed
// entry.
void enterTouchstoneFile(Session& s);

}  // namespace zv
