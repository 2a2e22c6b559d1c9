// The amplifier dialogues as a user sees them: panels, colours, prompts, and
// the values they leave for the steps after them.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>

#include "../test_support.h"
#include "../tube/prompt_log.h"
#include "amplifier/conjugate_match.h"
#include "amplifier/gain_circles.h"
#include "amplifier/l_match.h"
#include "amplifier/shunt_resistor.h"
#include "amplifier/stability_circles.h"
#include "amplifier/two_port.h"

namespace zv {
namespace {

using test::PromptLog;
using test::ScriptedSession;
using C = std::complex<double>;
constexpr double kD = 57.29577951;

Polar deg(double mag, double degrees) { return {mag, degrees / kD}; }

const SParams kStable{deg(0.5, -150), deg(0.05, 30), deg(5, 80), deg(0.4, -40)};
const SParams kUnstable{deg(0.8, -60), deg(0.1, 50), deg(6, 120), deg(0.7, -30)};
const SParams kLMatchDevice{deg(0.6, -60), deg(0.04, 50), deg(4, 120), deg(0.7, -25)};
const SParams kResistorDevice{deg(0.6, -120), deg(0.08, 40), deg(4, 90), deg(0.5, -60)};

void withDevice(ScriptedSession& t, const SParams& s) {
  t.s.st.sWorking = t.s.st.sEntered = s;
  computeStability(t.s);
}

TEST(ConjugateMatchDialogue, WorkedExampleOnScreen) {
  ScriptedSession t("xIi");  // only lower-case i or o is taken
  withDevice(t, kStable);
  designConjugateMatch(t.s);
  EXPECT_EQ(t.panelRow(Panel::TitleLine, 1), " Stability Factor K = + 1.2850");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 1), " Max Available Gain =  16.79 dB");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 2), " Max  Stable  Gain  =  20.00 dB");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 3), " Sour.Refl.Coeff.=  0.663/160.4 °");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 4), " Load Refl.Coeff.=  0.600/56.6 °");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 1), " DEVICE INPUT IMPEDANCE:");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 2), " Z =     10.41 - j      8.26 ohm");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 3), " DEVICE OUTPUT IMPEDANCE:");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 4), " Z =     45.72 - j     71.59 ohm");
  // The chosen block is yellow, the other light red, on Panel14's blue.
  EXPECT_EQ(t.s.screen.at(3, 14).fg, 14);
  EXPECT_EQ(t.s.screen.at(3, 16).fg, 12);
  EXPECT_EQ(t.s.screen.at(3, 16).bg, 1);
  EXPECT_EQ(t.keys.remaining(), 0u);
  EXPECT_NEAR(t.s.st.devRs, 10.41, 0.005);
  EXPECT_NEAR(t.s.st.devXs, -8.26, 0.005);

  ScriptedSession o("o");
  withDevice(o, kStable);
  designConjugateMatch(o.s);
  EXPECT_EQ(o.s.screen.at(3, 14).fg, 12);
  EXPECT_EQ(o.s.screen.at(3, 16).fg, 14);
  EXPECT_NEAR(o.s.st.devRs, 45.72, 0.005);
  EXPECT_NEAR(o.s.st.devXs, -71.59, 0.005);
}

TEST(ConjugateMatchDialogue, LosslessPortIsReportedAndKeptFinite) {
  // K exactly 1 with real S-parameters: |GS| = 1 at 0 degrees, an open port.
  ScriptedSession t("i");
  withDevice(t, {{0.5, 0}, {0.5, 0}, {0.5, 0}, {0.5, 0}});
  ASSERT_EQ(t.s.st.stability.K, 1);
  designConjugateMatch(t.s);
  EXPECT_NE(t.panelRow(Panel::MessageLine, 1).find("No Network Can Match It!"), std::string::npos);
  EXPECT_GT(t.s.st.devRs, 0);
  EXPECT_NE(t.s.st.devXs, 0);
  EXPECT_TRUE(std::isfinite(t.s.st.devXs));
  EXPECT_EQ(t.s.screen.text().find('?'), std::string::npos);
}

TEST(StabilityCirclesDialogue, WorkedExampleOnScreen) {
  ScriptedSession t;
  withDevice(t, kUnstable);
  showStabilityCircles(t.s);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "Device Only Conditionaly Stable!");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 1), " Cent.Stab.Circ.on Inp.=3.542/-69.0 °");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 2), " Radi.Stab.Circ.on Inp.=3.992 INSIDE");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 3), " Cent.Stab.Circ.on Out.=1.671/-79.6 °");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 4), " Radi.Stab.Circ.on Out.=1.998 INSIDE");
  EXPECT_EQ(t.panelRow(Panel::TitleLine, 1), " Stability Factor K = + 0.550");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 1), "");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 2), " Max. Stable Gain =   17.8 dB");
}

TEST(StabilityCirclesDialogue, StraightLineCircle) {
  ScriptedSession t;
  withDevice(t, {{0, 0}, {0.5, 0}, {1, 0}, {0.5, 1}});
  showStabilityCircles(t.s);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1),
            "Device Only Conditionaly Stable! Out.Circle Is a Line");
  EXPECT_EQ(t.panelRow(Panel::Panel14, 3), " Cent.Stab.Circ.on Out.= Infinite");
}

TEST(GainDialogue, WorkedExampleOnScreen) {
  // A negative phase is refused; 0 to 180 only.
  ScriptedSession t("15\n0.5\n-30\n30\n");
  withDevice(t, kUnstable);
  designForGain(t.s);
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 1), " Constant Gain Circle for 15.0 dB:");
  // Centre g conj(C2) / (1 + g D2) = 0.599 at 100.4 degrees (a second
  // computation with complex numbers).
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 2), " Radius 1.135  Centre 0.599/100.4 °");
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 3), " Refl.Coef.Load Chosen = 0.500/30.0 °");
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 4), " Source Reflection.Coef.:");
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 5), " for Chosen Load = 0.851/92.3 °");
  // That source makes the output 1.570: the amplifier can oscillate.
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "Unstable: |Gout| = 1.570 > 1");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(GainDialogue, WhatTheChosenLoadGivesIsSaid) {
  struct Case {
    const char* what;
    SParams device;
    std::string keys;
    std::string message;
    std::string afterLMatch;  // the L-match's line keeps the note beside its own
  };
  const Case cases[] = {
      // 0.875 at 1.4 degrees lies on the 15 dB circle (14.99 dB) and keeps
      // both ports stable: nothing beyond the device's warning.
      {"on the circle, stable", kUnstable, "15\n0.875\n1.4\n", "Device Only Conditionaly Stable!",
       "Device Only Conditionaly Stable! No L-Sect.: INP (Rp<=Rl)"},
      // 0.1 at 150 degrees: |Gin| = 0.853, but |Gout| = 1.583.
      {"output unstable", kUnstable, "15\n0.1\n150\n", "Unstable: |Gout| = 1.583 > 1",
       "Unstable: |Gout| = 1.583 > 1; No L-Sect.: OUTPUT (Rp<=Rl)"},
      // 0.7 at 60 degrees lies where the input turns negative (|Gin| =
      // 1.351), and the source that would match it makes the output 2.753.
      {"both unstable", kUnstable, "15\n0.7\n60\n", "Unstable: |Gin| = 1.351, |Gout| = 2.753 > 1",
       "Unstable: |Gin|=1.351>1; No L-Section: INPUT (No Resist.)"},
      // The centre of the chart gives |S21|^2 / (1 - |S11|^2) = 25 / 0.75,
      // 15.23 dB, not the 12 dB asked.
      {"off the circle", kStable, "12\n0\n0\n",
       "Load Off the Gain Circle: Gp = 15.23 dB, Not 12.0 dB!",
       "Chosen Load Gives Gp = 15.23 dB! No L-Sect.: INPUT, OUTPUT"},
      {"on the rim", kStable, "12\n1\n0\n", "Chosen Load Takes No Power: No Gain!",
       "Load Takes No Power! No L-Sect.: INP (Rp<=Rl), OUT (No R)"},
  };
  for (const Case& c : cases) {
    ScriptedSession t(c.keys);
    withDevice(t, c.device);
    designForGain(t.s);
    EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), c.message) << c.what;
    t.s.st.Rl = 50;
    t.s.st.freq = workingFrequency(100e6);
    designLMatch(t.s);
    EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), c.afterLMatch) << c.what;
  }
}

TEST(GainDialogue, GainAboveMagIsAskedAgain) {
  // While the gain is asked again, the screen says why.
  ScriptedSession w("17\n");  // MAG is 16.79 dB
  withDevice(w, kStable);
  EXPECT_THROW(designForGain(w.s), InputExhausted);
  EXPECT_EQ(w.panelRow(Panel::RightMiddle, 2), " Radius   none");
  EXPECT_EQ(w.panelRow(Panel::MessageLine, 1),
            "No Constant-Gain Circle for This Gain (Above MAG)!");

  ScriptedSession t("17\n12\n0.2\n10\n");
  PromptLog log(t);
  withDevice(t, kStable);
  designForGain(t.s);
  EXPECT_EQ(t.keys.remaining(), 0u);
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 1), " Constant Gain Circle for 12.0 dB:");
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 3), " Refl.Coef.Load Chosen = 0.200/10.0 °");
  ASSERT_GE(log.prompts.size(), 2u);
  EXPECT_EQ(log.prompts[0], "Amplifier Gain (< MSG)  (dB) =");
  EXPECT_EQ(log.prompts[1], "Amplifier Gain (< MSG)  (dB) =");
  EXPECT_EQ(t.s.st.designGainDb, 12);
}

TEST(GainDialogue, ACircleOutsideTheChartIsSaidBeforeTheLoadIsAsked) {
  // 25 dB, above MAG, lies on the formula's second branch: a circle of
  // active loads only, centre 1.426 and radius 0.305.
  ScriptedSession t("25\n");
  withDevice(t, kLMatchDevice);
  EXPECT_THROW(designForGain(t.s), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 2), " Radius 0.305  Centre 1.426/37.4 °");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1),
            "Circle Outside the Chart: No Passive Load Gives It!");
}

TEST(GainDialogue, DeviceWithoutAnyCircleGoesOnFromTheLoad) {
  // MAG = -5.2 dB: no gain the prompt accepts has a circle, so the design
  // goes on from the load the user picks, and says so.
  ScriptedSession t("3\n0.2\n10\n");
  withDevice(t, {deg(0.3, 0), deg(0.05, 0), deg(0.5, 0), deg(0.3, 0)});
  ASSERT_GE(t.s.st.stability.K, 1);
  designForGain(t.s);
  EXPECT_EQ(t.keys.remaining(), 0u);
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 2), " Radius   none");
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 3), " Refl.Coef.Load Chosen = 0.200/10.0 °");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1),
            "No Constant-Gain Circle for This Gain (Above MAG)!");
}

TEST(GainDialogue, LoadThatMakesTheInputUnboundedIsAskedAgain) {
  // The device is potentially unstable: the warning stays beside the note,
  // in a shorter wording, and the note goes once a usable load is chosen.
  ScriptedSession t("0\n1\n0\n");
  withDevice(t, {{0.5, 0}, {0.1, 0}, {2, 0}, {1, 0}});
  ASSERT_LT(t.s.st.stability.K, 1);
  EXPECT_THROW(designForGain(t.s), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1),
            "Device Only Conditionaly Stable! Inp.Unbounded: New Load!");
  ScriptedSession u("0\n1\n0\n0.5\n0\n");
  withDevice(u, {{0.5, 0}, {0.1, 0}, {2, 0}, {1, 0}});
  designForGain(u.s);
  EXPECT_EQ(u.panelRow(Panel::MessageLine, 1), "Unstable: |Gout| = 1.215 > 1");
  EXPECT_EQ(u.panelRow(Panel::RightMiddle, 3), " Refl.Coef.Load Chosen = 0.500/ 0.0 °");
  EXPECT_EQ(u.s.st.gammaLMag, 0.5);
}

TEST(LMatchDialogue, WorkedExampleOnScreen) {
  ScriptedSession t("i");
  withDevice(t, kLMatchDevice);
  designConjugateMatch(t.s);
  t.s.st.Rl = 50;
  t.s.st.freq.hz = 100e6;
  designLMatch(t.s);
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 1), " INP/OUT L - MATCH (Cser.-Lshunt.)");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 2), "       INPUT NETWORK");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 3), " Ser. Cap. =   20.9 pF");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 4), " Shunt Ind. =   62.6 nH");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 5), "       OUTPUT NETWORK");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 6), " Ser. Cap. =   12.7 pF");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 7), " Shunt Ind. =  117.6 nH");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
}

TEST(LMatchDialogue, LowResistancePortIsReportedAndTheOtherSectionShown) {
  // The input port 10.41 - j 8.26 ohm has Rp = 17 ohm, below 50 ohm.
  ScriptedSession t("i");
  withDevice(t, kStable);
  designConjugateMatch(t.s);
  t.s.st.Rl = 50;
  t.s.st.freq.hz = 100e6;
  designLMatch(t.s);
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 3), " Ser. Cap. =   none");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 4), " Shunt Ind. =   none");
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 6).substr(0, 13), " Ser. Cap. = ");
  EXPECT_NE(t.panelRow(Panel::RightBottom, 6), " Ser. Cap. =   none");
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "No L-Section: INPUT (Rp <= Rl)");
}

// Both roads into the L-match leave the state so that each section,
// terminated in Rl, presents to its port what the design asked for: GS at
// the input and GL at the output (both referred to 50 ohm), here with
// Rl = 75 ohm and an inductive output port.
TEST(LMatchDialogue, BothRoadsGiveTheSectionsThatPresentGsAndGl) {
  auto presented = [](const LSection& sec, double R0, double f) {
    const double w = 6.283185307 * f;
    const C branch = R0 + 1.0 / (C(0, 1) * w * sec.Cser);
    const C zl = C(0, 1) * w * sec.Lsh;
    const C z = branch * zl / (branch + zl);
    return (z - 50.0) / (z + 50.0);
  };
  const double f = 50e6, R0 = 75;
  // Conjugate match: GS and GL as shown in HeadPanel.
  {
    ScriptedSession t("o");
    withDevice(t, kLMatchDevice);
    designConjugateMatch(t.s);
    const ConjugateMatch m = conjugateMatchOf(t.s.st.sWorking, t.s.st.stability);
    const LSection in = lSectionOf(t.s.st.gammaSMag, t.s.st.gammaSAng, R0, f);
    const LSection out = lSectionOf(t.s.st.gammaLMag, t.s.st.gammaLAng, R0, f);
    ASSERT_EQ(in.fault, LMatchFault::None);
    ASSERT_EQ(out.fault, LMatchFault::None);
    EXPECT_NEAR(std::abs(presented(in, R0, f) - std::polar(m.gammaSMag, m.gammaSDeg / kD)), 0,
                1e-9);
    EXPECT_NEAR(std::abs(presented(out, R0, f) - std::polar(m.gammaLMag, m.gammaLDeg / kD)), 0,
                1e-9);
  }
  // Gain design: the chosen load and the source it needs; 0.7 at 20 degrees
  // is an inductive load, so the output port is capacitive, and the source
  // comes out inductive.
  {
    ScriptedSession t("10\n0.7\n20\n");
    withDevice(t, kUnstable);
    designForGain(t.s);
    const LSection in = lSectionOf(t.s.st.gammaSMag, t.s.st.gammaSAng, R0, f);
    const LSection out = lSectionOf(t.s.st.gammaLMag, t.s.st.gammaLAng, R0, f);
    ASSERT_EQ(out.fault, LMatchFault::None);
    EXPECT_NEAR(std::abs(presented(out, R0, f) - std::polar(0.7, 20 / kD)), 0, 1e-9);
    const auto src = sourceForLoad(t.s.st.sWorking, t.s.st.stability, 0.7, 20 / kD);
    ASSERT_EQ(in.fault, LMatchFault::None);
    EXPECT_NEAR(std::abs(presented(in, R0, f) - std::polar(src->mag, src->ang)), 0, 1e-9);
  }
}

// Through the screen, with Rl = 75 ohm: the values shown, put into a
// circuit, present to the input port what the gain design asked for, to
// the rounding of the shown digits, inductive ports included.
TEST(LMatchDialogue, ShownSectionsMatchInACircuit) {
  const double f = 10e6, R0 = 75;
  int inductivePorts = 0, sections = 0;
  const SParams inductiveInput{deg(0.7, 60), deg(0.1, 50), deg(3, 120), deg(0.6, -30)};
  for (const SParams& device : {kUnstable, inductiveInput})
    for (int rho10 = 1; rho10 <= 9; rho10 += 2) {
      for (int phi = 0; phi <= 180; phi += 30) {
        const std::string load = "0." + std::to_string(rho10) + "\n" + std::to_string(phi) + "\n";
        ScriptedSession t("5\n" + load);
        withDevice(t, device);
        t.s.st.Rl = R0;
        t.s.st.freq.hz = f;
        designForGain(t.s);
        designLMatch(t.s);
        const std::string cap = t.panelRow(Panel::RightBottom, 3);
        if (cap.find("none") != std::string::npos) continue;
        const double Cser = std::stod(cap.substr(13)) * 1e-12;
        const double Lsh = std::stod(t.panelRow(Panel::RightBottom, 4).substr(14)) * 1e-9;
        const double w = 6.283185307 * f;
        const C branch = R0 + 1.0 / (C(0, 1) * w * Cser);
        const C zl = C(0, 1) * w * Lsh;
        const C z = branch * zl / (branch + zl);
        const C presented = (z - 50.0) / (z + 50.0);
        const auto src = sourceForLoad(t.s.st.sWorking, t.s.st.stability, rho10 / 10.0, phi / kD);
        const C gS = std::polar(src->mag, src->ang);
        // The port is the conjugate of GS; inductive when GS is capacitive.
        if (gS.imag() < 0) ++inductivePorts;
        EXPECT_LT(std::abs((presented - gS) / (1.0 - std::conj(gS) * presented)), 0.01) << load;
        ++sections;
      }
    }
  EXPECT_GT(sections, 5);
  EXPECT_GT(inductivePorts, 0);
}

TEST(ShuntResistorDialogue, WorkedExampleAndNoAccumulation) {
  // 0 ohm is refused.
  ScriptedSession t("0\n200\n");
  withDevice(t, kResistorDevice);
  applyShuntResistor(t.s);
  EXPECT_EQ(t.panelRow(Panel::ImpedanceLine, 1), " Resistor Value = 200.0 Ohm");
  EXPECT_NEAR(t.s.st.sWorking.s11.mag, 0.6112, 5e-5);
  EXPECT_NEAR(t.s.st.sWorking.s22.ang * kD, -73.42, 5e-3);
  EXPECT_EQ(t.s.st.sEntered.s11.mag, 0.6);
  computeStability(t.s);
  EXPECT_NEAR(t.s.st.stability.K, 1.1116, 5e-5);

  ScriptedSession twice("500\n200\n");
  withDevice(twice, kResistorDevice);
  applyShuntResistor(twice.s);
  applyShuntResistor(twice.s);
  EXPECT_EQ(twice.s.st.sWorking.s11.mag, t.s.st.sWorking.s11.mag);
  EXPECT_EQ(twice.s.st.sWorking.s21.ang, t.s.st.sWorking.s21.ang);
  EXPECT_EQ(twice.s.st.sWorking.s22.mag, t.s.st.sWorking.s22.mag);
}

TEST(ShuntResistorDialogue, DeviceWithoutAdmittanceParametersKeepsItsSParameters) {
  ScriptedSession t("100\n");
  withDevice(t, {{-1, 0}, {0, 0}, {0, 0}, {0.5, 0}});
  applyShuntResistor(t.s);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "Resistor Not Applicable to These S-Parameters!");
  EXPECT_EQ(t.s.st.sWorking.s22.mag, 0.5);
}

// Random devices, edge values included, through every dialogue: nothing on
// the screen may be a non-finite number (the formatter would show '?').
TEST(AmplifierDialogues, RandomDevicesNeverShowNonFiniteValues) {
  std::mt19937 rng(21);
  const double edgeMags[] = {0, 1e-06, 1, 0.5};
  const double edgeAngs[] = {0, 180, -180, 90};
  std::uniform_real_distribution<double> u(0, 1);
  auto pick = [&](double hi, bool angle) {
    if (u(rng) < 0.3) {
      const int i = static_cast<int>(u(rng) * 4) % 4;
      return angle ? edgeAngs[i] / kD : std::min(hi, edgeMags[i]);
    }
    return angle ? (u(rng) * 360 - 180) / kD : u(rng) * hi;
  };
  for (int i = 0; i < 400; ++i) {
    const SParams s{{pick(1, false), pick(0, true)},
                    {std::max(1e-06, pick(1, false)), pick(0, true)},
                    {std::max(1e-06, pick(20, false)), pick(0, true)},
                    {pick(1, false), pick(0, true)}};
    // A gain without a circle is asked again (0 dB next), unless not even
    // 0 dB has one.
    const int G = static_cast<int>(u(rng) * 30);
    const Stability k = stabilityOf(s);
    const bool again = !gainCircleAnywhere(s, k, G) && gainCircleAnywhere(s, k, 0);
    const std::string gain = std::to_string(G) + "\n" + (again ? "0\n" : "") +
                             std::to_string(u(rng)) + "\n" +
                             std::to_string(static_cast<int>(u(rng) * 180)) + "\n";
    ScriptedSession t(std::string(u(rng) < 0.5 ? "i" : "o") + gain + "37\n");
    t.s.st.Rl = u(rng) < 0.5 ? 50 : 75;
    t.s.st.freq.hz = 100e6;
    withDevice(t, s);
    if (t.s.st.stability.K >= 1) {
      designConjugateMatch(t.s);
      EXPECT_TRUE(std::isfinite(t.s.st.devRs) && std::isfinite(t.s.st.devXs));
      EXPECT_GT(t.s.st.devRs, 0);
      designLMatch(t.s);
      designForGain(t.s);
      designLMatch(t.s);
    } else {
      showStabilityCircles(t.s);
      ScriptedSession g(gain + "37\n");
      g.s.st = t.s.st;
      designForGain(g.s);
      designLMatch(g.s);
      applyShuntResistor(g.s);
      computeStability(g.s);
      EXPECT_TRUE(std::isfinite(g.s.st.stability.K));
      EXPECT_EQ(g.s.screen.text().find('?'), std::string::npos) << g.s.screen.text();
    }
    EXPECT_EQ(t.s.screen.text().find('?'), std::string::npos) << t.s.screen.text();
  }
}

}  // namespace
}  // namespace zv
