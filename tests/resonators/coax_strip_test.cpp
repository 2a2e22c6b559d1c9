#include "resonators/coax_strip.h"

#include <gtest/gtest.h>

#include "resonator_session.h"
#include "resonators/line_resonators.h"

namespace zv {
namespace {

using test::ResonatorSession;
using test::Rows;

// A session holding the line data of a Zc ohm line of dielectric Er.
struct LineDataSession : ResonatorSession {
  LineDataSession(std::string script, double Zc, double Er) : ResonatorSession(std::move(script)) {
    const LineCharacter c = characteriseLine(Zc, Er);
    s.st.Zc = Zc;
    s.st.Er = Er;
    s.st.stripWH = s.st.stripWH0 = c.WH;
    s.st.coaxDd = c.coaxDd;
    s.st.coaxFactor = c.coaxFactor;
  }
};

TEST(CoaxResonator, WorkedExampleOfAnAirLine) {
  // 50 ohm air coax: D/d = 2.30; a 20 mm outer conductor.
  LineDataSession t("20\n1000\nn", 50, 1);
  coaxResonator(t.s, t.s.st.coaxDd, t.s.st.coaxFactor);
  EXPECT_EQ(t.rows(Panel::RightMiddle, 1, 7),
            (Rows{"     Round Coaxial Resonator:", " Out D = 20.0 mm, In d =  8.7 mm",
                  " Coax Line Qu = 762.4", " Tun. Cap. Qu = 1000.0", " Circ Qu = 432.6",
                  " Efficiency = 97.7 %", " Circ. Loss = 0.20 dB"}));
  EXPECT_EQ(t.rows(Panel::RightBottom, 1, 7),
            (Rows{"     Square Coaxial Resonator:", " Out Dim. = 20.0 mm, In d =  9.4 mm",
                  " Coax Line Qu = 914.9", " Tun. Cap. Qu = 1000.0", " Circ Qu = 477.8",
                  " Efficiency = 97.9 %", " Circ. Loss = 0.18 dB"}));
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), " Change Line Dimensions (y/N) =");
}

TEST(CoaxResonator, InnerDiameterOnRequestAndNoQOnADielectric) {
  // Outer 0: the inner diameter is asked, a 0 there again.
  LineDataSession t("0\n0\n5\nn", 50, 1.0001);
  selectPanel(t.s, Panel::RightTop);
  t.s.write(" the line rows");
  coaxResonator(t.s, t.s.st.coaxDd, t.s.st.coaxFactor);
  EXPECT_EQ(t.rows(Panel::RightMiddle, 2, 3), (Rows{" Out D = 11.5 mm, In d =  5.0 mm", ""}));
  EXPECT_EQ(t.rows(Panel::RightBottom, 2, 3), (Rows{" Out Dim. = 11.5 mm, In d =  5.4 mm", ""}));
  EXPECT_EQ(t.panelRow(Panel::RightTop, 1), " the line rows");
  EXPECT_EQ(t.keys.remaining(), 0u);  // no Qu asked
}

TEST(StripResonator, WorkedExampleOfAnAirStrip) {
  // 50 ohm air strip: W/H = 4.92, 2 mm high; one-ounce copper for t = 0.
  LineDataSession t("2\n0\n1000\nn", 50, 1);
  stripResonator(t.s, t.s.st.stripWH);
  EXPECT_EQ(t.rows(Panel::RightMiddle, 1, 4), (Rows{" Line Width = 9.8 mm", " Line Height = 2.0 mm",
                                                    " Strip Thickness = 0.036 mm", ""}));
  EXPECT_EQ(t.rows(Panel::RightBottom, 1, 6),
            (Rows{" Strip Line Qu = 270.4", " Tun.Cap. Qu = 1000.0", " Circuit Qu = 212.8",
                  " Efficiency =     95.3 %", " Circ. Loss =     0.42 dB", ""}));
}

TEST(StripResonator, DielectricStripIsWidenedForItsThickness) {
  // 50 ohm on Er 4.5, 1.6 mm board, one-ounce copper: W/H 1.880 -> 1.919.
  LineDataSession t("1.6\n0\nn", 50, 4.5);
  selectPanel(t.s, Panel::RightBottom);
  t.s.write("old");
  stripResonator(t.s, t.s.st.stripWH);
  EXPECT_EQ(t.rows(Panel::RightMiddle, 1, 3), (Rows{" Line Width = 3.1 mm", " Line Height = 1.6 mm",
                                                    " Strip Thickness = 0.0356 mm"}));
  EXPECT_EQ(t.panelRow(Panel::RightBottom, 1), "");
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(StripResonator, HeightFollowsFromAWidth) {
  // H = 0: the width is asked (0 refused), H = W / (W/H).
  LineDataSession t("0\n0\n9.83\n0\nn", 50, 4.5);
  stripResonator(t.s, t.s.st.stripWH);
  EXPECT_EQ(t.panelRow(Panel::RightMiddle, 2), " Line Height = 5.2 mm");  // 9.83 / 1.880
}

TEST(CoaxAndStrip, CircuitQuEqualToTheWorkingQIsSaid) {
  LineDataSession coax("20\n1000\nn", 50, 1);
  coax.s.st.workingQ = 1 / (1 / 1000.0 + 1 / (0.1 * 20 * coax.s.st.coaxFactor * 10));
  coaxResonator(coax.s, coax.s.st.coaxDd, coax.s.st.coaxFactor);
  EXPECT_EQ(coax.panelRow(Panel::MessageLine, 1), " Circuit Qu = Working Q: Loss Infinite!");
  EXPECT_EQ(coax.panelRow(Panel::RightMiddle, 7), " Circ. Loss =  dB");
  EXPECT_TRUE(coax.showsOnlyNumbers());

  LineDataSession strip("2\n0\n1000\nn", 50, 1);
  strip.s.st.workingQ = 1 / (1 / 1000.0 + 1 / airStripQ(2 * strip.s.st.stripWH, 2, 100e6));
  stripResonator(strip.s, strip.s.st.stripWH);
  EXPECT_EQ(strip.panelRow(Panel::MessageLine, 1), " Circuit Qu = Working Q: Loss Infinite!");
  EXPECT_TRUE(strip.showsOnlyNumbers());
}

}  // namespace
}  // namespace zv
