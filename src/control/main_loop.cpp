#include "control/main_loop.h"

#include <cmath>
#include <complex>

#include "amplifier/conjugate_match.h"
#include "amplifier/gain_circles.h"
#include "amplifier/l_match.h"
#include "amplifier/shunt_resistor.h"
#include "amplifier/stability_circles.h"
#include "calculators/heatsink.h"
#include "calculators/resonant_choke.h"
#include "calculators/wilkinson_hybrid.h"
#include "control/data_tables.h"
#include "entry/frequency_load.h"
#include "entry/impedance.h"
#include "entry/s_parameters.h"
#include "entry/touchstone.h"
#include "networks/road_screen.h"
#include "resonators/air_coil.h"
#include "resonators/helical_resonator.h"
#include "resonators/line_resonators.h"
#include "resonators/realisation_menus.h"
#include "screen/format.h"
#include "screen/panels.h"
#include "screen/prompt.h"
#include "screen/schematics.h"
#include "tube/tube_stage.h"

namespace zv {

namespace {

void startUp(Session& s, const std::vector<std::string>& dataDirs) {
  s.screen.window(1, 1, Screen::kCols, Screen::kRows);
  s.screen.textBackground(0);
  s.screen.clrScr();
  showTitleScreen(s);
  readDataTables(dataDirs, s.st.tableQ, s.st.tableH);
  (void)readAnswerKey(s);
  s.screen.window(1, 1, Screen::kCols, Screen::kRows);
  s.screen.textBackground(0);
  s.screen.clrScr();
  selectPanel(s, Panel::SchematicPanel);
  s.st.devName.clear();
  s.st.loadName.clear();
  s.screen.textBackground(4);
  s.clrScr();
  s.textColor(10);
  s.writeLn("        MATCHING NETWORK TYPES:");
  s.textColor(15);
  schematicA(s, "", "");
  s.textColor(14);
  schematicB(s, "", "");
  s.textColor(15);
  schematicC(s, "", "");
  s.textColor(14);
  schematicD(s, "", "");
  s.textColor(15);
  schematicE(s, "", "");
  showClock(s);
  showSignature(s);
  selectPanel(s, Panel::PromptLine);
}

// Returns normally when the branch is left; a quit key ends the program.
// `fromFile`: the S-parameters come from a Touchstone file instead of the
// keyboard.
void amplifierBranch(Session& s, bool fromFile) {
  DesignState& st = s.st;
  auto stableMenu = [&](std::string_view prompt) {
    int k = askKey(s, prompt);
    const char menuKey = (k == 'g' || k == 'm' || k == 'c') ? static_cast<char>(k) : 'q';
    switch (menuKey) {
      case 'g':
        designForGain(s);
        designLMatch(s);
        break;
      case 'm':
        designLMatch(s);
        break;
      case 'c':
        break;
      default:
        throw ProgramEnd{0};
    }
  };
  if (fromFile)
    enterTouchstoneFile(s);
  else
    enterSParameters(s);
  computeStability(s);
  if (st.stability.K >= 1) {
    designConjugateMatch(s);
    stableMenu("Gain,L-Match,Compl.netw.,Quit(g/m/c/Q)=");
    return;
  }
  showStabilityCircles(s);
  for (;;) {
    int k = askKey(s, "Gain Circ.,Shunt Res.or Quit (g/r/Q) = ");
    const char menuKey = (k == 'g' || k == 'r') ? static_cast<char>(k) : 'q';
    if (menuKey == 'g') {
      designForGain(s);
      designLMatch(s);
    } else if (menuKey == 'r') {
      applyShuntResistor(s);
      computeStability(s);
      if (st.stability.K >= 1) {
        designConjugateMatch(s);
        stableMenu("Gain,L-Match,Compl.,Quit(g/m/c/Q)=");
      } else {
        showStabilityCircles(s);
      }
    } else {
      throw ProgramEnd{0};
    }
    const int again = askKey(s, "New Res.or Gain Value ? (y/N) = ");
    if (again != 'y' && !(st.stability.K < 1)) return;
  }
}

void deviceEntry(Session& s) {
  DesignState& st = s.st;
  for (;;) {
    // A new device: the amplifier figures on screen give way to it.
    st.record.amplifier.reset();
    selectPanel(s, Panel::PromptLine);
    s.write("  Device Name or Type: ");
    st.devName = readName(s, 8);
    int k = askKey(s, "  Input Data in Z or S Format (Z/s) = ");
    // 't': the device's one reflection coefficient from a one-port file.
    const bool onePortFile = k == 't';
    const bool zForm = !(k == 's' || onePortFile);
    st.devParallelEntry = false;
    std::complex<double> typed;
    // The amplifier designer's device is computed, not typed.
    bool computed = false;
    if (zForm) {
      k = askKey(s, "  Series or Parallel Form (S/p) = ");
      st.devParallelEntry = k == 'p';
      if (!st.devParallelEntry) {
        enterSeriesForm(s, st.devRs, st.devXs, &typed);
      } else {
        enterParallelForm(s, st.devRp, st.devXp, &typed);
        parallelToSeries(st.devRp, st.devXp, st.devRs, st.devXs);
      }
    } else if (onePortFile) {
      std::vector<MeasuredLoadPoint> measured;
      std::string file;
      if (!enterOnePortFile(s, st.devRs, st.devXs, measured, file, &typed))
        enterReflection(s, st.devRs, st.devXs, &typed);
    } else {
      k = askKey(s, "  All Four or One S Parameter (F/o) = ");
      if (k == 'o') {
        enterReflection(s, st.devRs, st.devXs, &typed);
      } else {
        computed = true;
        amplifierBranch(s, k == 't');
      }
    }
    st.devTyped.reset();
    if (!computed) st.devTyped = TypedPort{{st.devRs, st.devXs}, typed};
    seriesToParallel(st.devRs, st.devXs, st.devRp, st.devXp);
    if (askKey(s, "Do You Want Change Device Impedance (y/N) = ") != 'y') break;
  }
  deviceAccepted(s);
}

void oneShotRealisation(Session& s, void (*lineRoutine)(Session&)) {
  DesignState& st = s.st;
  int k = askKey(s, "  Coil, Helix, Line or Quit (c/h/l/Q) = ");
  st.realisationKey = (k == 'c' || k == 'h' || k == 'l') ? static_cast<char>(k) : 'q';
  // A new realisation replaces the last one's figures; quitting leaves them.
  if (st.realisationKey != 'q') st.realisation = {};
  switch (st.realisationKey) {
    case 'l':
      enterLine(s);
      lineRoutine(s);
      lineKindMenu(s);
      break;
    case 'c':
      airCoil(s, st.L, st.devRp, st.Rl);
      break;
    case 'h':
      helicalResonator(s, st.L, st.devRp, st.Rl);
      break;
    default:
      break;
  }
}

void overviewAndChoice(Session& s) {
  DesignState& st = s.st;
  newDesign(st);
  selectPanel(s, Panel::SchematicPanel);
  if (st.Rl > st.devRp) {
    schematicA(s, st.loadName, st.devName);
    s.writeLn();
    schematicB(s, st.loadName, st.devName);
    s.writeLn();
    schematicW2(s, st.loadName, st.devName);
  } else {
    schematicC(s, st.loadName, st.devName);
    s.writeLn();
    schematicD(s, st.loadName, st.devName);
    s.writeLn();
    schematicE(s, st.loadName, st.devName);
    s.writeLn();
    schematicW1(s, st.loadName, st.devName);
  }
  selectPanel(s, Panel::PromptLine);
  auto ask = [&](std::string_view prompt) {
    // The prompt is written again after the text already there; when it no
    // longer fits on the one-row line, the line starts afresh instead of
    // scrolling half a prompt out of view.
    if (s.screen.whereX() - 1 + static_cast<int>(prompt.size()) > 54)
      selectPanel(s, Panel::PromptLine);
    s.write(prompt);
  };
  for (;;) {
    // With equal resistances the overview shows C to E and W's first
    // variant (the device's parallel resistance is the larger or equal).
    if (st.Rl > st.devRs)
      ask("Choose Circuit (a..b, or (w)ideband)= ");
    else
      ask("Choose Circuit (c..e, or (w)ideband)= ");
    int k = readAnswerKey(s);
    if (k == 'a' || k == 'b' || k == 'c' || k == 'd' || k == 'e' || k == 'w') {
      st.networkKey = static_cast<char>(k);
      return;
    }
  }
}

void designScreenSetUp(Session& s) {
  selectPanel(s, Panel::SchematicPanel);
  s.screen.textBackground(0);
  s.clrScr();
  for (Panel p :
       {Panel::MessageLine, Panel::Panel14, Panel::MidBlock, Panel::LeftBlock, Panel::Panel12,
        Panel::RightBottom, Panel::RightMiddle, Panel::RightTop, Panel::Panel22, Panel::Panel19}) {
    selectPanel(s, p);
    s.clrScr();
  }
  selectPanel(s, Panel::ImpedanceLine);
  s.write(impedanceLineText(s.st));
  selectPanel(s, Panel::TitleLine);
  s.write("    Working Frequency = " + fixed(s.st.freq.hz * 1e-06, 6, 3) + " MHz");
  selectPanel(s, Panel::HeadPanel);
}

// The chosen network designed on its road, then the realisation of its
// inductance.
void networkPath(Session& s) {
  designNetwork(s);
  realiseNetwork(s);
}

void sideCalculators(Session& s) {
  DesignState& st = s.st;
  if (askKey(s, " Resonant Choke Calc.or Quit (c/Q)= ") == 'c') resonantChokeCalc(s);
  if (askKey(s, " Wilkinson Hybrid Calc.or Quit (w/Q)= ") == 'w')
    wilkinsonHybridCalc(s, st.freq.omega, st.freq.wavelength);
  if (askKey(s, " Heatsink Calc. or Quit (h/Q)= ") == 'h') heatsinkCalc(s);
}

}  // namespace

void realiseNetwork(Session& s) {
  DesignState& st = s.st;
  switch (st.networkKey) {
    case 'w':
      realisationMenuW(s);
      break;
    case 'a':
      realisationMenu(s);
      if (st.realisationKey == 'l')
        st.extendKey = static_cast<char>(askKey(s, "  Extend it to 3/4 Wave Line (y/N) = "));
      break;
    case 'b':
      realisationMenu(s);
      break;
    case 'c':
      oneShotRealisation(s, lineResonatorCE);
      if (st.extendKey == 'y') throw ProgramEnd{0};
      break;
    case 'd':
      oneShotRealisation(s, lineResonatorD);
      break;
    case 'e':
      oneShotRealisation(s, lineResonatorCE);
      break;
    default:
      break;
  }
}

void enterDevice(Session& s) { deviceEntry(s); }

void loadAccepted(DesignState& st) {
  st.Rl = st.loadRs;
  st.Qrl = std::fabs(st.loadXs / st.loadRs);
}

void deviceAccepted(Session& s) {
  DesignState& st = s.st;
  st.Qd = std::fabs(st.devXs / st.devRs);
  s.saved = portsOf(st);
  st.extendKey = 'n';
}

void newDesign(DesignState& st) {
  // A new design begins: what the last one recorded no longer stands.
  st.ladder = {};
  st.realisation = {};
  st.record = {};
}

void applyThreeQuarterWave(DesignState& st) {
  st.devXs = st.netX4 == 0 ? 0.0 : -st.netX4;
  st.devRs = st.Rl;
  st.devParallelEntry = false;  // a computed impedance, series form
  seriesToParallel(st.devRs, st.devXs, st.devRp, st.devXp);
}

int runProgram(Session& s, const std::vector<std::string>& dataDirs) {
  DesignState& st = s.st;
  try {
    startUp(s, dataDirs);
    selectPanel(s, Panel::PromptLine);
    enterFrequencyAndLoad(s);
    loadAccepted(st);
    if (askKey(s, "  Tube Performance Computing (y/N) = ") == 'y') computeTubeStage(s);
    deviceEntry(s);
    for (;;) {
      if (st.extendKey == 'y') {
        applyThreeQuarterWave(st);
        selectPanel(s, Panel::PromptLine);
        s.write("Choose Netw.C to Proceed 3/4 Wave Line Calc.!");
        pause(s);
      }
      overviewAndChoice(s);
      designScreenSetUp(s);
      try {
        networkPath(s);
      } catch (const DesignImpossible&) {
        // The user has read why this network cannot be built: choose again
        // with the same frequency, load and device, as after a finished
        // design that is not quit.
        if (st.extendKey != 'y') putPorts(st, s.saved);
        continue;
      }
      sideCalculators(s);
      showClock(s);
      selectPanel(s, Panel::PromptLine);
      s.write("Printer: Press[Return],Write Comments,Press[Prt-Scr]");
      pause(s);
      s.write("*****************************************************");
      selectPanel(s, Panel::MessageLine);
      s.textColor(14);
      s.clrScr();
      s.printPause = true;
      pause(s);
      s.printPause = false;
      const int next = askKey(s, "Change Parameters of/or Network or Quit (C/q) = ");
      if (st.extendKey != 'y') putPorts(st, s.saved);
      if (next == 'q') return 0;
    }
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  }
}

}  // namespace zv
