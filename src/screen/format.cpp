#include "screen/format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

std::string fixed(double value, int width, int decimals) {
  std::string body;
  if (!std::isfinite(value)) {
    body = "(?)";
  } else {
    if (decimals < 0) decimals = 0;
    const bool negative = std::signbit(value) && value != 0.0;
    const double mag = std::fabs(value);
    // The exact decimal expansion of the double, a few digits past the last
    // one shown, then rounded by hand half away from zero: printf alone
    // would round exact binary ties to even.
    const int extra = 25;
    // Large enough for any double in %f form (309 integer digits) and the
    // widest decimals a dialogue asks for.
    if (decimals > 60) decimals = 60;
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
    body = kept.substr(0, intLen);
    if (decimals > 0) body += "." + kept.substr(intLen);
    if (negative) body.insert(body.begin(), '-');
  }
  if (static_cast<int>(body.size()) < width)
    body.insert(body.begin(), static_cast<std::size_t>(width) - body.size(), ' ');
  return body;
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
