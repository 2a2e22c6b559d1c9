#include "entry/touchstone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <sstream>

#include "amplifier/polar.h"
#include "amplifier/two_port.h"
#include "entry/impedance.h"
#include "entry/s_parameters.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "state/constants.h"

namespace zv {

namespace {

using Complex = std::complex<double>;

std::string lower(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream ss(text);
  std::string t;
  while (ss >> t) out.push_back(t);
  return out;
}

// A number as Touchstone writes them: an optional sign, digits with an
// optional point (".5" and "5." included), an optional exponent.
std::optional<double> number(const std::string& t) {
  std::string_view v(t);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty() || v.front() == '+') return std::nullopt;
  double x = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(x)) return std::nullopt;
  // from_chars also reads "inf" and "nan", which are not numbers here.
  if (v.find_first_of("iInN") != std::string_view::npos) return std::nullopt;
  return x;
}

bool startsNumeric(const std::string& t) {
  const char c = t.empty() ? 0 : t.front();
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

std::string portWord(int n) {
  if (n == 1) return "one-port";
  if (n == 2) return "two-port";
  return std::to_string(n) + "-port";
}

std::string portMismatch(int n, int want) {
  return "a " + portWord(n) + " file, " + portWord(want) + " needed";
}

enum class Format { MA, DB, RI };

// One line of numbers and where it stands.
struct Row {
  std::vector<double> v;
  int line = 0;
};

struct Reader {
  Reader(int want, int fromName, TouchstoneData& d, TouchstoneError& e)
      : wantPorts(want), portsFromName(fromName), out(d), err(e) {}

  int wantPorts;
  int portsFromName;
  TouchstoneData& out;
  TouchstoneError& err;

  int lineNo = 0;
  bool version2 = false;
  bool anyLine = false;
  bool optionSeen = false;
  bool networkData = false;  // version 2: after [Network Data]
  bool noiseData = false;    // version 2: after [Noise Data]
  bool ended = false;        // version 2: after [End]
  bool order12 = false;      // version 2: [Two-Port Data Order] 12_21
  bool referenceGiven = false;
  bool referencePending = false;  // [Reference] values still to come
  int referenceLine = 0;
  std::vector<double> referenceValues;
  bool inInformation = false;
  int ports = 0;  // version 2: [Number of Ports]
  int portsLine = 0;
  double unit = 1e9;
  Format format = Format::MA;

  std::vector<Row> rows, noiseRows;

  bool fail(int line, std::string what) {
    err.line = line;
    err.what = std::move(what);
    return false;
  }

  Complex pair(double a, double b) const {
    switch (format) {
      case Format::RI:
        return {a, b};
      // Degrees and dB converted the way typed values are.
      case Format::DB:
        return std::polar(std::exp(std::log(10.0) * a / 20), b / kProgramDegPerRad);
      default:
        return std::polar(a, b / kProgramDegPerRad);
    }
  }

  bool option(const std::vector<std::string>& t) {
    if (optionSeen) return true;  // only the first option line counts
    optionSeen = true;
    if (t[0] != "#") {
      // "#GHz" written without a blank.
      std::vector<std::string> split{"#", t[0].substr(1)};
      split.insert(split.end(), t.begin() + 1, t.end());
      return option2(split);
    }
    return option2(t);
  }

  bool option2(const std::vector<std::string>& t) {
    for (std::size_t i = 1; i < t.size(); ++i) {
      const std::string w = lower(t[i]);
      if (w == "hz") {
        unit = 1;
      } else if (w == "khz") {
        unit = 1e3;
      } else if (w == "mhz") {
        unit = 1e6;
      } else if (w == "ghz") {
        unit = 1e9;
      } else if (w == "s") {
      } else if (w == "y" || w == "z" || w == "h" || w == "g") {
        return fail(lineNo, "not S-parameters");
      } else if (w == "ma") {
        format = Format::MA;
      } else if (w == "db") {
        format = Format::DB;
      } else if (w == "ri") {
        format = Format::RI;
      } else if (w == "r") {
        if (i + 1 >= t.size()) return fail(lineNo, "no value after R");
        const auto r = number(t[++i]);
        if (!r || !(*r > 0)) return fail(lineNo, "bad reference resistance");
        if (!referenceGiven) out.reference = *r;
      } else {
        return fail(lineNo, "cannot read the option line");
      }
    }
    return true;
  }

  // [Reference] values: on its own line or after it, all on one line or
  // one a line, as many as there are ports.
  bool references(const std::vector<std::string>& t) {
    for (const std::string& w : t) {
      const auto v = number(w);
      if (!v || !(*v > 0)) return fail(lineNo, "bad reference resistance");
      referenceValues.push_back(*v);
    }
    const std::size_t needed = ports > 0 ? static_cast<std::size_t>(ports) : 2;
    if (referenceValues.size() > needed) return fail(lineNo, "more references than ports");
    if (referenceValues.size() == needed) return endReferences();
    referencePending = true;
    return true;
  }

  bool endReferences() {
    referencePending = false;
    if (referenceValues.empty()) return fail(referenceLine, "no value after [Reference]");
    for (double r : referenceValues)
      if (r != referenceValues[0]) return fail(lineNo, "unequal port references");
    out.reference = referenceValues[0];
    referenceGiven = true;
    return true;
  }

  bool keyword(const std::string& line) {
    const std::size_t close = line.find(']');
    if (close == std::string::npos) return fail(lineNo, "cannot read this line");
    const std::string key = lower(line.substr(1, close - 1));
    const std::vector<std::string> rest = tokens(line.substr(close + 1));
    if (inInformation) {
      if (key == "end information") inInformation = false;
      return true;
    }
    if (referencePending && !endReferences()) return false;
    if (key == "version") {
      if (anyLine) return fail(lineNo, "[Version] must come first");
      if (rest.empty() || !number(rest[0]) || *number(rest[0]) < 2)
        return fail(lineNo, "unknown version");
      version2 = true;
      return true;
    }
    if (!version2) return fail(lineNo, "keyword in a version 1 file");
    if (key == "number of ports") {
      const auto n = rest.empty() ? std::nullopt : number(rest[0]);
      if (!n || *n < 1 || *n > 99 || *n != std::floor(*n))
        return fail(lineNo, "cannot read the number of ports");
      ports = static_cast<int>(*n);
      portsLine = lineNo;
      if (ports != wantPorts) return fail(lineNo, portMismatch(ports, wantPorts));
      return true;
    }
    if (key == "two-port data order") {
      const std::string o = rest.empty() ? "" : rest[0];
      if (o == "12_21") {
        order12 = true;
      } else if (o == "21_12") {
        order12 = false;
      } else {
        return fail(lineNo, "unknown two-port data order");
      }
      return true;
    }
    if (key == "reference") {
      referenceLine = lineNo;
      referenceValues.clear();
      return references(rest);
    }
    if (key == "matrix format") {
      if (rest.empty() || lower(rest[0]) != "full")
        return fail(lineNo, "only the full matrix is read");
      return true;
    }
    if (key == "number of frequencies" || key == "number of noise frequencies") return true;
    if (key == "begin information") {
      inInformation = true;
      return true;
    }
    if (key == "network data") {
      if (!optionSeen) return fail(lineNo, "no option line before the data");
      networkData = true;
      return true;
    }
    if (key == "noise data") {
      networkData = false;
      noiseData = true;
      return true;
    }
    if (key == "end") {
      ended = true;
      return true;
    }
    return fail(lineNo,
                "unknown keyword [" + line.substr(1, std::min<std::size_t>(close - 1, 20)) + "]");
  }

  bool data(const std::vector<std::string>& t) {
    if (!optionSeen) return fail(lineNo, "not a Touchstone file");
    if (version2 && !networkData && !noiseData) return fail(lineNo, "data before [Network Data]");
    Row r;
    r.line = lineNo;
    for (const std::string& w : t) {
      const auto x = number(w);
      if (!x) return fail(lineNo, "not a number: " + w.substr(0, 12));
      r.v.push_back(*x);
    }
    (noiseData ? noiseRows : rows).push_back(std::move(r));
    return true;
  }

  bool line(std::string text) {
    if (const std::size_t bang = text.find('!'); bang != std::string::npos) text.erase(bang);
    const std::vector<std::string> t = tokens(text);
    if (t.empty()) return true;
    bool ok = true;
    const std::size_t first = text.find_first_not_of(" \t\r\f\v");
    if (inInformation && text[first] != '[') {
      ok = true;
    } else if (text[first] == '#') {
      ok = option(t);
    } else if (text[first] == '[') {
      ok = keyword(text.substr(first));
    } else if (referencePending && startsNumeric(t[0])) {
      ok = references(t);
    } else if (startsNumeric(t[0])) {
      ok = data(t);
    } else {
      ok = fail(lineNo, optionSeen || version2 ? "cannot read this line" : "not a Touchstone file");
    }
    anyLine = true;
    return ok;
  }

  // A version 1 file says its port count only by its points: the first line
  // of a point holds the frequency and whole pairs (an odd count), its
  // continuation lines pairs only (an even count), 1 + 2 n^2 values in all.
  int portsFromContent() const {
    if (rows.empty() || rows[0].v.size() % 2 == 0) return 0;
    std::size_t total = rows[0].v.size();
    for (std::size_t i = 1; i < rows.size() && rows[i].v.size() % 2 == 0; ++i)
      total += rows[i].v.size();
    for (int n = 1; n <= 99; ++n)
      if (static_cast<std::size_t>(1 + 2 * n * n) == total) return n;
    return 0;
  }

  bool points(int n) {
    const std::size_t need = static_cast<std::size_t>(1 + 2 * n * n);
    std::vector<double> pending;
    int pendingLine = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      lineNo = r.line;
      if (pending.empty()) {
        const double f = r.v[0] * unit;
        if (!out.points.empty() && f <= out.points.back().frequency) {
          // Noise parameters follow the two-port data of many transistor
          // files, five values a line, their frequency starting again lower.
          if (!version2 && n == 2 && r.v.size() == 5) {
            noiseRows.assign(std::make_move_iterator(rows.begin() + static_cast<long>(i)),
                             std::make_move_iterator(rows.end()));
            rows.resize(i);
            break;
          }
          return fail(lineNo, "frequencies not in ascending order");
        }
        if (f < 0) return fail(lineNo, "negative frequency");
        pendingLine = lineNo;
      }
      if (pending.size() + r.v.size() > need)
        return fail(lineNo, "too many values for a " + portWord(n));
      pending.insert(pending.end(), r.v.begin(), r.v.end());
      if (pending.size() < need) continue;
      TouchstonePoint p;
      p.frequency = pending[0] * unit;
      p.line = pendingLine;
      p.s11 = pair(pending[1], pending[2]);
      if (n == 2) {
        const Complex b = pair(pending[3], pending[4]), c = pair(pending[5], pending[6]);
        p.s21 = order12 ? c : b;
        p.s12 = order12 ? b : c;
        p.s22 = pair(pending[7], pending[8]);
      }
      const bool bad = !std::isfinite(std::abs(p.s11)) || !std::isfinite(std::abs(p.s12)) ||
                       !std::isfinite(std::abs(p.s21)) || !std::isfinite(std::abs(p.s22)) ||
                       !std::isfinite(p.frequency);
      if (bad) return fail(lineNo, "value out of range");
      pending.clear();
      out.points.push_back(p);
    }
    if (!pending.empty()) return fail(pendingLine, "incomplete data point");
    return true;
  }

  // Noise lines: f, NFmin (dB), |Gamma_opt|, its angle (degrees), Rn
  // normalised; always magnitude and angle whatever the option line says.
  bool noise() {
    for (const Row& r : noiseRows) {
      lineNo = r.line;
      if (r.v.size() != 5) return fail(lineNo, "noise data: five values a line");
      const double f = r.v[0] * unit;
      if (!out.noise.empty() && f <= out.noise.back().frequency)
        return fail(lineNo, "noise frequencies not in ascending order");
      if (!(f >= 0) || !std::isfinite(f)) return fail(lineNo, "negative frequency");
      if (!(r.v[1] >= 0) || r.v[1] > 100) return fail(lineNo, "NFmin out of range");
      if (!(r.v[2] >= 0) || !(r.v[2] < 1)) return fail(lineNo, "|Gamma opt| not below 1");
      if (!(r.v[4] >= 0)) return fail(lineNo, "negative noise resistance");
      out.noise.push_back(
          {f, r.v[1], std::polar(r.v[2], r.v[3] / kProgramDegPerRad), r.v[4], r.line});
    }
    return true;
  }

  bool run(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t pos = 0;
    while (pos < text.size() && !ended) {
      std::size_t end = text.find_first_of("\r\n", pos);
      if (end == std::string_view::npos) end = text.size();
      ++lineNo;
      if (end - pos > kTouchstoneMaxLine) return fail(lineNo, "line too long");
      const std::string_view one = text.substr(pos, end - pos);
      if (one.find('\0') != std::string_view::npos) return fail(lineNo, "not a Touchstone file");
      if (!line(std::string(one))) return false;
      pos = end;
      if (pos < text.size())
        pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    }
    const int last = lineNo;
    if (referencePending && !endReferences()) return false;
    if (!optionSeen) return fail(0, "not a Touchstone file");
    int n = ports;
    if (n == 0) n = portsFromContent();
    if (n == 0) n = portsFromName > 0 ? portsFromName : wantPorts;
    if (n != wantPorts) return fail(0, portMismatch(n, wantPorts));
    if (rows.empty()) return fail(last, "no " + portWord(wantPorts) + " data");
    out.ports = n;
    return points(n) && noise();
  }
};

}  // namespace

bool readTouchstone(std::string_view text, int wantPorts, int portsFromName, TouchstoneData& out,
                    TouchstoneError& err) {
  TouchstoneData data;
  Reader r{wantPorts, portsFromName, data, err};
  if (!r.run(text)) return false;
  out = std::move(data);
  return true;
}

bool readTouchstone(std::istream& in, int portsFromName, double stopAbove, TouchstoneData& out,
                    TouchstoneError& err) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  TouchstoneData data;
  if (!readTouchstone(text, 2, portsFromName, data, err)) return false;
  for (std::size_t i = 0; i < data.points.size(); ++i)
    if (data.points[i].frequency >= stopAbove) {
      data.points.resize(i + 1);
      break;
    }
  out = std::move(data);
  return true;
}

namespace {

// Index of the point at or below f (f inside the range), with f moved onto
// an end point when it lies within a relative 1e-9 of it: a frequency typed
// in MHz and one written in GHz differ in the last bits.
template <class P>
bool bracket(const std::vector<P>& pts, double& f, std::size_t& i) {
  if (pts.empty() || !std::isfinite(f)) return false;
  const double lo = pts.front().frequency, hi = pts.back().frequency;
  if (std::fabs(f - lo) <= 1e-9 * std::fabs(lo)) f = lo;
  if (std::fabs(f - hi) <= 1e-9 * std::fabs(hi)) f = hi;
  if (f < lo || f > hi) return false;
  i = 0;
  while (i + 1 < pts.size() && pts[i + 1].frequency <= f) ++i;
  return true;
}

double weight(double f, double fa, double fb) { return fb > fa ? (f - fa) / (fb - fa) : 0; }

Complex refer(Complex gamma, double R) {
  const double g = (50 - R) / (50 + R);
  return (gamma - g) / (1.0 - g * gamma);
}

TouchstonePoint to50(const TouchstoneData& data, const TouchstonePoint& p) {
  if (data.reference == 50) return p;
  if (data.ports == 1) {
    TouchstonePoint q = p;
    q.s11 = refer(p.s11, data.reference);
    return q;
  }
  TouchstonePoint q = renormalise(p, data.reference);
  q.line = p.line;
  return q;
}

// The reason a point on 50 ohm is not what typed entry would take, or
// empty.
std::string outOfRange(const TouchstoneData& data, const TouchstonePoint& p) {
  const double m11 = std::abs(p.s11), m12 = std::abs(p.s12), m21 = std::abs(p.s21),
               m22 = std::abs(p.s22);
  if (!std::isfinite(m11) || !std::isfinite(m12) || !std::isfinite(m21) || !std::isfinite(m22))
    return "cannot be referred to 50 ohm";
  if (data.ports == 1) {
    if (m11 > 100) return "|S11| above 100";
    if (std::fabs(m11 - 1) < 1e-12) return "|S11| of 1 has no impedance";
    return "";
  }
  if (m11 > 1) return "|S11| above 1";
  if (m12 > 1) return "|S12| above 1";
  if (m21 > 100) return "|S21| above 100";
  if (m22 > 1) return "|S22| above 1";
  return "";
}

}  // namespace

bool touchstoneAt(const TouchstoneData& data, double f, TouchstonePoint& out) {
  const auto& pts = data.points;
  std::size_t i = 0;
  if (!bracket(pts, f, i)) return false;
  TouchstonePoint p = pts[i];
  if (pts[i].frequency != f && i + 1 < pts.size()) {
    const TouchstonePoint& a = pts[i];
    const TouchstonePoint& b = pts[i + 1];
    const double t = weight(f, a.frequency, b.frequency);
    p.frequency = f;
    p.s11 = a.s11 + t * (b.s11 - a.s11);
    p.s12 = a.s12 + t * (b.s12 - a.s12);
    p.s21 = a.s21 + t * (b.s21 - a.s21);
    p.s22 = a.s22 + t * (b.s22 - a.s22);
  }
  out = to50(data, p);
  return true;
}

bool touchstoneAtChecked(const TouchstoneData& data, double f, TouchstonePoint& out,
                         TouchstoneError& err) {
  const auto& pts = data.points;
  double fi = f;
  std::size_t i = 0;
  TouchstonePoint p;
  if (!bracket(pts, fi, i) || !touchstoneAt(data, f, p)) {
    err = {0, "working frequency outside its range"};
    return false;
  }
  for (std::size_t k = i; k <= std::min(i + 1, pts.size() - 1); ++k) {
    if (k > i && pts[i].frequency == fi) break;
    const std::string why = outOfRange(data, to50(data, pts[k]));
    if (!why.empty()) {
      err = {pts[k].line, why};
      return false;
    }
  }
  if (const std::string why = outOfRange(data, p); !why.empty()) {
    err = {pts[i].line, why};
    return false;
  }
  out = p;
  return true;
}

bool touchstoneNoiseAt(const TouchstoneData& data, double f, NoiseParams& out, std::string& why) {
  const auto& pts = data.noise;
  if (pts.empty()) {
    why = "no noise data in the file";
    return false;
  }
  std::size_t i = 0;
  if (!bracket(pts, f, i)) {
    why = "f0 outside the noise data";
    return false;
  }
  const TouchstoneNoisePoint& a = pts[i];
  const TouchstoneNoisePoint& b = i + 1 < pts.size() ? pts[i + 1] : pts[i];
  const double t = weight(f, a.frequency, b.frequency);
  const double nf = a.nfminDb + t * (b.nfminDb - a.nfminDb);
  const Complex g = a.gammaOpt + t * (b.gammaOpt - a.gammaOpt);
  const double rn = a.rn + t * (b.rn - a.rn);
  out.nfminDb = nf;
  out.gammaOpt = refer(g, data.reference);
  out.rnOhm = rn * data.reference;
  if (!std::isfinite(std::abs(out.gammaOpt)) || !(std::abs(out.gammaOpt) < 1)) {
    why = "Gamma opt cannot be referred to 50 ohm";
    return false;
  }
  return true;
}

TouchstonePoint renormalise(const TouchstonePoint& p, double R) {
  const double g = (50 - R) / (50 + R);
  // A = S - gI, B = I - gS; S' = A B^-1.
  const Complex a11 = p.s11 - g, a12 = p.s12, a21 = p.s21, a22 = p.s22 - g;
  const Complex b11 = 1.0 - g * p.s11, b12 = -g * p.s12, b21 = -g * p.s21, b22 = 1.0 - g * p.s22;
  const Complex det = b11 * b22 - b12 * b21;
  TouchstonePoint q;
  q.frequency = p.frequency;
  q.line = p.line;
  if (!(std::abs(det) > 1e-12)) {
    // B is singular: no 50 ohm description exists.
    const double nan = std::nan("");
    q.s11 = q.s12 = q.s21 = q.s22 = Complex(nan, nan);
    return q;
  }
  const Complex i11 = b22 / det, i12 = -b12 / det, i21 = -b21 / det, i22 = b11 / det;
  q.s11 = a11 * i11 + a12 * i21;
  q.s12 = a11 * i12 + a12 * i22;
  q.s21 = a21 * i11 + a22 * i21;
  q.s22 = a21 * i12 + a22 * i22;
  return q;
}

int portsFromFileName(const std::string& path) {
  const std::string ext = lower(std::filesystem::path(path).extension().string());
  if (ext.size() < 4 || ext[1] != 's' || ext.back() != 'p') return 0;
  const std::string digits = ext.substr(2, ext.size() - 3);
  if (digits.empty() || digits.size() > 3 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(c); }))
    return 0;
  return std::stoi(digits);
}

std::string cleanPastedPath(std::string path) {
  auto trim = [](std::string& t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    const std::size_t first = t.find_first_not_of(" \t");
    t.erase(0, first == std::string::npos ? t.size() : first);
  };
  trim(path);
  if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') &&
      path.back() == path.front()) {
    path = path.substr(1, path.size() - 2);
  } else {
    std::string unescaped;
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == ' ') ++i;
      unescaped += path[i];
    }
    path = unescaped;
  }
  if (path.size() >= 2 && path[0] == '~' && path[1] == '/') {
    const char* home = std::getenv("HOME");
    if (home && *home) path = std::string(home) + path.substr(1);
  }
  return path;
}

bool readRegularFile(const std::string& path, std::string& text, std::string& why) {
  // Opened without blocking and then looked at through the descriptor: a
  // FIFO or a device behind the name, or a name swapped after a look at it,
  // can neither hang the program nor be read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = "cannot be opened";
    return false;
  }
  struct stat sb {};
  bool ok = false;
  if (::fstat(fd, &sb) != 0) {
    why = "cannot be opened";
  } else if (!S_ISREG(sb.st_mode)) {
    why = S_ISDIR(sb.st_mode) ? "a folder, not a file" : "not a regular file";
  } else if (static_cast<std::uintmax_t>(sb.st_size) > kTouchstoneMaxBytes) {
    why = "file too large";
  } else {
    std::string buf;
    buf.resize(static_cast<std::size_t>(sb.st_size) + 1);
    std::size_t got = 0;
    ok = true;
    while (got < buf.size()) {
      const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = "cannot be read";
        ok = false;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (ok && got > kTouchstoneMaxBytes) {
      why = "file too large";
      ok = false;
    }
    buf.resize(got);
    if (ok) text = std::move(buf);
  }
  ::close(fd);
  return ok;
}

namespace {

std::string shortName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.empty()) name = path;
  if (name.size() > 16) name = name.substr(0, 15) + "~";
  return name;
}

void showError(Session& s, const std::string& path, const TouchstoneError& e) {
  std::string text = shortName(path);
  if (e.line > 0) text += " line " + std::to_string(e.line);
  text += ": " + e.what;
  if (text.size() > 58) text.resize(58);
  showMessage(s, text);
}

// Asks for a file holding `want`-port data until one is accepted (true,
// with its data and its values at the working frequency) or the answer is
// empty (false). Every refusal names the file and the reason; the question
// is then asked again. The message line is cleared either way.
bool askFile(Session& s, int want, std::string& path, TouchstoneData& data, TouchstonePoint& at) {
  for (;;) {
    selectPanel(s, Panel::PromptLine);
    s.write(want == 1 ? "  Touchstone File (.s1p) = " : "  Touchstone File (.s2p) = ");
    path = cleanPastedPath(readLine(s));
    if (path.empty()) {
      clearMessage(s);
      return false;
    }
    std::string text;
    TouchstoneError err;
    if (!readRegularFile(path, text, err.what)) {
      showError(s, path, err);
      continue;
    }
    TouchstoneData read;
    if (!readTouchstone(text, want, portsFromFileName(path), read, err)) {
      showError(s, path, err);
      continue;
    }
    if (!touchstoneAtChecked(read, s.st.freq.hz, at, err)) {
      showError(s, path, err);
      continue;
    }
    data = std::move(read);
    clearMessage(s);
    return true;
  }
}

Polar polarOf(Complex z) { return fromParts(z.real(), z.imag()); }

}  // namespace

void enterTouchstoneFile(Session& s) {
  DesignState& st = s.st;
  std::string path;
  TouchstoneData data;
  TouchstonePoint p;
  if (!askFile(s, 2, path, data, p)) {
    // No file after all: the values are typed instead.
    st.noise.reset();
    st.noiseMissing.clear();
    enterSParameters(s);
    return;
  }
  SParams sp{polarOf(p.s11), polarOf(p.s12), polarOf(p.s21), polarOf(p.s22)};
  // As with typed values, a zero transmission takes the small offset
  // that keeps K and the maximum stable gain finite.
  if (sp.s12.mag < kTypedZero) sp.s12.mag = kTypedZero;
  if (sp.s21.mag < kTypedZero) sp.s21.mag = kTypedZero;
  st.sWorking = st.sEntered = sp;
  NoiseParams n;
  st.noiseMissing.clear();
  st.noise.reset();
  if (touchstoneNoiseAt(data, st.freq.hz, n, st.noiseMissing)) st.noise = n;
}

bool enterOnePortFile(Session& s, double& Rs, double& Xs, std::vector<MeasuredLoadPoint>& measured,
                      std::string& file) {
  std::string path;
  TouchstoneData data;
  TouchstonePoint p;
  if (!askFile(s, 1, path, data, p)) return false;
  measured.clear();
  for (const TouchstonePoint& q : data.points) {
    // A point that has no 50 ohm value is left out of the sweep.
    const Complex g = to50(data, q).s11;
    if (std::isfinite(std::abs(g))) measured.push_back({q.frequency, g});
  }
  file = std::filesystem::path(path).filename().string();
  // Taken as if typed: magnitude and angle in degrees.
  takeReflection(s, std::abs(p.s11), polarAngle(p.s11.real(), p.s11.imag()) * kProgramDegPerRad, Rs,
                 Xs);
  return true;
}

}  // namespace zv
