#include "screen/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zv {
namespace {

struct FixedCase {
  double value;
  int width, decimals;
  const char* text;
};

TEST(Fixed, RoundsAlignsAndWidens) {
  const FixedCase cases[] = {
      {3.14159, 6, 2, "  3.14"},
      {145.0, 6, 3, "145.000"},  // wider than the field: takes the room
      {0.125, 4, 2, "0.13"},     // exact binary tie: half away from zero
      {-0.125, 5, 2, "-0.13"},
      {2.5, 1, 0, "3"},
      {0.05, 3, 1, "0.1"},       // 0.05 is slightly above: up
      {0.15, 3, 1, "0.1"},       // 0.15 is slightly below in binary: down
      {9.96, 4, 1, "10.0"},      // carry into a new digit
      {-1e-06, 6, 1, "  -0.0"},  // negative rounds to zero but keeps its sign
      {0.0, 6, 1, "   0.0"},
      {-0.0, 4, 1, " 0.0"},
      {50.000001, 6, 1, "  50.0"},
      {1234.5678, 1, 1, "1234.6"},
      {7.0, 3, 0, "  7"},
      {1e20, 1, 0, "100000000000000000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fixed(c.value, c.width, c.decimals), c.text)
        << c.value << ":" << c.width << ":" << c.decimals;
}

TEST(Fixed, NeverWritesNanOrInf) {
  for (double v : {std::nan(""), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    const std::string t = fixed(v, 6, 1);
    EXPECT_EQ(t.find("nan"), std::string::npos);
    EXPECT_EQ(t.find("inf"), std::string::npos);
    EXPECT_EQ(t.size(), 6u);
  }
}

TEST(FixedOrDashes, DashesInTheFieldForWhatCannotBeComputed) {
  const double inf = std::numeric_limits<double>::infinity();
  const FixedCase cases[] = {
      {std::nan(""), 6, 1, "   ---"},
      {inf, 5, 1, "  ---"},
      {-inf, 3, 1, "---"},
      {inf, 1, 1, "---"},       // a narrow field still shows the whole mark
      {12.34, 6, 1, "  12.3"},  // a computed value is fixed's text
      {-0.0, 4, 1, " 0.0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixedOrDashes(c.value, c.width, c.decimals), c.text) << c.value << ":" << c.width;
    EXPECT_EQ(notComputable(c.value), std::string(c.text).find("---") != std::string::npos);
  }
  EXPECT_FALSE(notComputable(std::numeric_limits<double>::max()));
  EXPECT_FALSE(notComputable(std::numeric_limits<double>::denorm_min()));
}

TEST(Fixed, HugeValuesKeepAllDigits) {
  const std::string t = fixed(1.7e308, 1, 1);
  EXPECT_EQ(t.size(), 309u + 2u);
  EXPECT_EQ(t.substr(0, 4), "1699");  // the exact binary value
}

// What fixed promises, worked out the slow way: the exact decimal expansion
// of the double (every double has a finite one, at most 1074 fraction
// digits), rounded half away from zero at `decimals`.
std::string exactHalfAway(double value, int decimals) {
  std::vector<char> buf(2000);
  std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(value));
  std::string digits(buf.data());
  const std::size_t point = digits.find('.');
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, decimals);
  if (digits[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[i - 1];
  }
  const std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
  std::string out = kept.substr(0, intLen);
  if (decimals > 0) out += "." + kept.substr(intLen);
  return (std::signbit(value) && value != 0 ? "-" : "") + out;
}

TEST(Fixed, RoundsTheExactBinaryValueHalfAwayFromZero) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double awkward[] = {0.5,
                            1.5,
                            2.5,
                            -2.5,
                            0.125,
                            0.375,
                            -0.375,
                            0.0625,
                            1.0 / 1024,
                            4503599627370495.5,
                            std::nextafter(0.125, 0.0),
                            std::nextafter(0.125, 1.0),
                            std::nextafter(2.5, 0.0),
                            std::nextafter(2.5, 3.0),
                            1.005,
                            2.675,
                            9.995,
                            0.045,
                            1.45,
                            0.049999999999999996,
                            99.95,
                            999999.995,
                            -0.0,
                            0.0,
                            1e-300,
                            tiny,
                            -tiny,
                            2.2250738585072014e-308,
                            1e15 + 0.5,
                            9007199254740993.0,
                            1e22,
                            1.7976931348623157e308,
                            -1e300,
                            0.1,
                            0.7,
                            1.0 / 3,
                            2.0 / 3,
                            123456.789,
                            5e-7,
                            4.9999999999999996e-7};
  for (double v : awkward)
    for (int d : {0, 1, 2, 3, 4, 6, 9, 12, 17, 25, 60}) {
      ASSERT_EQ(fixed(v, 0, d), exactHalfAway(v, d)) << v << " to " << d;
    }
  // Decimals outside 0 .. 60 are held to it.
  EXPECT_EQ(fixed(2.5, 0, -3), "3");
  EXPECT_EQ(fixed(0.125, 0, 99), exactHalfAway(0.125, 60));
  // Values of every magnitude, and the ties of fixed decimals k / 2^(d+1).
  std::mt19937_64 rng(14);
  for (int i = 0; i < 20000; ++i) {
    const int d = static_cast<int>(rng() % 13);
    double v = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng),
                          static_cast<int>(rng() % 80) - 40);
    if (i % 4 == 0) v = std::ldexp(static_cast<double>(rng() % 100000) + 0.5, -d);
    ASSERT_EQ(fixed(v, 0, d), exactHalfAway(v, d)) << v << " to " << d;
  }
}

struct FittedCase {
  double value;
  int width, decimals, room;
  const char* text;
};

TEST(Fitted, KeepsToItsRoom) {
  const double inf = std::numeric_limits<double>::infinity();
  const FittedCase cases[] = {
      {6.04, 5, 1, 5, "  6.0"},               // fits: exactly as fixed
      {1200.0, 5, 1, 5, " 1200"},             // decimals go first
      {-2343370395.2, 3, 1, 9, "-2.3434E9"},  // then an exponent
      {1e12, 6, 3, 9, "  1E12"},
      {4.99995e11, 6, 3, 9, "  5E11"},  // trailing zeros dropped,
      {2.5e7, 4, 1, 9, "25000000"},
      {1e-300, 4, 1, 6, " 0.0"},  // small values round as fixed does
      {123456.0, 3, 1, 3, "1E5"},
      {-123456.0, 3, 1, 3, "***"},  // no form fits
      {inf, 5, 1, 5, "  ---"},
      {std::nan(""), 3, 1, 9, "---"},
  };
  for (const auto& c : cases) {
    const std::string t = fitted(c.value, c.width, c.decimals, c.room);
    EXPECT_EQ(t, c.text) << c.value << ":" << c.width << ":" << c.decimals << ":" << c.room;
    EXPECT_LE(static_cast<int>(t.size()), c.room);
  }
}

TEST(ParseNumber, AcceptsTheProgramsSyntax) {
  const std::pair<const char*, double> ok[] = {
      {"145", 145},   {"  145", 145},     {"-3.5", -3.5}, {"+2", 2},          {"1e3", 1000},
      {"1E+3", 1000}, {"2.5e-3", 0.0025}, {"0", 0},       {"100000", 100000},
  };
  for (const auto& [text, v] : ok) {
    auto got = parseNumber(text);
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_DOUBLE_EQ(*got, v) << text;
  }
}

TEST(ParseNumber, RefusesEverythingElse) {
  for (const char* text :
       {"",   " ",     "145 ",   "1,5",    "1.2.3", "abc", "1e",  "1e+", "--1", "+",   ".",  "5.",
        ".5", "1e400", "-1e400", "1e-400", "0x10",  "1 2", "12a", "\t1", "1\t", "nan", "inf"}) {
    EXPECT_FALSE(parseNumber(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace zv
