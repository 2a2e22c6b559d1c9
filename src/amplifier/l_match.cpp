// Input and output L-sections (series capacitor, shunt inductor).
#include <string>

#include "amplifier/amplifier.h"
#include "amplifier/two_port.h"
#include "screen/format.h"
#include "screen/panels.h"

namespace zv {

namespace {

const char* faultText(LMatchFault f) {
  switch (f) {
    case LMatchFault::NoResistance:
      return "No Resist.";
    case LMatchFault::RpNotAboveR0:
      return "Rp <= Rl";
    case LMatchFault::TooInductive:
      return "Too Inductive";
    default:
      return "";
  }
}

}  // namespace

void designLMatch(Session& s) {
  const DesignState& st = s.st;
  const LSection out = lSectionOf(st.gammaLMag, st.gammaLAng, st.Rl, st.frequency);
  const LSection in = lSectionOf(st.gammaSMag, st.gammaSAng, st.Rl, st.frequency);

  selectPanel(s, Panel::RightBottom);
  s.clrScr();
  auto rows = [&](const LSection& sec, bool last) {
    if (sec.fault == LMatchFault::None) {
      s.writeLn(" Ser. Cap. = " + fitted(sec.Cser * 1e12, 6, 1, 10) + " pF");
      s.write(" Shunt Ind. = " + fitted(sec.Lsh * 1e9, 6, 1, 10) + " nH");
    } else {
      s.writeLn(" Ser. Cap. =   none");
      s.write(" Shunt Ind. =   none");
    }
    if (!last) s.writeLn();
  };
  s.writeLn(" INP/OUT L - MATCH (Cser.-Lshunt.)");
  s.writeLn("       INPUT NETWORK");
  rows(in, false);
  s.writeLn("       OUTPUT NETWORK");
  rows(out, true);

  // A port whose parallel resistance is not above Rl, or one so inductive
  // that the shunt inductor would be negative, has no section of this form.
  if (in.fault != LMatchFault::None || out.fault != LMatchFault::None) {
    std::string text = "No L-Section:";
    if (in.fault != LMatchFault::None) text += std::string(" INPUT (") + faultText(in.fault) + ")";
    if (in.fault != LMatchFault::None && out.fault != LMatchFault::None) text += ",";
    if (out.fault != LMatchFault::None)
      text += std::string(" OUTPUT (") + faultText(out.fault) + ")";
    selectPanel(s, Panel::MessageLine);
    s.clrScr();
    s.write(text);
  }
}

}  // namespace zv
