// The choice of how the network's inductance is built, and the order in
// which the realisations run.
#include "resonators/realisation_menus.h"

#include "resonators/air_coil.h"
#include "resonators/coax_strip.h"
#include "resonators/helical_resonator.h"
#include "resonators/line_resonators.h"
#include "screen/prompt.h"

namespace zv {

namespace {

char realisationChoice(Session& s, std::string_view prompt) {
  const int k = askKey(s, prompt);
  return (k == 'c' || k == 'h' || k == 'l') ? static_cast<char>(k) : 'q';
}

// The line-kind loop: coaxial or strip line, and again while the user wants
// other dimensions. Zc and Er stay as entered.
void lineKindLoop(Session& s) {
  DesignState& st = s.st;
  // Each line form replaces the one before on top of the line's own figures.
  const std::optional<RealisationRecord> lineNote = st.realisation;
  for (;;) {
    st.realisation = lineNote;
    if (askKey(s, "Coax or Strip Line Resonator (c/S) = ") == 'c')
      coaxResonator(s, st.coaxDd, st.coaxFactor);
    else
      stripResonator(s, st.stripWH);
    if (askKey(s, "Change Line or Dimensions (y/N) = ") != 'y') return;
  }
}

// The menu of networks A, B (wideband false) and W (true).
void menu(Session& s, bool wideband) {
  DesignState& st = s.st;
  for (;;) {
    st.realisationKey = realisationChoice(s, "Coil, Helix, Line or Quit (c/h/l/Q) = ");
    // A new choice replaces the last one's figures; quitting leaves them on
    // screen, and so in the record.
    if (st.realisationKey != 'q') st.realisation = {};
    switch (st.realisationKey) {
      case 'l':
        enterLine(s);
        if (wideband)
          lineResonatorW(s);
        else
          lineResonatorAB(s);
        lineKindLoop(s);
        break;
      case 'c':
        if (wideband) {
          airCoil(s, st.L1, st.devRp, st.Rl);
          airCoil2(s, st.L2, st.devRp, st.Rl);
        } else {
          airCoil(s, st.L, st.devRp, st.Rl);
        }
        break;
      case 'h':
        if (wideband) {
          helicalResonatorOf(s, st.L1, st.devRp, st.Rl, 1);
          helicalResonatorOf(s, st.L2, st.devRp, st.Rl, 2);
        } else {
          helicalResonator(s, st.L, st.devRp, st.Rl);
        }
        break;
      default:
        break;
    }
    if (askKey(s, "Change Coil-Helix-Line Choice (y/N) = ") != 'y') return;
  }
}

}  // namespace

void realisationMenu(Session& s) { menu(s, false); }
void realisationMenuW(Session& s) { menu(s, true); }
void lineKindMenu(Session& s) { lineKindLoop(s); }

}  // namespace zv
