#include "entry/touchstone.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "amplifier/polar.h"
#include "amplifier/two_port.h"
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

enum class Format { MA, DB, RI };

struct Reader {
  Reader(int ports, double stop, TouchstoneData& d, TouchstoneError& e)
      : portsFromName(ports), stopAbove(stop), out(d), err(e) {}

  int portsFromName;
  double stopAbove;
  TouchstoneData& out;
  TouchstoneError& err;

  int lineNo = 0;
  bool version2 = false;
  bool anyLine = false;
  bool optionSeen = false;
  bool networkData = false;  // version 2: after [Network Data]
  bool order12 = false;      // version 2: [Two-Port Data Order] 12_21
  bool referenceGiven = false;
  bool referencePending = false;  // [Reference] values on the next line
  bool inInformation = false;
  double unit = 1e9;
  Format format = Format::MA;

  std::vector<double> pending;  // values of the point being read
  int pendingLine = 0;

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

  bool references(const std::vector<std::string>& t, std::size_t from) {
    std::vector<double> r;
    for (std::size_t i = from; i < t.size(); ++i) {
      const auto v = number(t[i]);
      if (!v || !(*v > 0)) return fail(lineNo, "bad reference resistance");
      r.push_back(*v);
    }
    if (r.empty()) {
      referencePending = true;
      return true;
    }
    referencePending = false;
    if (r.size() > 2) return fail(lineNo, "more references than ports");
    if (r.size() == 2 && r[0] != r[1]) return fail(lineNo, "unequal port references");
    out.reference = r[0];
    referenceGiven = true;
    return true;
  }

  // Returns false on an error; sets `stop` at the end of what is needed.
  bool keyword(const std::string& line, bool& stop) {
    const std::size_t close = line.find(']');
    if (close == std::string::npos) return fail(lineNo, "cannot read this line");
    const std::string key = lower(line.substr(1, close - 1));
    const std::vector<std::string> rest = tokens(line.substr(close + 1));
    if (inInformation) {
      if (key == "end information") inInformation = false;
      return true;
    }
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
      if (!n) return fail(lineNo, "cannot read the number of ports");
      if (*n == 1) return fail(lineNo, "a one-port file, two-port needed");
      if (*n != 2) return fail(lineNo, "not a two-port file");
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
    if (key == "reference") return references(rest, 0);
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
    if (key == "noise data" || key == "end") {
      stop = true;
      return true;
    }
    return fail(lineNo,
                "unknown keyword [" + line.substr(1, std::min<std::size_t>(close - 1, 20)) + "]");
  }

  bool data(const std::vector<std::string>& t, bool& stop) {
    if (!optionSeen) return fail(lineNo, "not a Touchstone file");
    if (version2 && !networkData) return fail(lineNo, "data before [Network Data]");
    std::vector<double> v;
    for (const std::string& w : t) {
      const auto x = number(w);
      if (!x) return fail(lineNo, "not a number: " + w.substr(0, 12));
      v.push_back(*x);
    }
    if (pending.empty()) {
      const double f = v[0] * unit;
      if (!out.points.empty() && f <= out.points.back().frequency) {
        // Noise parameters follow the two-port data of many transistor
        // files, five values a line, their frequency starting again lower.
        if (!version2 && v.size() == 5) {
          stop = true;
          return true;
        }
        return fail(lineNo, "frequencies not in ascending order");
      }
      if (f < 0) return fail(lineNo, "negative frequency");
      pendingLine = lineNo;
    }
    if (pending.size() + v.size() > 9) return fail(lineNo, "too many values for a two-port");
    pending.insert(pending.end(), v.begin(), v.end());
    if (pending.size() < 9) return true;
    TouchstonePoint p;
    p.frequency = pending[0] * unit;
    const Complex a = pair(pending[1], pending[2]), b = pair(pending[3], pending[4]),
                  c = pair(pending[5], pending[6]), d = pair(pending[7], pending[8]);
    p.s11 = a;
    p.s21 = order12 ? c : b;
    p.s12 = order12 ? b : c;
    p.s22 = d;
    const bool bad = !std::isfinite(std::abs(a)) || !std::isfinite(std::abs(b)) ||
                     !std::isfinite(std::abs(c)) || !std::isfinite(std::abs(d));
    if (bad) return fail(lineNo, "value out of range");
    pending.clear();
    out.points.push_back(p);
    if (p.frequency >= stopAbove) stop = true;
    return true;
  }

  bool line(std::string text, bool& stop) {
    if (const std::size_t bang = text.find('!'); bang != std::string::npos) text.erase(bang);
    const std::vector<std::string> t = tokens(text);
    if (t.empty()) return true;
    bool ok = true;
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (inInformation && text[first] != '[') {
      ok = true;
    } else if (text[first] == '#') {
      ok = option(t);
    } else if (text[first] == '[') {
      ok = keyword(text.substr(first), stop);
    } else if (referencePending && startsNumeric(t[0])) {
      ok = references(t, 0);
    } else if (startsNumeric(t[0])) {
      ok = data(t, stop);
    } else {
      ok = fail(lineNo, optionSeen || version2 ? "cannot read this line" : "not a Touchstone file");
    }
    anyLine = true;
    return ok;
  }

  bool run(std::istream& in) {
    if (portsFromName == 1) return fail(0, "a one-port file, two-port needed");
    if (portsFromName > 2)
      return fail(0, "a " + std::to_string(portsFromName) + "-port file, two-port needed");
    std::string text;
    bool stop = false;
    while (!stop && std::getline(in, text)) {
      ++lineNo;
      if (text.size() > kTouchstoneMaxLine) return fail(lineNo, "line too long");
      if (text.find('\0') != std::string::npos) return fail(lineNo, "not a Touchstone file");
      if (!line(text, stop)) return false;
    }
    if (!pending.empty()) return fail(pendingLine, "incomplete data point");
    if (!optionSeen) return fail(0, "not a Touchstone file");
    if (out.points.empty()) return fail(lineNo, "no two-port data");
    return true;
  }
};

}  // namespace

bool readTouchstone(std::istream& in, int portsFromName, double stopAbove, TouchstoneData& out,
                    TouchstoneError& err) {
  TouchstoneData data;
  Reader r{portsFromName, stopAbove, data, err};
  if (!r.run(in)) return false;
  out = std::move(data);
  return true;
}

bool touchstoneAt(const TouchstoneData& data, double f, TouchstonePoint& out) {
  const auto& pts = data.points;
  if (pts.empty() || f < pts.front().frequency || f > pts.back().frequency) return false;
  std::size_t i = 0;
  while (i + 1 < pts.size() && pts[i + 1].frequency < f) ++i;
  TouchstonePoint p;
  if (pts[i].frequency == f || i + 1 == pts.size()) {
    p = pts[i];
  } else if (pts[i + 1].frequency == f) {
    p = pts[i + 1];
  } else {
    const TouchstonePoint& a = pts[i];
    const TouchstonePoint& b = pts[i + 1];
    const double t = (f - a.frequency) / (b.frequency - a.frequency);
    p.frequency = f;
    p.s11 = a.s11 + t * (b.s11 - a.s11);
    p.s12 = a.s12 + t * (b.s12 - a.s12);
    p.s21 = a.s21 + t * (b.s21 - a.s21);
    p.s22 = a.s22 + t * (b.s22 - a.s22);
  }
  out = data.reference == 50 ? p : renormalise(p, data.reference);
  return true;
}

TouchstonePoint renormalise(const TouchstonePoint& p, double R) {
  const double g = (50 - R) / (50 + R);
  // A = S - gI, B = I - gS; S' = A B^-1.
  const Complex a11 = p.s11 - g, a12 = p.s12, a21 = p.s21, a22 = p.s22 - g;
  const Complex b11 = 1.0 - g * p.s11, b12 = -g * p.s12, b21 = -g * p.s21, b22 = 1.0 - g * p.s22;
  const Complex det = b11 * b22 - b12 * b21;
  const Complex i11 = b22 / det, i12 = -b12 / det, i21 = -b21 / det, i22 = b11 / det;
  TouchstonePoint q;
  q.frequency = p.frequency;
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

Polar polarOf(Complex z) { return fromParts(z.real(), z.imag()); }

}  // namespace

void enterTouchstoneFile(Session& s) {
  namespace fs = std::filesystem;
  DesignState& st = s.st;
  for (;;) {
    selectPanel(s, Panel::PromptLine);
    s.write("  Touchstone File (.s2p) = ");
    std::string path = readLine(s);
    while (!path.empty() && path.back() == ' ') path.pop_back();
    while (!path.empty() && path.front() == ' ') path.erase(path.begin());
    if (path.empty()) {
      // No file after all: the values are typed instead.
      enterSParameters(s);
      return;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) {
      showError(s, path, {0, "cannot be opened"});
      continue;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kTouchstoneMaxBytes) {
      showError(s, path, {0, ec ? "cannot be opened" : "file too large"});
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      showError(s, path, {0, "cannot be opened"});
      continue;
    }
    TouchstoneData data;
    TouchstoneError err;
    if (!readTouchstone(in, portsFromFileName(path), st.frequency, data, err)) {
      showError(s, path, err);
      continue;
    }
    TouchstonePoint p;
    if (!touchstoneAt(data, st.frequency, p)) {
      showError(s, path, {0, "working frequency outside its range"});
      continue;
    }
    SParams sp{polarOf(p.s11), polarOf(p.s12), polarOf(p.s21), polarOf(p.s22)};
    // As with typed values, a zero transmission takes the small offset
    // that keeps K and the maximum stable gain finite.
    if (sp.s12.mag < kTypedZero) sp.s12.mag = kTypedZero;
    if (sp.s21.mag < kTypedZero) sp.s21.mag = kTypedZero;
    storeS(st, sp, true);
    clearMessage(s);
    return;
  }
}

}  // namespace zv
