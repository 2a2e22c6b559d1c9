// Touchstone files: reading, interpolation, renormalisation, the dialogue
// with its bad-input cases, and the binary designing from a file.
#include "entry/touchstone.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "../test_support.h"
#include "amplifier/conjugate_match.h"
#include "amplifier/noise.h"
#include "entry/frequency_load.h"
#include "entry/impedance.h"
#include "entry/s_parameters.h"
#include "pty_child.h"
#include "report/json_reader.h"
#include "terminal/emulator.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::ScriptedSession;
using C = std::complex<double>;
constexpr double kD = 57.29577951;

const fs::path kFixtures = fs::path(ZV_SOURCE_DIR) / "tests" / "touchstone";

// The device of the fixtures at 100 MHz, as typed by hand.
const char kTyped[] = "n0.6\n-60\n0.04\n50\n4\n120\n0.7\n-25\n";

bool read(const std::string& text, TouchstoneData& d, TouchstoneError& e, int ports = 2,
          double stop = 1e30) {
  std::istringstream in(text);
  return readTouchstone(in, ports, stop, d, e);
}

void expectSameS(const DesignState& a, const DesignState& b, double tol) {
  auto z = [](double m, double ang) { return std::polar(m, ang); };
  EXPECT_NEAR(std::abs(z(a.sWorking.s11.mag, a.sWorking.s11.ang) -
                       z(b.sWorking.s11.mag, b.sWorking.s11.ang)),
              0, tol);
  EXPECT_NEAR(std::abs(z(a.sWorking.s12.mag, a.sWorking.s12.ang) -
                       z(b.sWorking.s12.mag, b.sWorking.s12.ang)),
              0, tol);
  EXPECT_NEAR(std::abs(z(a.sWorking.s21.mag, a.sWorking.s21.ang) -
                       z(b.sWorking.s21.mag, b.sWorking.s21.ang)),
              0, tol);
  EXPECT_NEAR(std::abs(z(a.sWorking.s22.mag, a.sWorking.s22.ang) -
                       z(b.sWorking.s22.mag, b.sWorking.s22.ang)),
              0, tol);
  EXPECT_EQ(b.sEntered.s11.mag, b.sWorking.s11.mag);
  EXPECT_EQ(b.sEntered.s21.ang, b.sWorking.s21.ang);
}

// Each fixture (MA, DB, RI; Hz, MHz, GHz; R 50 and R 75; comments,
// continuation lines, version 2, noise data) gives at 100 MHz the values
// typed by hand, and the same design on the screen.
TEST(Touchstone, FixturesGiveTheTypedValuesThroughTheScreen) {
  ScriptedSession typed(kTyped + std::string("i"));
  typed.s.st.freq.hz = 100e6;
  enterSParameters(typed.s);
  computeStability(typed.s);
  designConjugateMatch(typed.s);
  for (const char* name :
       {"ma_ghz.s2p", "db_hz.s2p", "ri_mhz_r75.s2p", "version2.s2p", "field_solver_v2.s2p"}) {
    SCOPED_TRACE(name);
    ScriptedSession t((kFixtures / name).string() + "\ni");
    t.s.st.freq.hz = 100e6;
    enterTouchstoneFile(t.s);
    expectSameS(typed.s.st, t.s.st, 1e-10);  // the digits the files carry
    computeStability(t.s);
    designConjugateMatch(t.s);
    for (Panel p : {Panel::TitleLine, Panel::HeadPanel, Panel::Panel14})
      for (int r = 1; r <= 4; ++r) EXPECT_EQ(t.panelRow(p, r), typed.panelRow(p, r));
    EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
  }
}

// The device's noise figures at f0 go with the design, or why there are
// none.
TEST(Touchstone, TheFileGivesTheDesignItsNoiseParameters) {
  struct Case {
    const char* name;
    bool known;
    const char* why;
    double nfmin, rn;
  } cases[] = {
      {"ma_ghz.s2p", true, "", 0.9, 11},
      {"version2.s2p", false, "f0 outside the noise data", 0, 0},
      {"ri_mhz_r75.s2p", false, "no noise data in the file", 0, 0},
  };
  for (const Case& c : cases) {
    ScriptedSession t((kFixtures / c.name).string() + "\n");
    t.s.st.freq.hz = 100e6;
    enterTouchstoneFile(t.s);
    EXPECT_EQ(t.s.st.noise.has_value(), c.known) << c.name;
    EXPECT_EQ(t.s.st.noiseMissing, c.why) << c.name;
    const NoiseParams n = t.s.st.noise.value_or(NoiseParams{});
    EXPECT_NEAR(n.nfminDb, c.nfmin, 1e-12) << c.name;
    EXPECT_NEAR(n.rnOhm, c.rn, 1e-12) << c.name;
    // Values typed afterwards have none.
    ScriptedSession typed(kTyped);
    typed.s.st = t.s.st;
    enterSParameters(typed.s);
    EXPECT_FALSE(typed.s.st.noise.has_value());
    EXPECT_EQ(typed.s.st.noiseMissing, "");
  }
}

TEST(Touchstone, InterpolatesLinearlyInRealAndImaginaryPart) {
  TouchstoneData d;
  TouchstoneError e;
  ASSERT_TRUE(read("# MHz S RI R 50\n100 1 0 0 1 0 0 0.5 0\n200 0 1 0 3 1 1 0.5 1\n", d, e));
  TouchstonePoint p;
  ASSERT_TRUE(touchstoneAt(d, 125e6, p));
  EXPECT_NEAR(std::abs(p.s11 - C(0.75, 0.25)), 0, 1e-15);
  EXPECT_NEAR(std::abs(p.s21 - C(0, 1.5)), 0, 1e-15);
  EXPECT_NEAR(std::abs(p.s12 - C(0.25, 0.25)), 0, 1e-15);
  EXPECT_NEAR(std::abs(p.s22 - C(0.5, 0.25)), 0, 1e-15);
  ASSERT_TRUE(touchstoneAt(d, 200e6, p));
  EXPECT_EQ(p.s11, C(0, 1));
  EXPECT_FALSE(touchstoneAt(d, 99.9e6, p));
  EXPECT_FALSE(touchstoneAt(d, 200.1e6, p));
}

// Second route: through Z-parameters, Z = R (I + S)(I - S)^-1 and back with
// 50 ohm.
TEST(Touchstone, RenormalisationAgreesWithTheZParameterRoute) {
  struct M {
    C a, b, c, d;
  };
  auto mul = [](M x, M y) {
    return M{x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
             x.c * y.b + x.d * y.d};
  };
  auto inv = [](M x) {
    const C det = x.a * x.d - x.b * x.c;
    return M{x.d / det, -x.b / det, -x.c / det, x.a / det};
  };
  for (double R : {75.0, 25.0, 300.0}) {
    const TouchstonePoint p{1e8, C(0.3, -0.4), C(0.05, 0.02), C(-2, 3), C(0.5, 0.1)};
    const M s{p.s11, p.s12, p.s21, p.s22};
    M z = mul(M{1.0 + s.a, s.b, s.c, 1.0 + s.d}, inv(M{1.0 - s.a, -s.b, -s.c, 1.0 - s.d}));
    z = {R * z.a, R * z.b, R * z.c, R * z.d};
    const M s50 =
        mul(M{z.a - 50.0, z.b, z.c, z.d - 50.0}, inv(M{z.a + 50.0, z.b, z.c, z.d + 50.0}));
    const TouchstonePoint q = renormalise(p, R);
    EXPECT_NEAR(std::abs(q.s11 - s50.a) + std::abs(q.s12 - s50.b) + std::abs(q.s21 - s50.c) +
                    std::abs(q.s22 - s50.d),
                0, 1e-12)
        << R;
  }
}

TEST(Touchstone, OptionLineDefaultsAndForms) {
  TouchstoneData d;
  TouchstoneError e;
  // Defaults: GHz, S, MA, R 50.
  ASSERT_TRUE(read("#\n1 0.5 90 2 0 0.1 0 0.5 0\n", d, e));
  EXPECT_EQ(d.points[0].frequency, 1e9);
  EXPECT_NEAR(std::abs(d.points[0].s11 - C(0, 0.5)), 0, 1e-9);
  EXPECT_EQ(d.reference, 50);
  // Only the first option line counts; numbers like .5 and 1E+08 are read.
  ASSERT_TRUE(read("# Hz S RI R 75\n# GHz\n1E+08 .5 0 1 0 0 0 -.5 0\n", d, e));
  EXPECT_EQ(d.points[0].frequency, 1e8);
  EXPECT_EQ(d.reference, 75);
  EXPECT_EQ(d.points[0].s22, C(-0.5, 0));
  // Version 2: references on the line after [Reference] override R, an
  // information block is skipped, 21_12 order, reading ends at [End].
  ASSERT_TRUE(
      read("[Version] 2.1\n# MHz S RI R 50\n[Number of Ports] 2\n"
           "[Two-Port Data Order] 21_12\n[Reference]\n75 75\n"
           "[Begin Information]\n[Anything] 7\n[End Information]\n"
           "[Network Data]\n1 0 0 0.2 0 0.1 0 0 0\n[End]\nrubbish\n",
           d, e));
  EXPECT_EQ(d.reference, 75);
  EXPECT_EQ(d.points[0].s21, C(0.2, 0));
  EXPECT_EQ(d.points[0].s12, C(0.1, 0));
  // The whole file is read, since the noise data come last; the stream form
  // keeps the points up to the first one at or above its frequency.
  EXPECT_FALSE(read("# MHz S RI\n1 0 0 0 0 0 0 0 0\n2 0 0 0 0 0 0 0 0\nrubbish\n", d, e, 2, 2e6));
  EXPECT_EQ(e.line, 4);
  ASSERT_TRUE(
      read("# MHz S RI\n1 0 0 0 0 0 0 0 0\n2 0 0 0 0 0 0 0 0\n3 0 0 0 0 0 0 0 0\n", d, e, 2, 2e6));
  EXPECT_EQ(d.points.size(), 2u);
}

TEST(Touchstone, BadTextIsRefusedWithItsLine) {
  struct Case {
    std::string text;
    int ports;
    int line;
    const char* what;
  } cases[] = {
      {"hello world\n", 2, 1, "not a Touchstone file"},
      {"", 2, 0, "not a Touchstone file"},
      {"1 2 3 4 5 6 7 8 9\n", 2, 1, "not a Touchstone file"},
      {"# MHz Z MA R 50\n", 2, 1, "not S-parameters"},
      {"# MHz S XX R 50\n", 2, 1, "cannot read the option line"},
      {"# MHz S MA R -5\n", 2, 1, "bad reference resistance"},
      {"# MHz S MA\n! c\n1 0.5 x 1 0 0 0 0 0\n", 2, 3, "not a number: x"},
      {"# MHz S MA\n1 0.5 inf 1 0 0 0 0 0\n", 2, 2, "not a number: inf"},
      {"# MHz S MA\n1 0 0 0 0 0 0 0 0 0\n", 2, 2, "too many values for a two-port"},
      {"# MHz S MA\n1 0 0 0 0\n", 2, 2, "incomplete data point"},
      {"# MHz S MA\n2 0 0 0 0 0 0 0 0\n1 0 0 0 0 0 0 0 0\n", 2, 3,
       "frequencies not in ascending order"},
      {"# MHz S MA\n! nothing\n", 2, 2, "no two-port data"},
      {"# MHz S MA\n1 0 0 0 0 0 0 0 0\nnoise follows?\n", 2, 3, "cannot read this line"},
      {"# MHz S MA\n", 1, 0, "a one-port file, two-port needed"},
      {"# MHz S MA\n", 4, 0, "a 4-port file, two-port needed"},
      {"[Version] 2.0\n# MHz S MA\n[Number of Ports] 4\n", 2, 3, "a 4-port file, two-port needed"},
      {"[Version] 2.0\n# MHz S MA\n[Number of Ports] 1\n", 0, 3,
       "a one-port file, two-port needed"},
      {"[Version] 2.0\n# MHz S MA\n1 0 0 0 0 0 0 0 0\n", 2, 3, "data before [Network Data]"},
      {"[Version] 2.0\n# MHz S MA\n[Reference] 50 75\n", 2, 3, "unequal port references"},
      {"[Version] 2.0\n# MHz S MA\n[Matrix Format] Lower\n", 2, 3, "only the full matrix is read"},
      {"[Version] 2.0\n# MHz S MA\n[Frobnicate]\n", 2, 3, "unknown keyword [Frobnicate]"},
      {"# MHz S MA\n[Number of Ports] 2\n", 2, 2, "keyword in a version 1 file"},
      {"# MHz S MA\n1 0 0 0 0 0 0 0 0\n" + std::string(5000, ' ') + "\n", 2, 3, "line too long"},
      // One sign to a number, as when typed.
      {"# MHz S MA\n1 0.5 +-1 1 0 0 0 0 0\n", 2, 2, "not a number: +-1"},
      {"# MHz S MA R +-50\n", 2, 1, "bad reference resistance"},
      // -inf is the dB of a zero magnitude, and nothing else.
      {"# MHz S MA\n1 -inf 0 1 0 0 0 0 0\n", 2, 2, "not a number: -inf"},
      {"# MHz S DB\n1 -3 -inf 1 0 0 0 0 0\n", 2, 2, "not a number: -inf"},
      {"# MHz S DB\n1 -3 0 1 0 0 0 0 0\n-inf -3 0 1 0 0 0 0 0\n", 2, 3, "not a number: -inf"},
      {"# MHz S DB\n1 inf 0 1 0 0 0 0 0\n", 2, 2, "not a number: inf"},
      {"# MHz S DB\n1 +-inf 0 1 0 0 0 0 0\n", 2, 2, "not a number: +-inf"},
      {"# MHz S DB\n1 -infinity 0 1 0 0 0 0 0\n", 2, 2, "not a number: -infinity"},
      {"# MHz S DB\n1 nan 0 1 0 0 0 0 0\n", 2, 2, "not a number: nan"},
      {"# MHz S DB\n100 -3 0 0 0 -inf 0 -3 0\n50 1 0.5 -inf 0.2\n", 2, 3, "not a number: -inf"},
      {"[Version] 2.0\n# MHz S DB\n[Number of Ports] 2\n[Network Data]\n100 -3 0 0 0 -inf 0 -3 "
       "0\n[Noise Data]\n100 -inf 0.5 40 0.2\n",
       2, 7, "not a number: -inf"},
  };
  for (const Case& c : cases) {
    TouchstoneData d;
    d.reference = 123;
    TouchstoneError e;
    EXPECT_FALSE(read(c.text, d, e, c.ports)) << c.text;
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.what, c.what) << c.text;
    EXPECT_EQ(d.reference, 123) << "output untouched on failure";
  }
}

std::string fixture(const std::string& name) {
  std::ifstream in(kFixtures / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string replaceAll(std::string t, const std::string& from, const std::string& to) {
  for (std::size_t i = t.find(from); i != std::string::npos; i = t.find(from, i + to.size()))
    t.replace(i, from.size(), to);
  return t;
}

// What editors and exporters do to a file's bytes changes nothing read.
TEST(Touchstone, ByteOrderMarkAndEveryLineEndReadAlike) {
  for (const char* name : {"ma_ghz.s2p", "db_hz.s2p", "field_solver_v2.s2p", "version2.s2p"}) {
    const std::string text = fixture(name);
    TouchstoneData ref;
    TouchstoneError e;
    ASSERT_TRUE(readTouchstone(text, 2, 2, ref, e)) << name << " " << e.what;
    for (const std::string& variant :
         {"\xEF\xBB\xBF" + text, replaceAll(text, "\n", "\r"), replaceAll(text, "\n", "\r\n"),
          "\xEF\xBB\xBF" + replaceAll(text, "\n", "\r")}) {
      TouchstoneData d;
      ASSERT_TRUE(readTouchstone(variant, 2, 2, d, e))
          << name << " line " << e.line << ": " << e.what;
      ASSERT_EQ(d.points.size(), ref.points.size()) << name;
      EXPECT_EQ(d.reference, ref.reference);
      EXPECT_EQ(d.noise.size(), ref.noise.size());
      for (std::size_t i = 0; i < d.points.size(); ++i) {
        EXPECT_EQ(d.points[i].s21, ref.points[i].s21);
        EXPECT_EQ(d.points[i].line, ref.points[i].line) << "line numbers count CR alone too";
      }
    }
  }
}

void expectSameData(const TouchstoneData& a, const TouchstoneData& b) {
  EXPECT_EQ(a.ports, b.ports);
  EXPECT_EQ(a.reference, b.reference);
  ASSERT_EQ(a.points.size(), b.points.size());
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    EXPECT_EQ(a.points[i].frequency, b.points[i].frequency);
    EXPECT_EQ(a.points[i].s11, b.points[i].s11);
    EXPECT_EQ(a.points[i].s21, b.points[i].s21);
    EXPECT_EQ(a.points[i].s12, b.points[i].s12);
    EXPECT_EQ(a.points[i].s22, b.points[i].s22);
    EXPECT_EQ(a.points[i].line, b.points[i].line);
  }
  ASSERT_EQ(a.noise.size(), b.noise.size());
  for (std::size_t i = 0; i < a.noise.size(); ++i) {
    EXPECT_EQ(a.noise[i].gammaOpt, b.noise[i].gammaOpt);
    EXPECT_EQ(a.noise[i].line, b.noise[i].line);
  }
}

// The file reader hands the text over in pieces as it reads: wherever a
// piece ends (in a number, between CR and LF, in the byte-order mark, in a
// line too long), the text reads as it does whole, accepted or refused.
TEST(Touchstone, TextInPiecesReadsAsWhole) {
  std::vector<std::string> texts;
  for (const char* name : {"ma_ghz.s2p", "db_hz.s2p", "field_solver_v2.s2p", "version2.s2p"}) {
    const std::string text = fixture(name);
    texts.push_back(text);
    texts.push_back("\xEF\xBB\xBF" + replaceAll(text, "\n", "\r\n"));
    texts.push_back(replaceAll(text, "\n", "\r"));
  }
  texts.push_back("# MHz S MA\n1 0 0 0 0 0 0 0 0\n" + std::string(5000, ' ') + "\n");
  texts.push_back("# MHz S MA\n1 0 0 0 0 0 0 0 0 ! ok\n2 0 0 0 0 0 0 0 0x\n");
  texts.push_back("# MHz S RI\n1 0 0 0 0 0 0\n 0 0 0 0 0 0\n 0 0 0 0 0 0\n");
  texts.push_back("# MHz S MA\n2 0 0 0 0 0 0 0 0\n1 0 0 0 0 0 0 0 0\njunk\n");
  for (const std::string& text : texts) {
    TouchstoneData whole;
    TouchstoneError wholeErr;
    const bool ok = readTouchstone(text, 2, 2, whole, wholeErr);
    for (std::size_t piece : {1, 2, 3, 7, 64, 4097}) {
      SCOPED_TRACE(text.substr(0, 40) + " in pieces of " + std::to_string(piece));
      TouchstoneParser parser(2, 2);
      for (std::size_t at = 0; at < text.size(); at += piece)
        if (!parser.feed(std::string_view(text).substr(at, piece))) break;
      TouchstoneData d;
      TouchstoneError e;
      ASSERT_EQ(parser.finish(d, e), ok);
      EXPECT_EQ(e.line, wholeErr.line);
      EXPECT_EQ(e.what, wholeErr.what);
      if (ok) expectSameData(d, whole);
    }
  }
}

// The port count comes from what the file holds; the name decides only
// where the content cannot.
TEST(Touchstone, PortCountFromTheContent) {
  struct Case {
    const char* name;
    int want;
    const char* what;  // "" : accepted
  } cases[] = {
      {"four_port.txt", 2, "a 4-port file, two-port needed"},
      {"antenna.s1p", 2, "a one-port file, two-port needed"},
      {"antenna_ri_75.txt", 2, "a one-port file, two-port needed"},
      {"ma_ghz.s2p", 1, "a two-port file, one-port needed"},
      {"version2.s2p", 1, "a two-port file, one-port needed"},
      {"antenna_ri_75.txt", 1, ""},
      {"db_hz.s2p", 2, ""},
  };
  for (const Case& c : cases) {
    TouchstoneData d;
    TouchstoneError e;
    const bool ok = readTouchstone(fixture(c.name), c.want, portsFromFileName(c.name), d, e);
    EXPECT_EQ(ok, *c.what == 0) << c.name;
    EXPECT_EQ(e.what, c.what) << c.name;
    if (ok) {
      EXPECT_EQ(d.ports, c.want);
    }
  }
  // A three-port named .s2p is no two-port either.
  TouchstoneData d;
  TouchstoneError e;
  EXPECT_FALSE(
      readTouchstone("# MHz S RI\n1 0 0 0 0 0 0\n 0 0 0 0 0 0\n 0 0 0 0 0 0\n", 2, 2, d, e));
  EXPECT_EQ(e.what, "a 3-port file, two-port needed");
}

// A frequency typed in MHz at a file's first or last point, written in
// GHz, is that point although the two differ in the last bits.
TEST(Touchstone, TheEndFrequenciesAreInsideTheRange) {
  TouchstoneData d;
  TouchstoneError e;
  ASSERT_TRUE(readTouchstone("# GHz S MA\n0.7 0.5 0 1 0 0.1 0 0.5 0\n8.2 0.4 0 2 0 0.1 0 0.5 0\n",
                             2, 2, d, e));
  ASSERT_NE(d.points.back().frequency, 8200 * 1e6);  // the case at stake
  TouchstonePoint p;
  ASSERT_TRUE(touchstoneAt(d, 8200 * 1e6, p));
  EXPECT_EQ(p.s21, C(2, 0));
  ASSERT_TRUE(touchstoneAt(d, 700 * 1e6, p));
  EXPECT_EQ(p.s21, C(1, 0));
  EXPECT_FALSE(touchstoneAt(d, 8200.001e6, p));
  EXPECT_FALSE(touchstoneAt(d, 699.999e6, p));
}

// Values the design would use are held to the ranges of typed entry, at
// the points around the working frequency, after referring them to 50 ohm.
TEST(Touchstone, ValuesOutsideTheTypedRangesAreRefusedWithTheirLine) {
  struct Case {
    std::string text;
    int ports;
    double f;
    int line;
    const char* what;
  } cases[] = {
      {"# MHz S MA\n100 1e300 0 1 0 0.1 0 0.5 0\n", 2, 100e6, 2, "|S11| above 1"},
      {"# MHz S MA\n100 0.5 0 1 0 1.5 0 0.5 0\n", 2, 100e6, 2, "|S12| above 1"},
      {"# MHz S MA\n100 0.5 0 150 0 0.1 0 0.5 0\n", 2, 100e6, 2, "|S21| above 100"},
      {"# MHz S MA\n100 0.5 0 1 0 0.1 0 1.01 0\n", 2, 100e6, 2, "|S22| above 1"},
      {"# MHz S MA\n90 0.5 0 1 0 0.1 0 0.5 0\n110 0.5 0 1e300 0 0.1 0 0.5 0\n", 2, 100e6, 3,
       "|S21| above 100"},
      {"# MHz S MA\n90 2 0 1 0 0.1 0 0.5 0\n110 0.5 0 1 0 0.1 0 0.5 0\n", 2, 100e6, 2,
       "|S11| above 1"},
      // (I - gS) is singular: no 50 ohm description exists.
      {"# MHz S RI R 150\n100 -2 0 0 0 0 0 0.5 0\n", 2, 100e6, 2, "cannot be referred to 50 ohm"},
      {"# MHz S RI R 50\n100 1 0\n", 1, 100e6, 2, "|S11| of 1 has no impedance"},
      {"# MHz S MA R 50\n100 101 30\n", 1, 100e6, 2, "|S11| above 100"},
      {"# MHz S MA R 50\n100 0.5 30\n", 1, 99e6, 0, "f0 other than the file's 100.000 MHz"},
      {"# MHz S MA R 50\n100 0.5 30\n145.5 0.5 30\n", 1, 145.6e6, 0,
       "f0 outside 100.000-145.500 MHz"},
  };
  for (const Case& c : cases) {
    TouchstoneData d;
    TouchstoneError e;
    ASSERT_TRUE(readTouchstone(c.text, c.ports, 0, d, e)) << c.text << e.what;
    TouchstonePoint p;
    p.s11 = 7;
    EXPECT_FALSE(touchstoneAtChecked(d, c.f, p, e)) << c.text;
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_EQ(e.what, c.what) << c.text;
    EXPECT_EQ(p.s11, C(7, 0)) << "nothing given back";
  }
  // A point far off but not next to f does not matter; a regular point at
  // R 150 is referred to 50 ohm.
  TouchstoneData d;
  TouchstoneError e;
  ASSERT_TRUE(readTouchstone("# MHz S RI R 150\n10 5 0 0 0 0 0 0 0\n100 0.5 0 0 0 0 0 0.5 0\n", 2,
                             2, d, e));
  TouchstonePoint p;
  ASSERT_TRUE(touchstoneAtChecked(d, 100e6, p, e)) << e.what;
  EXPECT_NEAR(std::abs(p.s11 - C((0.5 + 0.5) / (1 + 0.25), 0)), 0, 1e-15);  // (G - g)/(1 - gG)
}

// Noise blocks: version 1 after the data, version 2 [Noise Data];
// interpolated like the S-parameters and referred to 50 ohm.
TEST(Touchstone, NoiseParametersAtTheWorkingFrequency) {
  TouchstoneData d;
  TouchstoneError e;
  ASSERT_TRUE(readTouchstone(fixture("ma_ghz.s2p"), 2, 2, d, e));
  ASSERT_EQ(d.points.size(), 3u);
  ASSERT_EQ(d.noise.size(), 2u);
  EXPECT_EQ(d.noise[1].line, 9);
  NoiseParams n;
  std::string why;
  ASSERT_TRUE(touchstoneNoiseAt(d, 75e6, n, why));
  EXPECT_NEAR(n.nfminDb, 0.85, 1e-15);
  const C mid = (std::polar(0.5, 40 / kD) + std::polar(0.45, 50 / kD)) / 2.0;
  EXPECT_NEAR(std::abs(n.gammaOpt - mid), 0, 1e-15);
  EXPECT_NEAR(n.rnOhm, 0.21 * 50, 1e-12);
  EXPECT_FALSE(touchstoneNoiseAt(d, 120e6, n, why));
  EXPECT_EQ(why, "f0 outside the noise data");

  // On 75 ohm: Gamma_opt through its impedance, Rn in ohm.
  ASSERT_TRUE(readTouchstone(
      "[Version] 2.0\n# MHz S MA R 75\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n"
      "[Network Data]\n100 0.5 0 1 0 0.1 0 0.5 0\n200 0.5 0 1 0 0.1 0 0.5 0\n"
      "[Noise Data]\n100 1.5 0.3 120 0.2\n200 1.7 0.3 120 0.2\n[End]\n",
      2, 2, d, e))
      << e.what;
  ASSERT_TRUE(touchstoneNoiseAt(d, 100e6, n, why));
  const C g75 = std::polar(0.3, 120 / kD);
  const C z = 75.0 * (1.0 + g75) / (1.0 - g75);
  EXPECT_NEAR(std::abs(n.gammaOpt - (z - 50.0) / (z + 50.0)), 0, 1e-15);
  EXPECT_NEAR(n.rnOhm, 15, 1e-12);
  EXPECT_EQ(n.nfminDb, 1.5);

  ASSERT_TRUE(readTouchstone(fixture("ri_mhz_r75.s2p"), 2, 2, d, e));
  EXPECT_FALSE(touchstoneNoiseAt(d, 100e6, n, why));
  EXPECT_EQ(why, "no noise data in the file");
}

TEST(Touchstone, BadNoiseLinesAreRefusedWithTheirLine) {
  const std::string head = "# MHz S MA\n100 0.5 0 1 0 0.1 0 0.5 0\n200 0.5 0 1 0 0.1 0 0.5 0\n";
  struct Case {
    std::string noise;
    int line;
    const char* what;
  } cases[] = {
      // Only a five-value line can start the block.
      {"100 1 0.5 40\n", 4, "frequencies not in ascending order"},
      {"100 1 0.5 40 0.2\n150 1 0.5 40\n", 5, "noise data: five values a line"},
      {"100 -1 0.5 40 0.2\n", 4, "NFmin out of range"},
      {"100 1 1 40 0.2\n", 4, "|Gamma opt| not below 1"},
      {"100 1 0.5 40 -0.2\n", 4, "negative noise resistance"},
      {"100 1 0.5 40 0.2\n100 1 0.5 40 0.2\n", 5, "noise frequencies not in ascending order"},
  };
  for (const Case& c : cases) {
    TouchstoneData d;
    TouchstoneError e;
    EXPECT_FALSE(readTouchstone(head + c.noise, 2, 2, d, e)) << c.noise;
    EXPECT_EQ(e.line, c.line) << c.noise;
    EXPECT_EQ(e.what, c.what) << c.noise;
  }
}

// Random damage to the fixtures: the reader answers every text, and what
// it accepts gives values within the typed ranges, never a NaN.
TEST(Touchstone, DamagedFilesGiveAnAnswerNeverANan) {
  std::mt19937 rng(20261223);
  const std::string alphabet = "0123456789.-+eE !#[]\n\r\tMHzGRIma";
  int accepted = 0;
  for (const auto& entry : fs::directory_iterator(kFixtures)) {
    const std::string text = fixture(entry.path().filename().string());
    for (int i = 0; i < 300; ++i) {
      std::string t = text;
      for (int edits = 1 + static_cast<int>(rng() % 5); edits > 0; --edits) {
        const std::size_t pos = rng() % (t.size() + 1);
        const char c = alphabet[rng() % alphabet.size()];
        switch (rng() % 3) {
          case 0:
            t.insert(pos, 1, c);
            break;
          case 1:
            if (pos < t.size()) t.erase(pos, 1);
            break;
          default:
            if (pos < t.size()) t[pos] = c;
        }
      }
      for (int want : {1, 2}) {
        TouchstoneData d;
        TouchstoneError e;
        if (!readTouchstone(t, want, 0, d, e)) {
          EXPECT_FALSE(e.what.empty());
          continue;
        }
        ++accepted;
        ASSERT_FALSE(d.points.empty());
        const double fs[] = {d.points.front().frequency, d.points.back().frequency,
                             (d.points.front().frequency + d.points.back().frequency) / 2, 100e6};
        for (double f : fs) {
          TouchstonePoint p;
          if (touchstoneAtChecked(d, f, p, e)) {
            EXPECT_LE(std::abs(p.s11), want == 1 ? 100 : 1);
            EXPECT_LE(std::abs(p.s21), 100);
            EXPECT_TRUE(std::isfinite(std::abs(p.s12)) && std::isfinite(std::abs(p.s22)));
          } else {
            EXPECT_FALSE(e.what.empty());
          }
          NoiseParams n;
          std::string why;
          if (touchstoneNoiseAt(d, f, n, why)) {
            EXPECT_TRUE(std::isfinite(n.nfminDb) && std::abs(n.gammaOpt) < 1 &&
                        std::isfinite(n.rnOhm));
            // The noise circles the report draws from them are finite too.
            for (double step : {0.25, 0.5, 1.0, 2.0}) {
              NoiseCircle c;
              if (noiseCircle(n, n.nfminDb + step, c)) {
                EXPECT_TRUE(std::isfinite(c.radius) && std::isfinite(std::abs(c.centre)));
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(accepted, 100);  // the damage leaves many files readable
}

TEST(Touchstone, PastedPathsAreCleaned) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  struct Case {
    const char* typed;
    std::string path;
  } cases[] = {
      {"  amp.s2p  ", "amp.s2p"},
      {"\"/tmp/my amp.s2p\"", "/tmp/my amp.s2p"},
      {"'/tmp/my amp.s2p'", "/tmp/my amp.s2p"},
      {"/tmp/my\\ amp.s2p", "/tmp/my amp.s2p"},
      {"\"unclosed.s2p", "\"unclosed.s2p"},
      {"a\\b.s2p", "a\\b.s2p"},
      {"~/x.s2p", home.empty() ? "~/x.s2p" : home + "/x.s2p"},
      {"~x.s2p", "~x.s2p"},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cleanPastedPath(c.typed), c.path) << c.typed;
}

TEST(Touchstone, PortCountFromTheFileName) {
  EXPECT_EQ(portsFromFileName("a/b/amp.s2p"), 2);
  EXPECT_EQ(portsFromFileName("AMP.S1P"), 1);
  EXPECT_EQ(portsFromFileName("x.s4p"), 4);
  EXPECT_EQ(portsFromFileName("x.ts"), 0);
  EXPECT_EQ(portsFromFileName("x.sp"), 0);
  EXPECT_EQ(portsFromFileName("noext"), 0);
}

class TouchstoneDialogue : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zv-ts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string file(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  fs::path dir;
};

// Each bad file gets its message naming the file (and the line), the
// question again, and an unchanged design state; then a good file is taken.
TEST_F(TouchstoneDialogue, BadFilesAreAskedAgain) {
  const std::string good = (kFixtures / "ma_ghz.s2p").string();
  fs::create_directories(dir / "folder.s2p");
  ASSERT_EQ(::mkfifo((dir / "pipe.s2p").c_str(), 0600), 0);  // opening it must not block
  const std::string huge = file("huge.s2p", "");
  fs::resize_file(huge, kTouchstoneMaxBytes + 1);
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {(dir / "missing.s2p").string(), "missing.s2p: cannot open: No such file or directory"},
      {file("plain.s2p", "") + "/amp.s2p", "amp.s2p: cannot open: Not a directory"},
      {(dir / std::string(300, 'd') / "amp.s2p").string(),
       "amp.s2p: cannot open: File name too long"},
      {(dir / "folder.s2p").string(), "folder.s2p: a folder, not a file"},
      {huge, "huge.s2p: file too large"},
      {file("text.s2p", "Dear user,\n"), "text.s2p line 1: not a Touchstone file"},
      {file("bad.s2p", "# MHz S MA\n! ok\n100 0.5 -10 2 3O 0.1 0 0.5 0\n"),
       "bad.s2p line 3: not a number: 3O"},
      {file("one.s1p", "# MHz S MA\n100 0.5 -10\n"), "one.s1p: a one-port file, two-port needed"},
      {file("four.s4p", "# MHz S MA\n"), "four.s4p: a 4-port file, two-port needed"},
      {file("range.s2p", "# MHz S MA\n10 0.5 0 1 0 0.1 0 0.5 0\n20 0.5 0 1 0 0.1 0 0.5 0\n"),
       "range.s2p: f0 outside 10.000-20.000 MHz"},
      {file("a-rather-long-file-name.s2p", "junk\n"),
       "a-rather-long-f~ line 1: not a Touchstone file"},
      {(dir / "pipe.s2p").string(), "pipe.s2p: not a regular file"},
      {"/dev/null", "null: not a regular file"},
      {(kFixtures / "four_port.txt").string(), "four_port.txt: a 4-port file, two-port needed"},
      {file("big.s2p", "# MHz S MA\n! huge\n100 1e300 0 1 0 0.1 0 0.5 0\n"),
       "big.s2p line 3: |S11| above 1"},
      {file("r150.s2p", "# MHz S RI R 150\n100 -2 0 0 0 0 0 0.5 0\n"),
       "r150.s2p line 2: cannot be referred to 50 ohm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ScriptedSession t(c.path + "\n" + good + "\n");
    t.s.st.freq.hz = 100e6;
    t.s.st.sWorking.s11.mag = 0.25;
    // Stop right after the bad file: the message is on the screen, the
    // question is asked again, and nothing has been stored.
    ScriptedSession first(c.path + "\n");
    first.s.st.freq.hz = 100e6;
    first.s.st.sWorking.s11.mag = 0.25;
    EXPECT_THROW(enterTouchstoneFile(first.s), InputExhausted);
    EXPECT_EQ(first.panelRow(Panel::MessageLine, 1), c.message);
    EXPECT_EQ(first.panelRow(Panel::PromptLine, 1), "   Touchstone File (.s2p) =");
    EXPECT_EQ(first.s.st.sWorking.s11.mag, 0.25);
    enterTouchstoneFile(t.s);
    EXPECT_EQ(t.s.st.sWorking.s11.mag, 0.6);
    EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
  }
}

// A refusal's message goes once typing takes over, and a file's noise
// figures do not outlive it.
TEST_F(TouchstoneDialogue, AnEmptyAnswerTurnsToTypedEntry) {
  ScriptedSession t((dir / "missing.s2p").string() + "\n\n" + std::string(kTyped));
  t.s.st.noise = NoiseParams{};
  enterTouchstoneFile(t.s);
  EXPECT_EQ(t.s.st.sWorking.s21.mag, 4);
  EXPECT_EQ(t.keys.remaining(), 0u);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
  EXPECT_FALSE(t.s.st.noise.has_value());
}

// A file larger than the reader's piece, CR line ends among them, reads as
// its text does.
TEST_F(TouchstoneDialogue, ALargeFileReadsAsItsText) {
  std::string text = "# MHz S MA\r";
  for (int i = 1; text.size() < 300000; ++i)
    text += std::to_string(i) + " 0.5 -10 2.25 30 0.1 40 0.5 -20\r";
  const std::string path = file("large.s2p", text);
  TouchstoneData fromFile, fromText;
  TouchstoneError e;
  ASSERT_TRUE(readTouchstoneFile(path, 2, fromFile, e)) << e.what;
  ASSERT_TRUE(readTouchstone(text, 2, 2, fromText, e));
  EXPECT_GT(fromFile.points.size(), 8000u);
  expectSameData(fromFile, fromText);
}

// A unilateral device exported in dB writes its S12 of 0 as -inf: read as
// a magnitude of 0, the design is that of S12 = 0 typed.
TEST_F(TouchstoneDialogue, MinusInfinityDbIsAZeroMagnitude) {
  const std::string text =
      "! exported, db\n# MHz S DB R 50\n"
      "100 -4.43697499233 -60 12.0411998266 120 -inf 50 -3.09803919971 -25\n";
  TouchstoneData d;
  TouchstoneError e;
  ASSERT_TRUE(readTouchstone(text, 2, 2, d, e)) << e.what;
  EXPECT_EQ(d.points[0].s12, C(0, 0));
  EXPECT_NEAR(std::abs(d.points[0].s21 - std::polar(4.0, 120 / kD)), 0, 1e-9);

  ScriptedSession typed("n0.6\n-60\n0\n0\n4\n120\n0.7\n-25\n");
  typed.s.st.freq = workingFrequency(100e6);
  enterSParameters(typed.s);
  ScriptedSession t(file("unilateral.s2p", text) + "\n");
  t.s.st.freq = workingFrequency(100e6);
  enterTouchstoneFile(t.s);
  expectSameS(typed.s.st, t.s.st, 1e-10);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
}

// A file that grows while it is read is read as it was when opened; a last
// line its writer had not finished is said to be cut off, not read as the
// number it starts with (here 30 MHz, "not in ascending order").
TEST_F(TouchstoneDialogue, AFileStillBeingWrittenIsReadAsItWasWhenOpened) {
  const std::string head = "# MHz S MA\n100 0.5 0 1 0 0.1 0 0.5 0\n200 0.5 0 1 0 0.1 0 0.5 0\n";
  const std::string rest = "300 0.5 0 1 0 0.1 0 0.5 0\n";
  const std::string path = file("growing.s2p", head + rest);
  struct Case {
    std::size_t size;  // the file's size when it was opened
    std::size_t points;
    int line;
    const char* what;
  } cases[] = {
      {head.size(), 2, 0, ""},
      {head.size() + 2, 0, 4, "cut off: the file grew while read"},
      {head.size() + rest.size(), 3, 0, ""},
      {head.size() + rest.size() + 10, 3, 0, ""},  // shorter now: what is there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    TouchstoneData d;
    TouchstoneError e;
    EXPECT_EQ(readTouchstoneSnapshot(fd, c.size, 2, 2, d, e), *c.what == 0);
    ::close(fd);
    EXPECT_EQ(d.points.size(), c.points);
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.what, c.what);
  }
  TouchstoneData d;
  TouchstoneError e;
  EXPECT_FALSE(readTouchstone(head + "30", 2, 2, d, e));
  EXPECT_EQ(e.what, "frequencies not in ascending order");
}

// A path longer than a typed line (126 characters) is taken whole, up to
// what the system takes (4095 bytes); one longer still is refused by the
// system, which says why.
TEST_F(TouchstoneDialogue, APathAsLongAsTheSystemTakesIsTaken) {
  fs::path deep = dir;
  for (int i = 0; deep.string().size() < 3900; ++i)
    deep /= std::string(200, static_cast<char>('a' + i % 26));
  fs::create_directories(deep);
  std::ofstream(deep / "amp.s2p", std::ios::binary) << fixture("ma_ghz.s2p");
  const std::string path = (deep / "amp.s2p").string();
  ASSERT_GT(path.size(), 3900u);
  ASSERT_LT(path.size(), 4096u);
  ScriptedSession t(path + "\n");
  t.s.st.freq = workingFrequency(100e6);
  enterTouchstoneFile(t.s);
  EXPECT_EQ(t.s.st.sWorking.s11.mag, 0.6);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");

  const std::string tooLong = (deep / std::string(250, 'z') / "amp.s2p").string();
  ScriptedSession refused(tooLong + "\n");
  refused.s.st.freq = workingFrequency(100e6);
  EXPECT_THROW(enterTouchstoneFile(refused.s), InputExhausted);
  EXPECT_EQ(refused.panelRow(Panel::MessageLine, 1), "amp.s2p: cannot open: File name too long");
}

// A pasted name, quoted or with escaped blanks, is the file.
TEST_F(TouchstoneDialogue, APastedNameIsTaken) {
  const std::string spaced = file("my amp.s2p", fixture("ma_ghz.s2p"));
  std::string escaped;
  for (char c : spaced) escaped += c == ' ' ? std::string("\\ ") : std::string(1, c);
  for (const std::string& typed : {"\"" + spaced + "\"", "  '" + spaced + "' ", escaped}) {
    ScriptedSession t(typed + "\n");
    t.s.st.freq.hz = 100e6;
    enterTouchstoneFile(t.s);
    EXPECT_EQ(t.s.st.sWorking.s11.mag, 0.6) << typed;
  }
}

// The measured load: the file's reflection at the working frequency is
// taken as if typed (magnitude, angle), whatever its reference and name,
// and every point is kept on 50 ohm.
TEST_F(TouchstoneDialogue, AMeasuredLoadIsTakenAsTypedReflection) {
  struct Case {
    const char* mhz;
    const char* typed;  // magnitude and angle, as typed at the S road
  } cases[] = {
      {"145", "0.2\n-30\n"},
      {"140", "0.5\n60\n"},
      // Half-way between 140 and 145 MHz, linear in real and imaginary part.
      {"142.5", "0.26925824034887924\n38.19859051415321\n"},
  };
  for (const Case& c : cases) {
    for (const char* name : {"antenna.s1p", "antenna_ri_75.txt"}) {
      // Between points the file's own reference is interpolated in.
      if (std::string(name) != "antenna.s1p" && std::string(c.mhz) == "142.5") continue;
      SCOPED_TRACE(std::string(c.mhz) + " " + name);
      ScriptedSession typed(std::string(c.mhz) + "\nant\nsn" + c.typed + "n");
      enterFrequencyAndLoad(typed.s);
      ScriptedSession t(std::string(c.mhz) + "\nant\nt" + (kFixtures / name).string() + "\nn");
      enterFrequencyAndLoad(t.s);
      EXPECT_NEAR(t.s.st.loadRs, typed.s.st.loadRs, 1e-9 * std::fabs(typed.s.st.loadRs));
      EXPECT_NEAR(t.s.st.loadXs, typed.s.st.loadXs, 1e-9 * std::fabs(typed.s.st.loadXs));
      EXPECT_NEAR(t.s.st.loadRp, typed.s.st.loadRp, 1e-9 * std::fabs(typed.s.st.loadRp));
      EXPECT_EQ(t.panelRow(Panel::ImpedanceLine, 1), typed.panelRow(Panel::ImpedanceLine, 1));
      EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
      EXPECT_EQ(t.s.st.loadFile, name);
      ASSERT_EQ(t.s.st.loadMeasured.size(), 3u);
      EXPECT_EQ(t.s.st.loadMeasured[2].frequency, 150e6);
      EXPECT_NEAR(std::abs(t.s.st.loadMeasured[2].gamma - std::polar(0.4, -100 / kD)), 0, 1e-12);
      EXPECT_TRUE(typed.s.st.loadMeasured.empty());
    }
  }
}

// Refused files at the load: named, asked again, nothing stored; an empty
// name types the reflection instead and forgets an earlier measurement.
TEST_F(TouchstoneDialogue, TheLoadFileRefusalsAndTheEmptyName) {
  ScriptedSession first("145\nant\nt" + (kFixtures / "ma_ghz.s2p").string() + "\n");
  first.s.st.loadRs = 12;
  EXPECT_THROW(enterFrequencyAndLoad(first.s), InputExhausted);
  EXPECT_EQ(first.panelRow(Panel::MessageLine, 1), "ma_ghz.s2p: a two-port file, one-port needed");
  EXPECT_EQ(first.panelRow(Panel::PromptLine, 1), "   Touchstone File (.s1p) =");
  EXPECT_EQ(first.s.st.loadRs, 12);

  ScriptedSession range("100\nant\nt" + (kFixtures / "antenna.s1p").string() + "\n");
  EXPECT_THROW(enterFrequencyAndLoad(range.s), InputExhausted);
  EXPECT_EQ(range.panelRow(Panel::MessageLine, 1), "antenna.s1p: f0 outside 140.000-150.000 MHz");

  ScriptedSession t("145\nant\nt" + (kFixtures / "antenna.s1p").string() + "\ny145\nant\nt" +
                    (dir / "missing.s1p").string() + "\n\nn0.2\n-30\nn");
  enterFrequencyAndLoad(t.s);
  EXPECT_TRUE(t.s.st.loadMeasured.empty());
  EXPECT_EQ(t.s.st.loadFile, "");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

std::string runBinary(const std::string& keys, const fs::path& dir) {
  const fs::path in = dir / "keys.bin";
  std::ofstream(in, std::ios::binary) << keys;
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + ZV_BINARY + "' < '" + in.string() + "' 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// The real binary: a design from a file shows the same screens as the same
// S-parameters typed by hand (a page at the L-match, and the final page at
// the network choice with the chosen port's impedance).
TEST_F(TouchstoneDialogue, TheBinaryDesignsFromAFileAsFromTypedValues) {
  const std::string head = "1100\nload\nzs50\n0\nnnFET\nsf";
  const std::string tail = "im\x10n";
  const std::string fromFile = runBinary(
      "1100\nload\nzs50\n0\nnnFET\nst" + (kFixtures / "ri_mhz_r75.s2p").string() + "\n" + tail,
      dir);
  const std::string typed = runBinary(head + kTyped + tail, dir);
  ASSERT_NE(typed.find("Ser. Cap. =   20.9 pF"), std::string::npos);
  auto masked = [](std::string t) {
    // The clock differs between runs.
    for (std::size_t i = t.find('/'); i != std::string::npos; i = t.find('/', i + 1))
      if (i >= 10 && i + 9 <= t.size() && t[i - 5] == '.' && t[i + 3] == ':')
        t.replace(i - 10, 19, 19, '#');
    return t;
  };
  EXPECT_EQ(masked(fromFile), masked(typed));
}

// The real binary: a load or a device reflection from a one-port file
// gives the same pages as the same reflection typed by hand.
TEST_F(TouchstoneDialogue, TheBinaryTakesAMeasuredReflectionAsTyped) {
  const std::string file = (kFixtures / "antenna.s1p").string();
  const std::string tail = "na\x10";
  struct Road {
    std::string fromFile, typed;
  } roads[] = {
      {" 145\nant\nt" + file + "\nnndut\nzs8\n12\n", " 145\nant\nsn0.2\n-30\nnndut\nzs8\n12\n"},
      {" 145\nload\nzs50\n0\nnndut\nt" + file + "\n", " 145\nload\nzs50\n0\nnndut\nson0.2\n-30\n"},
  };
  auto masked = [](std::string t) {
    for (std::size_t i = t.find('/'); i != std::string::npos; i = t.find('/', i + 1))
      if (i >= 10 && i + 9 <= t.size() && t[i - 5] == '.' && t[i + 3] == ':')
        t.replace(i - 10, 19, 19, '#');
    return t;
  };
  for (const Road& r : roads) {
    const std::string typed = runBinary(r.typed + tail, dir);
    ASSERT_NE(typed.find("Working Frequency = 145.000 MHz"), std::string::npos);
    EXPECT_EQ(masked(runBinary(r.fromFile + tail, dir)), masked(typed)) << r.fromFile;
  }
}

// The real binary on a pseudo-terminal in `dir`: the keys typed once it has
// drawn its first frame, and the screen a terminal shows once it waits.
std::string typedOnATerminal(const std::string& keys, const fs::path& dir) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no terminal";
  const std::string slave = ::ptsname(master);
  const pid_t pid = ::fork();
  if (pid == 0) {
    test::becomePtyChild(slave, 80, 25);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execl(ZV_BINARY, "zarvolin", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string out;
  // Reads until the terminal has been quiet for `quiet` ms.
  auto drain = [&](int quiet) {
    struct pollfd p {
      master, POLLIN, 0
    };
    char buf[4096];
    for (int i = 0; i < 500 && ::poll(&p, 1, quiet) > 0; ++i) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
  };
  for (int i = 0; i < 100 && out.find("\x1b[?25h") == std::string::npos; ++i) drain(30);
  (void)!::write(master, keys.data(), keys.size());
  drain(300);
  test::Emulator em;
  em.feed(out);
  std::string shown;
  for (int r = 1; r <= Screen::kRows; ++r) shown += em.rowText(r) + "\n";
  ::kill(pid, SIGTERM);
  drain(100);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return shown;
}

// A name with a letter outside ASCII, typed on a UTF-8 terminal, opens the
// file of that name: the screen shows the letter, open() gets the bytes.
TEST_F(TouchstoneDialogue, ANameTypedInUtf8OnATerminalOpensTheFile) {
  const std::string name = "m\xC3\xA9sure.s1p";  // mésure.s1p
  file(name, fixture("antenna.s1p"));
  const std::string shown = typedOnATerminal("x145\rANT\rt" + name + "\r", dir);
  EXPECT_NE(shown.find(" Z =     69.2 - j     14.4 ohm"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("cannot"), std::string::npos) << shown;
  // A refusal names the file as the screen showed it typed.
  const std::string refused = typedOnATerminal("x145\rANT\rtx" + name + "\r", dir);
  EXPECT_NE(refused.find("xm\xC3\xA9sure.s1p: cannot open: No such file or directory"),
            std::string::npos)
      << refused;
}

// The real binary: a noise block whose Rn, normalised, is as small as
// 1e-160 gives noise circles of radius 1 (every source is then nearly
// NFmin), on the page and in the design record, which follows its schema.
TEST_F(TouchstoneDialogue, TheBinaryDrawsFiniteNoiseCirclesForATinyNoiseResistance) {
  std::string text = fixture("ma_ghz.s2p");
  text = replaceAll(replaceAll(text, " 0.2\n", " 1e-160\n"), " 0.22\n", " 1e-160\n");
  file("tiny_rn.s2p", text);
  runBinary("1100\nload\nzs50\n0\nnnFET\nsttiny_rn.s2p\nim\x10", dir);
  std::string html, record;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (e.path().extension() == ".html") html = body;
    if (e.path().extension() == ".json") record = body;
  }
  ASSERT_NE(html.find("Noise figure 1.15 dB circle"), std::string::npos) << html;
  EXPECT_EQ(html.find("(?)"), std::string::npos);
  std::size_t circles = 0;
  for (std::size_t at = html.find(", radius 1.000<"); at != std::string::npos;
       at = html.find(", radius 1.000<", at + 1))
    ++circles;
  EXPECT_EQ(circles, 4u);

  std::ifstream in(fs::path(ZV_SOURCE_DIR) / "docs" / "design-record.schema.json");
  const test::Json schema =
      test::JsonReader(std::string((std::istreambuf_iterator<char>(in)), {})).parse();
  const test::Json j = test::JsonReader(record).parse();
  const std::vector<std::string> errors = test::SchemaCheck(schema).check(j);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const test::Json& noise = j["noise"];
  ASSERT_EQ(noise["circles"].a.size(), 4u);
  for (const test::Json& c : noise["circles"].a) EXPECT_EQ(c["radius"].n, 1);
}

}  // namespace
}  // namespace zv
