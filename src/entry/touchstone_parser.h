// The Touchstone parser: the text of a file (version 1, and version 2
// network and noise data) in, its points, reference and noise data out. A
// pure function of the text; opening and reading the file is
// touchstone_file.h's.
#pragma once

#include <complex>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Lines longer than this are not Touchstone.
inline constexpr std::size_t kTouchstoneMaxLine = 4096;

// Reads Touchstone text handed over in pieces, each byte once: a piece may
// end anywhere, in a line or in a number. The rules are readTouchstone's.
class TouchstoneParser {
 public:
  // `sizeHint`: the text's whole size where it is known (0 where not), so
  // that the list of points is sized once instead of growing.
  TouchstoneParser(int wantPorts, int portsFromName, std::size_t sizeHint = 0);
  ~TouchstoneParser();
  TouchstoneParser(const TouchstoneParser&) = delete;
  TouchstoneParser& operator=(const TouchstoneParser&) = delete;
  // The next piece of the text. False once the text is refused: the rest
  // need not be read.
  bool feed(std::string_view piece);
  // The end of the text. `cut`: the text ends where its writer was still
  // writing (the file grew while it was read), so a last line without its
  // line end is cut off rather than what the file says, and is refused as
  // such. True with `out` set when the text is such a file; false with `err`
  // set and `out` untouched.
  bool finish(TouchstoneData& out, TouchstoneError& err, bool cut = false);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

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

}  // namespace zv
