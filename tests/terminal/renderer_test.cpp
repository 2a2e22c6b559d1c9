#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "emulator.h"
#include "screen/panels.h"
#include "session_frames.h"

namespace zv {
namespace {

using test::Emulator;

constexpr ColourMode kModes[] = {ColourMode::Ansi16, ColourMode::TrueColour};
const char* modeName(ColourMode m) { return m == ColourMode::Ansi16 ? "16 colours" : "24-bit"; }

Screen sampleScreen() {
  Screen s;
  selectPanel(s, Panel::SchematicPanel);
  s.write("MATCHING \xF8 \xC4\xB3");
  selectPanel(s, Panel::PromptLine);
  s.write("Working Frequency (MHz) = ");
  selectPanel(s, Panel::SignatureField);
  s.write("*ZARVOLIN*");
  s.window(1, 1, 80, 25);
  s.gotoXY(80, 25);
  s.textColor(14);
  s.write("Z");  // the bottom-right cell
  return s;
}

// Every update of every whole session, decoded by a terminal emulator, shows
// the screen model cell for cell with the cursor where typing appears.
TEST(Renderer, EveryUpdateOfEverySessionShowsTheModelOnAnEmulator) {
  for (const std::string& name : test::sessionNames()) {
    const std::vector<test::Frame> frames = test::sessionFrames(name);
    ASSERT_GT(frames.size(), 3u) << name;
    for (ColourMode mode : kModes) {
      Emulator em;
      TerminalState st;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const test::Frame& f = frames[i];
        em.feed(renderFrame(st, f.screen, f.cursorCol, f.cursorRow, mode));
        ASSERT_EQ(em.differenceFrom(f.screen), "")
            << name << " frame " << i << ", " << modeName(mode);
        ASSERT_EQ(em.cursor(), std::make_pair(f.cursorCol, f.cursorRow)) << name << " frame " << i;
      }
    }
  }
}

// Random edits of the kinds the dialogues make (cleared windows in any
// background, coloured text, single cells, blanks whose text colour alone
// changes) and jumps between unrelated screens of the sessions.
TEST(Renderer, RandomChangesAndScreenJumpsShowTheModelOnAnEmulator) {
  const std::vector<test::Frame> pool = test::sessionFrames("amplifier_stable");
  std::mt19937 rng(16);
  auto pick = [&rng](int n) { return 1 + static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (ColourMode mode : kModes) {
    Emulator em;
    TerminalState st;
    Screen s = sampleScreen();
    for (int round = 0; round < 400; ++round) {
      switch (rng() % 6) {
        case 0: {  // a window cleared in some background
          const int x1 = pick(80), y1 = pick(25);
          s.window(x1, y1, x1 + static_cast<int>(rng() % static_cast<unsigned>(81 - x1)),
                   y1 + static_cast<int>(rng() % static_cast<unsigned>(26 - y1)));
          s.textBackground(static_cast<int>(rng() % 8));
          s.clrScr();
          break;
        }
        case 1: {  // text in some colours, wrapping within its window
          s.window(1, 1, 80, 25);
          s.gotoXY(pick(80), pick(25));
          s.textColor(static_cast<int>(rng() % 16));
          s.textBackground(static_cast<int>(rng() % 8));
          std::string t;
          for (int k = pick(30); k > 0; --k)
            t += static_cast<char>(rng() % 3 ? 32 + rng() % 224 : ' ');
          s.write(t);
          break;
        }
        case 2:  // scattered cells, blanks among them with another text colour
          for (int k = 0; k < 20; ++k) {
            Cell& c = s.at(pick(80), pick(25));
            c.ch = static_cast<std::uint8_t>(rng() % 2 ? ' ' : 32 + rng() % 224);
            c.fg = static_cast<std::uint8_t>(rng() % 16);
            if (rng() % 2) c.bg = static_cast<std::uint8_t>(rng() % 8);
          }
          break;
        case 3:  // another screen altogether
          s = pool[rng() % pool.size()].screen;
          break;
        case 4:  // nothing changes but the cursor
          break;
        default:  // the terminal forgets everything, as after a resize, maybe to a larger window
          st.valid = false;
          st.wide = rng() % 2 == 0;
          break;
      }
      const int cc = pick(80), cr = pick(25);
      em.feed(renderFrame(st, s, cc, cr, mode));
      ASSERT_EQ(em.differenceFrom(s), "") << "round " << round << ", " << modeName(mode);
      ASSERT_EQ(em.cursor(), std::make_pair(cc, cr)) << "round " << round;
    }
  }
}

// What the emulator shows wrong against the model: a cell, the cursor, or
// (in a 90 x 30 window) a margin cell no longer in the terminal's own colour.
std::string wrongOnScreen(const Emulator& em, const Screen& s, int cursorCol, int cursorRow,
                          bool wide) {
  std::string wrong = em.differenceFrom(s);
  if (!wrong.empty()) return wrong;
  if (em.cursor() != std::make_pair(cursorCol, cursorRow)) return "cursor";
  for (int r = 1; wide && r <= 30; ++r)
    for (int c = r <= Screen::kRows ? Screen::kCols + 1 : 1; c <= 90; ++c)
      if (em.at(c, r).bg != -1) return "margin " + std::to_string(c) + "," + std::to_string(r);
  return "";
}

// Rows whose text slides a few columns either way (a scrolling input field,
// a value that gains or loses a digit), with other text beside it that
// stays, in a window of the screen's size and in a larger one whose margin
// must keep the terminal's own colours.
TEST(Renderer, RowsSlidingSidewaysShowTheModelAndLeaveTheMarginAlone) {
  std::mt19937 rng(1616);
  for (ColourMode mode : kModes)
    for (const bool wide : {false, true}) {
      Emulator em(wide ? 90 : Screen::kCols, wide ? 30 : Screen::kRows);
      TerminalState st;
      st.wide = wide;
      Screen s = sampleScreen();
      for (int round = 0; round < 300; ++round) {
        const int row = 1 + static_cast<int>(rng() % 25);
        const int slide = static_cast<int>(rng() % 9) - 4;  // -4..4 columns
        const int from = 1 + static_cast<int>(rng() % 40);
        const int to = from + 8 + static_cast<int>(rng() % static_cast<unsigned>(72 - from));
        if (round % 3 == 0) {  // fresh text to slide, some of it in another colour
          s.window(1, 1, 80, 25);
          s.gotoXY(1, row);
          s.textColor(static_cast<int>(rng() % 16));
          s.textBackground(static_cast<int>(rng() % 8));
          std::string t;
          for (int k = 0; k < 80; ++k) t += static_cast<char>(rng() % 4 ? 33 + rng() % 90 : ' ');
          s.write(t.substr(0, 79));
        }
        const Screen before = s;
        for (int x = from; x <= to; ++x) {
          const int src = x + slide;
          if (src >= 1 && src <= Screen::kCols) s.at(x, row) = before.at(src, row);
        }
        if (rng() % 2) s.at(to, row).ch = static_cast<std::uint8_t>('0' + rng() % 10);
        const int cc = 1 + static_cast<int>(rng() % 80), cr = 1 + static_cast<int>(rng() % 25);
        em.feed(renderFrame(st, s, cc, cr, mode));
        ASSERT_EQ(wrongOnScreen(em, s, cc, cr, wide), "")
            << "round " << round << ", " << modeName(mode) << (wide ? ", wide" : "");
      }
    }
}

// Panels of short labels in columns, recoloured as a whole (an overview of
// circuits drawn over another screen): painted piece by piece in the
// cheapest order, up and down between labels under one another, and still
// showing the model, in a window of the screen's size and in a larger one
// whose margin must keep the terminal's own colours.
TEST(Renderer, LabelPanelsPaintedOutOfReadingOrderShowTheModel) {
  std::mt19937 rng(4242);
  auto pick = [&rng](int n) { return 1 + static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (ColourMode mode : kModes)
    for (const bool wide : {false, true}) {
      Emulator em(wide ? 90 : Screen::kCols, wide ? 30 : Screen::kRows);
      TerminalState st;
      st.wide = wide;
      Screen s = sampleScreen();
      bool wentUp = false;
      for (int round = 0; round < 80; ++round) {
        const int x1 = pick(50), y1 = pick(6);
        const int x2 = round % 2 ? 80 : x1 + 20 + pick(80 - x1 - 20 + 1) - 1;
        const int y2 = y1 + 8 + pick(25 - y1 - 8 + 1) - 1;
        s.window(x1, y1, x2, y2);
        s.textBackground(static_cast<int>(rng() % 8));
        s.clrScr();
        // A few columns of labels, most in one colour.
        const int columns = pick(4), width = x2 - x1 + 1, height = y2 - y1 + 1;
        const int fg = static_cast<int>(rng() % 16);
        for (int k = 0; k < columns; ++k) {
          const int col = pick(std::max(1, width - 8));
          for (int row = pick(3); row <= height; row += pick(3)) {
            s.gotoXY(col + static_cast<int>(rng() % 3), row);
            s.textColor(rng() % 5 ? fg : static_cast<int>(rng() % 16));
            std::string label;
            for (int n = pick(8); n > 0; --n)
              label += static_cast<char>(rng() % 6 ? 'A' + rng() % 26 : ' ');
            s.write(label);
          }
        }
        s.window(1, 1, 80, 25);
        const int cc = pick(80), cr = pick(25);
        const std::string bytes = renderFrame(st, s, cc, cr, mode);
        wentUp = wentUp || bytes.find("\x1bM") != std::string::npos;
        em.feed(bytes);
        ASSERT_EQ(wrongOnScreen(em, s, cc, cr, wide), "")
            << "round " << round << ", " << modeName(mode) << (wide ? ", wide" : "");
      }
      // The panels were crossed upwards too (a reverse index), not only in
      // reading order.
      EXPECT_TRUE(wentUp) << modeName(mode) << (wide ? ", wide" : "");
    }
}

// A field scrolling under the typing moves its text in place: far fewer
// bytes than writing the field again.
TEST(Renderer, AFieldScrollingUnderTheTypingIsSlidNotRewritten) {
  for (ColourMode mode : kModes) {
    Emulator em;
    TerminalState st;
    Screen s = sampleScreen();
    selectPanel(s, Panel::PromptLine);
    s.write("Current - A B C D E F G-F1 E1 D1 C1 B1 A1 = 2.4 2.2 1");
    em.feed(renderFrame(st, s, s.cursorCol(), s.cursorRow(), mode));
    Screen slid = s;
    for (int x = 2; x < 54; ++x) slid.at(x, 25) = s.at(x + 1, 25);
    slid.at(54, 25).ch = '.';
    const std::string bytes = renderFrame(st, slid, 55, 25, mode);
    em.feed(bytes);
    EXPECT_EQ(em.differenceFrom(slid), "") << modeName(mode);
    EXPECT_LT(bytes.size(), 30u) << modeName(mode);
  }
}

// What the byte savings rest on, as behaviour a user notices on a slow
// line: typing echoes only the character, an unchanged frame costs nothing.
TEST(Renderer, TypingAtTheCursorSendsTheCharacterAlone) {
  for (ColourMode mode : kModes) {
    TerminalState st;
    Screen s = sampleScreen();
    selectPanel(s, Panel::PromptLine);
    s.write("Working Frequency (MHz) = ");
    renderFrame(st, s, s.cursorCol(), s.cursorRow(), mode);
    // The prompt's frame left the colours typing is drawn in, so even the
    // first character goes out alone.
    for (const char* typed : {"1", "4", "5"}) {
      s.write(typed);
      EXPECT_EQ(renderFrame(st, s, s.cursorCol(), s.cursorRow(), mode), typed) << modeName(mode);
    }
    // Backspace: back, blank, back, with the cursor never hidden.
    s.backspace();
    EXPECT_EQ(renderFrame(st, s, s.cursorCol(), s.cursorRow(), mode), "\b \b") << modeName(mode);
  }
}

// A prompt put up in the row the cursor ends in is drawn without hiding the
// cursor (it only runs along that row): the twelve bytes of hiding and
// showing it would be a quarter of such a frame. Drawing elsewhere first
// still hides it.
TEST(Renderer, APromptInTheCursorsRowIsDrawnWithoutHidingTheCursor) {
  for (ColourMode mode : kModes) {
    Emulator em;
    TerminalState st;
    Screen s = sampleScreen();
    selectPanel(s, Panel::PromptLine);
    s.write("Working Frequency (MHz) = 145");
    em.feed(renderFrame(st, s, s.cursorCol(), s.cursorRow(), mode));
    selectPanel(s, Panel::PromptLine);
    s.write("Load Name Or Type: ");
    std::string bytes = renderFrame(st, s, s.cursorCol(), s.cursorRow(), mode);
    em.feed(bytes);
    EXPECT_EQ(em.differenceFrom(s), "") << modeName(mode);
    EXPECT_EQ(em.cursor(), std::make_pair(s.cursorCol(), s.cursorRow())) << modeName(mode);
    EXPECT_EQ(bytes.find("\x1b[?25l"), std::string::npos) << modeName(mode);
    selectPanel(s, Panel::MessageLine);
    s.write("Out of range");
    selectPanel(s, Panel::PromptLine);
    s.write("Load Name Or Type: ");
    bytes = renderFrame(st, s, s.cursorCol(), s.cursorRow(), mode);
    em.feed(bytes);
    EXPECT_EQ(em.differenceFrom(s), "") << modeName(mode);
    EXPECT_NE(bytes.find("\x1b[?25l"), std::string::npos) << modeName(mode);
  }
}

TEST(Renderer, CursorMoveLengthIsTheLengthOfTheMove) {
  // The painter weighs moves by the length alone; it must be the length of
  // the sequence it then sends, from every position (known or not) to every
  // cell, across the boundaries of one, two and three digits.
  const int from[] = {-1, 0, 1, 2, 3, 8, 9, 10, 11, 12, 24, 25, 40, 79, 80};
  for (const int fr : from)
    for (const int fc : from)
      for (int r = 1; r <= Screen::kRows; ++r)
        for (int c = 1; c <= Screen::kCols; ++c)
          ASSERT_EQ(cursorMoveLength(fc, fr, c, r), cursorMove(fc, fr, c, r).size())
              << fc << "," << fr << " -> " << c << "," << r;
  EXPECT_EQ(cursorMoveLength(5, 5, 120, 130), cursorMove(5, 5, 120, 130).size());
  EXPECT_EQ(cursorMoveLength(300, 200, 1, 1), cursorMove(300, 200, 1, 1).size());
}

TEST(Renderer, AnUnchangedFrameSendsNothing) {
  TerminalState st;
  Screen a = sampleScreen();
  renderFrame(st, a, 28, 25, ColourMode::Ansi16);
  EXPECT_EQ(renderFrame(st, a, 28, 25, ColourMode::Ansi16), "");
}

TEST(Renderer, ColourNumbersMapToTheTerminalsCodes) {
  EXPECT_EQ(sgrFor(1, 0, ColourMode::Ansi16), "34;40");   // blue
  EXPECT_EQ(sgrFor(4, 1, ColourMode::Ansi16), "31;44");   // red on blue
  EXPECT_EQ(sgrFor(6, 3, ColourMode::Ansi16), "33;46");   // brown on cyan
  EXPECT_EQ(sgrFor(14, 7, ColourMode::Ansi16), "93;47");  // yellow: bright code, not bold
  EXPECT_EQ(sgrFor(6, 0, ColourMode::TrueColour), "38;2;170;85;0;48;2;0;0;0");
}

}  // namespace
}  // namespace zv
