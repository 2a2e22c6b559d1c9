// S-parameters from a Touchstone file (version 1, and version 2 network and
// noise data): two-port data of a transistor with its noise parameters, or
// the one-port reflection of a measured load, interpolated at the working
// frequency and referred to 50 ohm.
#pragma once

#include <complex>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "amplifier/noise.h"
#include "state/session.h"

namespace zv {

// One frequency point, as complex values referred to the file's reference
// resistance. A one-port file fills s11 only.
struct TouchstonePoint {
  double frequency = 0;  // Hz
  std::complex<double> s11, s12, s21, s22;
  int line = 0;  // the line the point starts on
};

// One line of noise data: NFmin (dB), Gamma_opt and Rn normalised to the
// file's reference.
struct TouchstoneNoisePoint {
  double frequency = 0;  // Hz
  double nfminDb = 0;
  std::complex<double> gammaOpt;
  double rn = 0;
  int line = 0;
};

struct TouchstoneData {
  int ports = 2;
  double reference = 50;                    // ohm
  std::vector<TouchstonePoint> points;      // ascending frequency
  std::vector<TouchstoneNoisePoint> noise;  // ascending frequency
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

// Reads the whole text of a file that must hold `wantPorts`-port data (1 or
// 2). The port count comes from the content ([Number of Ports], or the
// number of values a point has); `portsFromName` (the name's ".sNp", 0 when
// none) only decides when the content cannot. Line ends may be LF, CR LF or
// CR alone; a UTF-8 byte-order mark is skipped. Returns false with `err` set
// when the text is not such a file; `out` is then untouched. A pure function
// of its arguments.
bool readTouchstone(std::string_view text, int wantPorts, int portsFromName, TouchstoneData& out,
                    TouchstoneError& err);

// The same for two-port data from a stream, keeping only the points up to
// the first one at or above `stopAbove` Hz.
bool readTouchstone(std::istream& in, int portsFromName, double stopAbove, TouchstoneData& out,
                    TouchstoneError& err);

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
// points and at f. False with `err` naming the line and the reason.
bool touchstoneAtChecked(const TouchstoneData& data, double f, TouchstonePoint& out,
                         TouchstoneError& err);

// The noise parameters at f, interpolated as the S-parameters are (NFmin,
// the real and imaginary part of Gamma_opt, Rn) and referred to 50 ohm.
// False with `why` set when the file has none there.
bool touchstoneNoiseAt(const TouchstoneData& data, double f, NoiseParams& out, std::string& why);

// S' = (S - g I)(I - g S)^-1, g = (50 - R) / (50 + R): the same two-port seen
// with 50 ohm at both ports instead of R.
TouchstonePoint renormalise(const TouchstonePoint& p, double R);

// The port count a file name gives by its extension, ".sNp" in any case;
// 0 when it gives none.
int portsFromFileName(const std::string& path);

// A file name as users paste it: blanks around it and one pair of quotes
// removed, "\ " taken as a blank, a leading "~/" as the home folder.
std::string cleanPastedPath(std::string path);

// Reads a whole regular file without blocking on anything else (a FIFO, a
// device). False with `why` set when it cannot.
bool readRegularFile(const std::string& path, std::string& text, std::string& why);

// Asks "  Touchstone File (.s2p) = " until a file is accepted and sets the
// working and entered S-parameters (and the noise parameters) from it; each
// refused file gets a message on MessageLine naming it and the line. An
// empty answer turns to typed entry.
void enterTouchstoneFile(Session& s);

// Asks "  Touchstone File (.s1p) = " until a one-port file is accepted and
// sets Rs + jXs from its reflection at the working frequency, shown on the
// impedance line as a typed reflection is; `measured` gets every point of
// the file referred to 50 ohm and `file` its name. False on an empty answer,
// with nothing changed.
bool enterOnePortFile(Session& s, double& Rs, double& Xs, std::vector<MeasuredLoadPoint>& measured,
                      std::string& file);

}  // namespace zv
