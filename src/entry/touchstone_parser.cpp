#include "entry/touchstone_parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "state/constants.h"

namespace zv {

namespace {

using Complex = std::complex<double>;

// The blanks between the words of a line (a line end ends the line).
bool blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool lineEnd(char c) { return c == '\n' || c == '\r'; }
// Where a number may end: a blank, the line's end, a comment.
bool afterNumber(char c) { return blank(c) || lineEnd(c) || c == '!'; }

std::string lower(std::string_view t) {
  std::string out(t);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The words of a line (no line end in it), as views into it.
void split(std::string_view text, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
}

// A number as Touchstone writes them: an optional sign, digits with an
// optional point (".5" and "5." included), an optional exponent. One sign:
// "+-1" is no number, as when typed.
std::optional<double> number(std::string_view v) {
  const bool plus = !v.empty() && v.front() == '+';
  if (plus) v.remove_prefix(1);
  if (v.empty() || v.front() == '+' || (plus && v.front() == '-')) return std::nullopt;
  double x = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  // from_chars also reads "inf" and "nan", which are not numbers here.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

bool startsNumeric(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

// "-inf", in any case: what exporters write for the dB of a zero magnitude.
bool minusInfWord(const char* p, const char* end) {
  return end - p == 4 && p[0] == '-' && (p[1] | 0x20) == 'i' && (p[2] | 0x20) == 'n' &&
         (p[3] | 0x20) == 'f';
}

// |z| is finite: the parts are, and their magnitude does not overflow (which
// only parts near the largest double can make it do; the rest are spared
// the hypot).
bool finiteMagnitude(Complex z) {
  const double a = std::fabs(z.real()), b = std::fabs(z.imag());
  if (a <= 1e300 && b <= 1e300) return true;
  return std::isfinite(std::abs(z));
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

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

// The reader's state between pieces of text. Lines are read as they come,
// each once: a data line's numbers go straight from the text through
// from_chars into a scratch row, and the row into the point it belongs to.
// Only the port count can hold rows back: a version 1 file says it by its
// first point alone, so rows wait (in one flat list) until that point is
// complete. A fault is reported as a whole reading would find it first: a
// line that cannot be read before what its points mean (the port count,
// then the points in their order, then the noise data), so a fault found
// in a point waits while the rest of the text is still read.
struct TouchstoneParser::State {
  State(int want, int fromName, std::size_t hint)
      : wantPorts(want), portsFromName(fromName), sizeHint(hint) {
    scratch.reserve(64);
    carry.reserve(256);
  }

  int wantPorts;
  int portsFromName;
  std::size_t sizeHint;
  TouchstoneData out;
  TouchstoneError err;
  bool failed = false;

  // Where the text stands.
  int lineNo = 0;
  std::size_t offset = 0;     // bytes before the current piece
  std::string carry;          // a line begun in an earlier piece
  std::size_t lineStart = 0;  // offset of the line being read
  bool skipLf = false;        // a piece ended with CR: an LF next is its pair
  bool ended = false;         // version 2: after [End]

  // What the lines so far said.
  bool version2 = false;
  bool anyLine = false;
  bool optionSeen = false;
  bool networkData = false;  // version 2: after [Network Data]
  bool noiseData = false;    // version 2: after [Noise Data]
  bool order12 = false;      // version 2: [Two-Port Data Order] 12_21
  bool referenceGiven = false;
  bool referencePending = false;  // [Reference] values still to come
  int referenceLine = 0;
  std::vector<double> referenceValues;
  bool inInformation = false;
  int ports = 0;  // version 2: [Number of Ports]
  double unit = 1e9;
  Format format = Format::MA;

  // The rows of numbers, and what became of them.
  std::vector<double> scratch;  // the numbers of the line being read
  std::vector<std::string_view> words;
  std::size_t dataRows = 0;
  int n = 0;  // the port count, once it is known
  std::vector<double> heldValues;
  std::vector<std::pair<int, std::size_t>> heldRows;  // line, count
  bool portsWrong = false;
  std::vector<double> pending;  // a point spread over lines
  int pendingLine = 0;
  bool noiseRows = false;  // version 1: noise lines follow the points
  std::optional<TouchstoneError> pointError, noiseError;
  std::optional<std::size_t> dataStart;  // offset of the first data line
  bool sized = false;

  bool fail(int line, std::string what) {
    err.line = line;
    err.what = std::move(what);
    failed = true;
    return false;
  }

  Complex pair(double a, double b) const {
    switch (format) {
      case Format::RI:
        return {a, b};
      // Degrees and dB converted the way typed values are; -inf dB is a
      // magnitude of 0.
      case Format::DB:
        return std::polar(std::exp(std::log(10.0) * a / 20), b / kProgramDegPerRad);
      default:
        return std::polar(a, b / kProgramDegPerRad);
    }
  }

  // ---- Lines other than data: option line, keywords, references.

  bool option(const std::vector<std::string_view>& t) {
    if (optionSeen) return true;  // only the first option line counts
    optionSeen = true;
    // "#GHz" written without a blank is "# GHz".
    const std::size_t first = t[0].size() > 1 ? 0 : 1;
    for (std::size_t i = first; i < t.size(); ++i) {
      const std::string w = lower(i == 0 ? t[0].substr(1) : t[i]);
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
  bool references(const std::vector<std::string_view>& t) {
    for (std::string_view w : t) {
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

  // The points so far were read in one order of S21 and S12; the file now
  // says the other.
  void setOrder12(bool value) {
    if (value == order12) return;
    order12 = value;
    for (TouchstonePoint& p : out.points) std::swap(p.s12, p.s21);
  }

  bool keyword(std::string_view line) {
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return fail(lineNo, "cannot read this line");
    const std::string key = lower(line.substr(1, close - 1));
    split(line.substr(close + 1), words);
    const std::vector<std::string_view>& rest = words;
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
      const auto v = rest.empty() ? std::nullopt : number(rest[0]);
      if (!v || *v < 1 || *v > 99 || *v != std::floor(*v))
        return fail(lineNo, "cannot read the number of ports");
      ports = static_cast<int>(*v);
      if (ports != wantPorts) return fail(lineNo, portMismatch(ports, wantPorts));
      return true;
    }
    if (key == "two-port data order") {
      const std::string_view o = rest.empty() ? std::string_view() : rest[0];
      if (o == "12_21") {
        setOrder12(true);
      } else if (o == "21_12") {
        setOrder12(false);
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
    return fail(lineNo, "unknown keyword [" +
                            std::string(line.substr(1, std::min<std::size_t>(close - 1, 20))) +
                            "]");
  }

  // A whole line that is not a data line read as it comes (see readLine):
  // empty or a comment, the option line, a keyword, [Reference] values, the
  // lines of an information block, or a line that cannot be read.
  bool otherLine(std::string_view text) {
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos)
      text = text.substr(0, bang);
    split(text, words);
    if (words.empty()) return true;
    bool ok = true;
    const char first = words[0].front();
    if (inInformation && first != '[') {
      ok = true;
    } else if (first == '#') {
      ok = option(words);
    } else if (first == '[') {
      ok = keyword(text.substr(static_cast<std::size_t>(words[0].data() - text.data())));
    } else if (referencePending && startsNumeric(first)) {
      ok = references(words);
    } else if (startsNumeric(first)) {
      // Numbers where no data may stand yet.
      ok = !optionSeen ? fail(lineNo, "not a Touchstone file")
                       : fail(lineNo, "data before [Network Data]");
    } else {
      ok = fail(lineNo, optionSeen || version2 ? "cannot read this line" : "not a Touchstone file");
    }
    anyLine = true;
    return ok;
  }

  bool dataMayFollow() const {
    return optionSeen && !inInformation && !referencePending &&
           (!version2 || networkData || noiseData);
  }

  // ---- One line from the text, in one pass.

  // Reads the line that starts at p, ending at a CR, an LF or CR LF, or at
  // `end` when `endIsLineEnd`. Returns where the next line starts, or
  // nullptr when the line runs on past `end` (nothing is changed then: the
  // line is read again when it is whole).
  const char* readLine(const char* p, const char* end, bool endIsLineEnd) {
    const char* s = p;
    if (lineNo == 0) {
      // A UTF-8 byte-order mark before the first line is no part of it.
      const std::size_t have = static_cast<std::size_t>(end - s);
      if (have < 3 && !endIsLineEnd && std::memcmp(s, kByteOrderMark, have) == 0) return nullptr;
      if (have >= 3 && std::memcmp(s, kByteOrderMark, 3) == 0) s = p = s + 3;
    }
    const int line = lineNo + 1;
    while (p < end && blank(*p)) ++p;
    if (p < end && startsNumeric(*p) && dataMayFollow()) return dataLine(s, p, end, endIsLineEnd);
    // Anything else is read whole, after its end is found.
    const char* e = p;
    bool nul = false;
    while (e < end && !lineEnd(*e)) nul |= *e++ == '\0';
    if (e == end && !endIsLineEnd) return nullptr;
    lineNo = line;
    if (!checkLine(s, e, nul)) return nullptr;
    if (!otherLine(std::string_view(s, static_cast<std::size_t>(e - s)))) return nullptr;
    return next(e, end);
  }

  // Lines too long for a Touchstone file, or with a NUL in them, are
  // refused before what is on them.
  bool checkLine(const char* s, const char* e, bool nul) {
    if (static_cast<std::size_t>(e - s) > kTouchstoneMaxLine) return fail(lineNo, "line too long");
    if (nul) return fail(lineNo, "not a Touchstone file");
    return true;
  }

  // Past the line end at e (or at the end of the text).
  const char* next(const char* e, const char* end) {
    if (e == end) return e;
    if (*e == '\r') {
      if (e + 1 == end) {
        skipLf = true;
        return end;
      }
      return e[1] == '\n' ? e + 2 : e + 1;
    }
    return e + 1;
  }

  // A data line: its numbers into `scratch`, then the row to the points.
  const char* dataLine(const char* s, const char* p, const char* end, bool endIsLineEnd) {
    scratch.clear();
    for (;;) {
      // p is at a word.
      const char* q = p;
      if (*q == '+') {
        ++q;
        if (q < end && (*q == '+' || *q == '-')) return badWord(s, p, end, endIsLineEnd);
      }
      double x = 0;
      const auto [r, ec] = std::from_chars(q, end, x);
      if (ec != std::errc() || r == q || (r < end && !afterNumber(*r)))
        return badWord(s, p, end, endIsLineEnd);
      if (r == end && !endIsLineEnd) return nullptr;  // the number may go on
      if (!std::isfinite(x) &&
          !(format == Format::DB && !noiseData && std::isinf(x) && minusInfWord(p, r)))
        return badWord(s, p, end, endIsLineEnd);
      scratch.push_back(x);
      p = r;
      while (p < end && blank(*p)) ++p;
      if (p < end && *p == '!') {
        bool nul = false;
        while (p < end && !lineEnd(*p)) nul |= *p++ == '\0';
        if (p == end && !endIsLineEnd) return nullptr;
        ++lineNo;
        if (!checkLine(s, p, nul)) return nullptr;
        break;
      }
      if (p == end && !endIsLineEnd) return nullptr;
      if (p == end || lineEnd(*p)) {
        ++lineNo;
        if (!checkLine(s, p, false)) return nullptr;
        break;
      }
    }
    if (!dataStart) dataStart = lineStart;
    row(scratch.data(), scratch.size(), lineNo);
    anyLine = true;
    return next(p, end);
  }

  // A word on a data line that is no number: said as such, unless the
  // line is too long or holds a NUL.
  const char* badWord(const char* s, const char* p, const char* end, bool endIsLineEnd) {
    const char* e = p;
    bool nul = false;
    while (e < end && !lineEnd(*e)) nul |= *e++ == '\0';
    if (e == end && !endIsLineEnd) return nullptr;
    ++lineNo;
    if (!checkLine(s, e, nul)) return nullptr;
    const char* w = p;
    while (w < e && !blank(*w) && *w != '!') ++w;
    fail(lineNo, "not a number: " +
                     std::string(p, static_cast<std::size_t>(std::min<std::ptrdiff_t>(w - p, 12))));
    return nullptr;
  }

  // ---- Rows of numbers into points and noise data.

  void row(const double* v, std::size_t count, int line) {
    if (noiseData) {
      noise(v, count, line);
      return;
    }
    ++dataRows;
    if (portsWrong || pointError) return;
    if (n == 0) {
      hold(v, count, line);
      return;
    }
    point(v, count, line);
  }

  // Rows wait until the port count is known: a version 2 file's from
  // [Number of Ports] (which may still come), a version 1 file's once its
  // first point is whole, when the next point starts.
  void hold(const double* v, std::size_t count, int line) {
    const bool decides =
        version2 ? ports > 0 : !heldRows.empty() && (heldRows[0].second % 2 == 0 || count % 2 == 1);
    if (decides) {
      decidePorts();
      if (n > 0) {
        point(v, count, line);
        return;
      }
    }
    heldValues.insert(heldValues.end(), v, v + count);
    heldRows.push_back({line, count});
  }

  // A version 1 file says its port count only by its points: the first line
  // of a point holds the frequency and whole pairs (an odd count), its
  // continuation lines pairs only (an even count), 1 + 2 n^2 values in all.
  int portsFromContent() const {
    if (heldRows.empty() || heldRows[0].second % 2 == 0) return 0;
    std::size_t total = heldRows[0].second;
    for (std::size_t i = 1; i < heldRows.size() && heldRows[i].second % 2 == 0; ++i)
      total += heldRows[i].second;
    for (int k = 1; k <= 99; ++k)
      if (static_cast<std::size_t>(1 + 2 * k * k) == total) return k;
    return 0;
  }

  // The port count from what was read, and the held rows into points.
  void decidePorts() {
    int k = ports;
    if (k == 0) k = portsFromContent();
    if (k == 0) k = portsFromName > 0 ? portsFromName : wantPorts;
    if (k != wantPorts) {
      portsWrong = true;
      n = k;
      return;
    }
    n = k;
    const double* v = heldValues.data();
    for (const auto& [line, count] : heldRows) {
      if (pointError) break;
      point(v, count, line);
      v += count;
    }
    heldValues = {};
    heldRows = {};
  }

  bool pointFail(int line, std::string what) {
    pointError = TouchstoneError{line, std::move(what)};
    return false;
  }

  // Sizes the list of points once, from the bytes the first points took.
  void size() {
    sized = true;
    if (sizeHint == 0) return;
    const std::size_t here = lineStart;
    const std::size_t count = out.points.size();
    if (!dataStart || here <= *dataStart || sizeHint <= here) return;
    const double perPoint = static_cast<double>(here - *dataStart) / static_cast<double>(count);
    const double more = static_cast<double>(sizeHint - here) / perPoint;
    out.points.reserve(count + static_cast<std::size_t>(more * 1.05) + 16);
  }

  void point(const double* v, std::size_t count, int line) {
    if (pointError) return;
    if (noiseRows) {
      noise(v, count, line);
      return;
    }
    // -inf stands only for a magnitude in dB (the odd places of a point).
    for (std::size_t i = 0; i < count; ++i)
      if (!std::isfinite(v[i]) && (pending.size() + i) % 2 == 0) {
        pointFail(line, "not a number: -inf");
        return;
      }
    const std::size_t need = static_cast<std::size_t>(1 + 2 * n * n);
    if (pending.empty()) {
      const double f = v[0] * unit;
      if (!out.points.empty() && f <= out.points.back().frequency) {
        // Noise parameters follow the two-port data of many transistor
        // files, five values a line, their frequency starting again lower.
        if (!version2 && n == 2 && count == 5) {
          noiseRows = true;
          noise(v, count, line);
          return;
        }
        pointFail(line, "frequencies not in ascending order");
        return;
      }
      if (f < 0) {
        pointFail(line, "negative frequency");
        return;
      }
      pendingLine = line;
    }
    if (pending.size() + count > need) {
      pointFail(line, "too many values for a " + portWord(n));
      return;
    }
    const double* w = v;
    if (!pending.empty() || count < need) {
      pending.insert(pending.end(), v, v + count);
      if (pending.size() < need) return;
      w = pending.data();
    }
    TouchstonePoint p;
    p.frequency = w[0] * unit;
    p.line = pendingLine;
    p.s11 = pair(w[1], w[2]);
    if (n == 2) {
      const Complex b = pair(w[3], w[4]), c = pair(w[5], w[6]);
      p.s21 = order12 ? c : b;
      p.s12 = order12 ? b : c;
      p.s22 = pair(w[7], w[8]);
    }
    pending.clear();
    const bool bad = !finiteMagnitude(p.s11) || !finiteMagnitude(p.s12) ||
                     !finiteMagnitude(p.s21) || !finiteMagnitude(p.s22) ||
                     !std::isfinite(p.frequency);
    if (bad) {
      pointFail(line, "value out of range");
      return;
    }
    out.points.push_back(p);
    if (!sized && out.points.size() == 256) size();
  }

  // Noise lines: f, NFmin (dB), |Gamma_opt|, its angle (degrees), Rn
  // normalised; always magnitude and angle whatever the option line says.
  void noise(const double* v, std::size_t count, int line) {
    if (noiseError) return;
    auto refuse = [&](const char* what) { noiseError = TouchstoneError{line, what}; };
    for (std::size_t i = 0; i < count; ++i)
      if (!std::isfinite(v[i])) return refuse("not a number: -inf");
    if (count != 5) return refuse("noise data: five values a line");
    const double f = v[0] * unit;
    if (!out.noise.empty() && f <= out.noise.back().frequency)
      return refuse("noise frequencies not in ascending order");
    if (!(f >= 0) || !std::isfinite(f)) return refuse("negative frequency");
    if (!(v[1] >= 0) || v[1] > 100) return refuse("NFmin out of range");
    if (!(v[2] >= 0) || !(v[2] < 1)) return refuse("|Gamma opt| not below 1");
    if (!(v[4] >= 0)) return refuse("negative noise resistance");
    out.noise.push_back({f, v[1], std::polar(v[2], v[3] / kProgramDegPerRad), v[4], line});
  }

  // ---- Pieces of text.

  void feed(std::string_view piece) {
    const char* p = piece.data();
    const char* end = p + piece.size();
    if (skipLf && p < end) {
      skipLf = false;
      if (*p == '\n') ++p;
    }
    if (!carry.empty()) {
      // The line begun in an earlier piece, made whole.
      const char* e = p;
      while (e < end && !lineEnd(*e)) ++e;
      carry.append(p, e);
      if (e == end) {
        // Still no end: a line this long is refused as soon as it is.
        if (carry.size() > kTouchstoneMaxLine + 3) fail(lineNo + 1, "line too long");
        offset += piece.size();
        return;
      }
      lineStart = offset - std::min(offset, carry.size() - static_cast<std::size_t>(e - p));
      const bool read = readLine(carry.data(), carry.data() + carry.size(), true) != nullptr;
      carry.clear();
      if (!read) return;
      p = next(e, end);
    }
    while (p < end && !failed && !ended) {
      lineStart = offset + static_cast<std::size_t>(p - piece.data());
      const char* q = readLine(p, end, false);
      if (!q) {
        if (!failed) carry.assign(p, end);
        break;
      }
      p = q;
    }
    offset += piece.size();
  }

  bool finish(bool cut) {
    if (!failed && !ended && !carry.empty()) {
      if (cut) {
        fail(lineNo + 1, "cut off: the file grew while read");
      } else {
        (void)readLine(carry.data(), carry.data() + carry.size(), true);
        carry.clear();
      }
    }
    if (failed) return false;
    const int last = lineNo;
    if (referencePending && !endReferences()) return false;
    if (!optionSeen) return fail(0, "not a Touchstone file");
    if (n == 0) decidePorts();
    if (portsWrong || n != wantPorts) return fail(0, portMismatch(n, wantPorts));
    if (dataRows == 0) return fail(last, "no " + portWord(wantPorts) + " data");
    out.ports = n;
    if (!pointError && !pending.empty())
      pointError = TouchstoneError{pendingLine, "incomplete data point"};
    if (pointError) return fail(pointError->line, pointError->what);
    if (noiseError) return fail(noiseError->line, noiseError->what);
    return true;
  }
};

TouchstoneParser::TouchstoneParser(int wantPorts, int portsFromName, std::size_t sizeHint)
    : s_(std::make_unique<State>(wantPorts, portsFromName, sizeHint)) {}

TouchstoneParser::~TouchstoneParser() = default;

bool TouchstoneParser::feed(std::string_view piece) {
  if (!s_->failed && !s_->ended) s_->feed(piece);
  return !s_->failed;
}

bool TouchstoneParser::finish(TouchstoneData& out, TouchstoneError& err, bool cut) {
  if (!s_->finish(cut)) {
    err = s_->err;
    return false;
  }
  out = std::move(s_->out);
  return true;
}

bool readTouchstone(std::string_view text, int wantPorts, int portsFromName, TouchstoneData& out,
                    TouchstoneError& err) {
  TouchstoneParser parser(wantPorts, portsFromName, text.size());
  parser.feed(text);
  return parser.finish(out, err);
}

bool readTouchstone(std::istream& in, int portsFromName, double stopAbove, TouchstoneData& out,
                    TouchstoneError& err) {
  TouchstoneParser parser(2, portsFromName);
  char buf[1 << 14];
  while (in) {
    in.read(buf, sizeof buf);
    if (in.gcount() > 0 &&
        !parser.feed(std::string_view(buf, static_cast<std::size_t>(in.gcount()))))
      break;
  }
  TouchstoneData data;
  if (!parser.finish(data, err)) return false;
  for (std::size_t i = 0; i < data.points.size(); ++i)
    if (data.points[i].frequency >= stopAbove) {
      data.points.resize(i + 1);
      break;
    }
  out = std::move(data);
  return true;
}

}  // namespace zv
