#include "screen/format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

// The exact decimal expansion of `mag` (finite, not negative), a few digits
// past the last one shown, then rounded by hand half away from zero: printf
// alone would round exact binary ties to even. Slow (the expansion of a
// large or tiny double is long), kept for the ties.
std::string fixedByHand(double mag, int decimals) {
  // 25 digits past the last shown are enough: a double that is not itself a
  // tie lies further than that from one.
  const int extra = 25;
  // Large enough for any double in %f form (309 integer digits) and the
  // widest decimals a dialogue asks for.
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals + extra, mag);
  std::string digits(buf, static_cast<std::size_t>(n));
  const std::size_t point = digits.find('.');
  std::string intPart = digits.substr(0, point);
  std::string frac = digits.substr(point + 1);
  const bool roundUp = frac[static_cast<std::size_t>(decimals)] >= '5';
  std::string kept = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
      kept[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[static_cast<std::size_t>(i)];
  }
  const std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
  std::string body = kept.substr(0, intLen);
  if (decimals > 0) body += "." + kept.substr(intLen);
  return body;
}

// Whether `mag` (finite, > 0) lies exactly halfway between two numbers of
// `decimals` decimals. With mag = m 2^e, m odd, mag 10^d = m 5^d 2^(e+d)
// has the fraction one half exactly when e + d = -1.
bool exactTie(double mag, int decimals) {
  int e = 0;
  const double mant = std::frexp(mag, &e);  // mag = mant 2^e, 0.5 <= mant < 1
  auto m = static_cast<std::uint64_t>(std::ldexp(mant, 53));
  e -= 53;
  if (m == 0) return false;
  while ((m & 1) == 0) {
    m >>= 1;
    ++e;
  }
  return e == -decimals - 1;
}

}  // namespace

std::string fixed(double value, int width, int decimals) {
  std::string body;
  if (!std::isfinite(value)) {
    body = "(?)";
  } else {
    if (decimals < 0) decimals = 0;
    if (decimals > 60) decimals = 60;
    const bool negative = std::signbit(value) && value != 0.0;
    const double mag = std::fabs(value);
    if (mag > 0 && exactTie(mag, decimals)) {
      body = fixedByHand(mag, decimals);
    } else {
      // Not a tie: the correctly rounded digits are the same whichever way
      // ties would go, and to_chars gives them without printf's cost.
      char buf[400];
      const auto r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::fixed, decimals);
      body.assign(buf, r.ptr);
    }
    if (negative) body.insert(body.begin(), '-');
  }
  if (static_cast<int>(body.size()) < width)
    body.insert(body.begin(), static_cast<std::size_t>(width) - body.size(), ' ');
  return body;
}

namespace {
std::string padLeft(std::string body, int width) {
  if (static_cast<int>(body.size()) < width)
    body.insert(body.begin(), static_cast<std::size_t>(width) - body.size(), ' ');
  return body;
}
}  // namespace

std::string fitted(double value, int width, int decimals, int room) {
  if (width > room) width = room;
  if (!std::isfinite(value)) return room >= 3 ? padLeft("---", width) : std::string(room, '*');
  for (int d = std::max(decimals, 0); d >= 0; --d) {
    std::string t = fixed(value, width, d);
    if (static_cast<int>(t.size()) <= room) return t;
  }
  // Exponent form: mantissa with p decimals, 'E', the exponent without a
  // plus sign or leading zeros.
  for (int p = 15; p >= 0; --p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*E", p, value);
    std::string t(buf);
    const std::size_t e = t.find('E');
    std::string mant = t.substr(0, e);
    if (mant.find('.') != std::string::npos) {
      while (mant.back() == '0') mant.pop_back();
      if (mant.back() == '.') mant.pop_back();
    }
    const int exponent = std::atoi(t.c_str() + e + 1);
    const std::string out = mant + "E" + std::to_string(exponent);
    if (static_cast<int>(out.size()) <= room) return padLeft(out, width);
  }
  return std::string(static_cast<std::size_t>(std::max(room, 0)), '*');
}

std::string fixedOrDashes(double value, int width, int decimals) {
  if (!notComputable(value)) return fixed(value, width, decimals);
  const std::string dashes = "---";
  return width > 3 ? std::string(static_cast<std::size_t>(width - 3), ' ') + dashes : dashes;
}

std::optional<double> parseNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  auto isDigit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (!isDigit(i)) return std::nullopt;
  while (isDigit(i)) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!isDigit(i)) return std::nullopt;
    while (isDigit(i)) ++i;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!isDigit(i)) return std::nullopt;
    while (isDigit(i)) ++i;
  }
  if (i != text.size()) return std::nullopt;
  std::string number(text.substr(start));
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(number.c_str(), &end);
  if (errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  if (v != 0.0 && !std::isnormal(v)) return std::nullopt;
  return v;
}

}  // namespace zv
