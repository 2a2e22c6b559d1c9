// Input and output L-sections (series capacitor, shunt inductor).
#include "amplifier/l_match.h"

#include <string>
#include <vector>

#include "amplifier/message_line.h"
#include "amplifier/two_port.h"
#include "screen/format.h"
#include "screen/panels.h"

namespace zv {

namespace {

const char* faultText(LMatchFault f, bool brief) {
  switch (f) {
    case LMatchFault::NoResistance:
      return brief ? "No R" : "No Resist.";
    case LMatchFault::RpNotAboveR0:
      return brief ? "Rp<=Rl" : "Rp <= Rl";
    case LMatchFault::TooInductive:
      return brief ? "Ind." : "Too Inductive";
    default:
      return "";
  }
}

// "No L-Section: ..." in five wordings, longest first: with the reasons,
// the same under a brief heading, with brief reasons, brief sides and
// reasons, the sides only. Empty when both sections exist.
std::vector<std::string> noSectionNote(LMatchFault in, LMatchFault out) {
  if (in == LMatchFault::None && out == LMatchFault::None) return {};
  std::vector<std::string> forms;
  for (int form = 0; form < 5; ++form) {
    auto side = [&](const char* name, const char* brief, LMatchFault f) {
      std::string t = form == 3 ? brief : name;
      if (form < 4) t += std::string(" (") + faultText(f, form > 1) + ")";
      return t;
    };
    std::string text = form == 0 ? "No L-Section:" : "No L-Sect.:";
    if (in != LMatchFault::None) text += " " + side("INPUT", "INP", in);
    if (in != LMatchFault::None && out != LMatchFault::None) text += ",";
    if (out != LMatchFault::None) text += " " + side("OUTPUT", "OUT", out);
    forms.push_back(text);
  }
  return forms;
}

}  // namespace

void designLMatch(Session& s) {
  const DesignState& st = s.st;
  const LSection out = lSectionOf(st.gammaLMag, st.gammaLAng, st.Rl, st.freq.hz);
  const LSection in = lSectionOf(st.gammaSMag, st.gammaSAng, st.Rl, st.freq.hz);
  if (s.st.record.amplifier) {
    auto section = [](const LSection& sec) {
      LMatchSection r;
      r.exists = sec.fault == LMatchFault::None;
      if (!r.exists) r.fault = faultText(sec.fault, false);
      r.cSer = sec.Cser;
      r.lSh = sec.Lsh;
      r.rp = sec.Rp;
      r.bp = sec.Bp;
      return r;
    };
    s.st.record.amplifier->lMatch = LMatchRecord{st.Rl, st.freq.hz, section(in), section(out)};
  }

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
  // The line says what holds for this design: what the gain design before it
  // found (no circle, an unstable or an off-circle load), the missing
  // sections, or nothing.
  const std::vector<std::string> section = noSectionNote(in.fault, out.fault);
  const GainDesignNote design = gainDesignNote(st);
  const std::vector<std::string>& gain = design.forms;
  // Both where they fit; else the gain design's alone, since the panel
  // shows a missing section as "none" while the gain note is said nowhere
  // else.
  std::vector<std::string> note = gain.empty() ? section : std::vector<std::string>{};
  if (!gain.empty()) {
    for (const std::string& g : gain)
      for (const std::string& l : section) note.push_back(g + (g.back() == '!' ? " " : "; ") + l);
    note.insert(note.end(), gain.begin(), gain.end());
  }
  writeAmplifierNote(s, note, st.stability.K < 1 && !design.unstable);
}

}  // namespace zv
