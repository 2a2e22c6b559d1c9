#include "screen/screen.h"

#include <gtest/gtest.h>

#include "screen/panels.h"
#include "screen/prompt.h"
#include "test_support.h"

namespace zv {
namespace {

using test::ScriptedSession;

TEST(ScreenWindow, WrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  Screen scr;
  scr.window(10, 3, 14, 4);  // 5 x 2
  scr.write("abcdefg");
  EXPECT_EQ(scr.rowText(3, 10, 14), "abcde");
  EXPECT_EQ(scr.rowText(4, 10, 14), "fg   ");
  scr.writeLn();
  scr.write("xyz");  // past the bottom row: the window scrolls up
  EXPECT_EQ(scr.rowText(3, 10, 14), "fg   ");
  EXPECT_EQ(scr.rowText(4, 10, 14), "xyz  ");
  // Nothing outside the window changed.
  EXPECT_EQ(scr.rowText(3, 1, 9), std::string(9, ' '));
  EXPECT_EQ(scr.rowText(5, 10, 14), "     ");
}

// A row exactly as wide as its window leaves the cursor pending at the right
// edge: a line end then moves one row (not two), and on the window's last
// row nothing scrolls until a further character is written.
TEST(ScreenWindow, AnExactlyFullRowDoesNotScrollTheWindow) {
  struct Case {
    const char* what;
    std::string text;
    std::string row1, row2;
    int cursorX, cursorY;
  };
  const Case cases[] = {
      {"full row alone", "abcde", "abcde", "", 5, 1},
      {"full row, line end", "abcde\n", "abcde", "", 1, 2},
      {"full row, line end, next row", "abcde\nfg", "abcde", "fg", 3, 2},
      {"two full rows", "abcde\nfghij", "abcde", "fghij", 5, 2},
      {"two full rows and a line end scroll once", "abcde\nfghij\n", "fghij", "", 1, 2},
      {"one character more wraps", "abcdef", "abcde", "f", 2, 2},
      {"wrap at the bottom scrolls", "abcde\nfghijk", "fghij", "k", 2, 2},
      {"carriage return cancels the wrap", "abcde\rX", "Xbcde", "", 2, 1},
      {"two line ends after a full row", "abcde\n\nx", "", "x", 2, 2},
  };
  for (const Case& c : cases) {
    Screen scr;
    scr.window(10, 3, 14, 4);  // 5 x 2
    scr.write(c.text);
    auto trimmed = [&](int row) {
      std::string t = scr.rowText(row, 10, 14);
      while (!t.empty() && t.back() == ' ') t.pop_back();
      return t;
    };
    EXPECT_EQ(trimmed(3), c.row1) << c.what;
    EXPECT_EQ(trimmed(4), c.row2) << c.what;
    EXPECT_EQ(scr.whereX(), c.cursorX) << c.what;
    EXPECT_EQ(scr.whereY(), c.cursorY) << c.what;
  }
}

TEST(ScreenWindow, FullRowsInSingleRowPanelsStay) {
  // A 59-character note fills MessageLine; a 19-character row fills MidBlock.
  ScriptedSession t;
  const std::string note(59, 'n');
  selectPanel(t.s, Panel::MessageLine);
  t.s.write(note);
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), note);
  selectPanel(t.s, Panel::MidBlock);
  t.s.writeLn(" C3 = 73.5 pF");
  t.s.writeLn(" Xc3 = 21.7 Ohm");
  t.s.writeLn(" Lstray = 12.0 nH: ");
  t.s.write(" C3(com)=  54.5 pF");
  EXPECT_EQ(t.panelRow(Panel::MidBlock, 1), " C3 = 73.5 pF");
  EXPECT_EQ(t.panelRow(Panel::MidBlock, 3), " Lstray = 12.0 nH:");
  EXPECT_EQ(t.panelRow(Panel::MidBlock, 4), " C3(com)=  54.5 pF");
}

TEST(ScreenWindow, BackspaceFromThePendingEdgeErasesTheLastColumn) {
  Screen scr;
  scr.window(10, 3, 14, 4);
  scr.write("abcde");
  scr.backspace();
  EXPECT_EQ(scr.rowText(3, 10, 14), "abcd ");
  scr.write("EF");  // E into the freed column, F wraps
  EXPECT_EQ(scr.rowText(3, 10, 14), "abcdE");
  EXPECT_EQ(scr.rowText(4, 10, 14), "F    ");
  scr.backspace();
  scr.backspace();  // back across the wrap
  EXPECT_EQ(scr.rowText(3, 10, 14), "abcd ");
  EXPECT_EQ(scr.whereY(), 1);
}

TEST(ScreenWindow, LineEndInASingleRowWindowBlanksIt) {
  ScriptedSession t;
  selectPanel(t.s, Panel::MessageLine);
  t.s.write("Not Possible!");
  t.s.writeLn();
  EXPECT_EQ(t.panelRow(Panel::MessageLine, 1), "");
}

TEST(ScreenWindow, FifthLineInHeadPanelScrollsTheFirstOut) {
  ScriptedSession t;
  selectPanel(t.s, Panel::HeadPanel);
  t.s.write("one\ntwo\nthree\nfour\nfive");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 1), "two");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 4), "five");
}

TEST(Panels, SelectingAPanelThatDoesNotClearKeepsItsText) {
  ScriptedSession t;
  selectPanel(t.s, Panel::MidBlock);
  t.s.write("kept");
  selectPanel(t.s, Panel::Panel12);
  selectPanel(t.s, Panel::MidBlock);
  EXPECT_EQ(t.s.screen.cursorCol(), 21);
  EXPECT_EQ(t.s.screen.cursorRow(), 8);
  EXPECT_EQ(t.panelRow(Panel::MidBlock, 1), "kept");
  EXPECT_EQ(t.s.screen.at(21, 8).fg, 10);
  EXPECT_EQ(t.s.screen.at(21, 8).bg, 1);
}

TEST(Panels, EveryPanelHasItsRectangleAndColours) {
  struct Expect {
    Panel p;
    int x1, y1, x2, y2, bg, fg;
  };
  const Expect cases[] = {
      {Panel::TitleLine, 1, 1, 39, 1, 1, 11},     {Panel::HeadPanel, 1, 2, 39, 5, 1, 15},
      {Panel::ImpedanceLine, 1, 6, 39, 6, 1, 14}, {Panel::SchematicPanel, 42, 1, 80, 23, 5, 15},
      {Panel::ClockField, 60, 24, 80, 24, 0, 3},  {Panel::SignatureField, 56, 25, 80, 25, 7, 1},
  };
  for (const auto& e : cases) {
    ScriptedSession t;
    selectPanel(t.s, e.p);  // these clear themselves
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        const bool inside = c >= e.x1 && c <= e.x2 && r >= e.y1 && r <= e.y2;
        ASSERT_EQ(t.s.screen.at(c, r).bg, inside ? e.bg : 0) << c << "," << r;
      }
    EXPECT_EQ(t.s.screen.textColorNow(), e.fg);
  }
}

TEST(Panels, PromptLineClearsFromColumnOneAndWritesFromColumnTwo) {
  ScriptedSession t;
  selectPanel(t.s, Panel::PromptLine);
  t.s.write("x");
  EXPECT_EQ(t.s.screen.at(1, 25).ch, ' ');
  EXPECT_EQ(t.s.screen.at(1, 25).bg, 7);
  EXPECT_EQ(t.s.screen.at(55, 25).bg, 7);
  EXPECT_EQ(t.s.screen.at(56, 25).bg, 0);
  EXPECT_EQ(t.s.screen.at(2, 25).ch, 'x');
  EXPECT_EQ(t.s.screen.at(2, 25).fg, 4);
}

TEST(Clock, PadsEveryFieldButTheYear) {
  ScriptedSession t;
  t.s.now = [] { return DateTime{987, 3, 5, 0, 8, 9}; };
  showClock(t.s);
  EXPECT_EQ(t.panelRow(Panel::ClockField, 1), "05.03.987/00:08:09");
  t.s.now = [] { return DateTime{2026, 12, 22, 23, 59, 58}; };
  showClock(t.s);
  EXPECT_EQ(t.panelRow(Panel::ClockField, 1), "22.12.2026/23:59:58");
  showSignature(t.s);
  EXPECT_EQ(t.panelRow(Panel::SignatureField, 1), "*ZARVOLIN*");
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(twoDigits(123), "123");
}

TEST(Cp437, DegreeSignAndBoxCharactersShowAsUnicode) {
  EXPECT_EQ(cp437ToUtf8("\xF8"), "\u00B0");
  EXPECT_EQ(cp437ToUtf8("\xC4\xB3"), "\u2500\u2502");
  EXPECT_EQ(unicodeToCp437(0x00B0), 0xF8);
  EXPECT_EQ(unicodeToCp437(0x20AC), 0);  // the euro sign has no code
  for (int c = 128; c < 256; ++c)
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(c))), c);
}

}  // namespace
}  // namespace zv
