#include "entry/touchstone_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <sstream>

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
}  // namespace zv
