#include "screen/prompt.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace zv {
namespace {

using test::ScriptedSession;

TEST(ReadValue, RefusesSilentlyUntilTheNumberIsInRange) {
  // Out of range, trailing blank, decimal comma, empty line, then a bound.
  ScriptedSession t("100000.1\n5 \n1,5\n\n  100000\n");
  double v = -1;
  readValue(t.s, v, 0, 100000, "Working Frequency (MHz) = ");
  EXPECT_EQ(v, 100000);
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(ReadValue, ShowsOnlyThePromptAgainAfterARefusal) {
  ScriptedSession t("abc\n");
  double v = 0;
  EXPECT_THROW(readValue(t.s, v, 0, 1, "  Magnitude = "), InputExhausted);
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), "   Magnitude =");
  EXPECT_EQ(t.s.screen.cursorCol(), 2 + 14);
}

TEST(ReadValue, LowerBoundAndExponentForm) {
  ScriptedSession t("-1\n1e3\n");
  double v = 0;
  readValue(t.s, v, -1, 1, "x");
  EXPECT_EQ(v, -1);
  readValue(t.s, v, 0, 1e12, "x");
  EXPECT_EQ(v, 1000);
}

TEST(LineEditor, BackspaceEscapeControlAndExtendedKeys) {
  // "12", Backspace, "3", a cursor key (0, 72 = 'H'), a control byte, then
  // Escape wipes "13" and "7" is typed.
  std::string keys = "12\b3";
  keys += '\0';
  keys += 'H';
  keys += '\x01';
  keys +=
      "\x1b"
      "7\n";
  ScriptedSession t(keys);
  double v = 0;
  readValue(t.s, v, 0, 100, "N = ");
  EXPECT_EQ(v, 7);
}

TEST(LineEditor, KeepsAtMost126Characters) {
  ScriptedSession t(std::string(200, '1') + "\n");
  selectPanel(t.s, Panel::PromptLine);
  EXPECT_EQ(readLine(t.s).size(), 126u);
}

TEST(LineEditor, ReturnLeavesTheOneRowPromptLineBlank) {
  ScriptedSession t("abc\n");
  selectPanel(t.s, Panel::PromptLine);
  t.s.write("  Load Name Or Type: ");
  EXPECT_EQ(readName(t.s), "abc");
  EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), "");
  EXPECT_EQ(t.s.screen.cursorCol(), 2);
}

// The prompt line is 54 columns: a long answer scrolls sideways after the
// prompt, the cursor stays on the free cell after it, and the whole line is
// what is read.
TEST(LineEditor, ALongAnswerKeepsThePromptAndTheCursorInView) {
  const std::string prompt = "Touchstone File (.s2p) = ";  // 25 columns, 29 left
  const std::string path = "/home/user/measurements/2026/bfr520/bfr520_600mhz.s2p";
  ScriptedSession t(path);
  selectPanel(t.s, Panel::PromptLine);
  t.s.write(prompt);
  EXPECT_THROW(readLine(t.s), InputExhausted);
  // The prompt, then the last 28 characters typed, then the cursor.
  EXPECT_EQ(t.row(25, 2, 55), prompt + path.substr(path.size() - 28) + " ");
  EXPECT_EQ(t.s.screen.cursorCol(), 55);
  // Backspace scrolls the answer back into view, character by character.
  ScriptedSession u(path + std::string(30, '\b') + "\n");
  selectPanel(u.s, Panel::PromptLine);
  u.s.write(prompt);
  EXPECT_EQ(readLine(u.s), path.substr(0, path.size() - 30));
  ScriptedSession v(path + std::string(30, '\b'));
  selectPanel(v.s, Panel::PromptLine);
  v.s.write(prompt);
  EXPECT_THROW(readLine(v.s), InputExhausted);
  EXPECT_EQ(v.panelRow(Panel::PromptLine, 1), " " + prompt + path.substr(0, path.size() - 30));
  EXPECT_EQ(v.s.screen.cursorCol(), 2 + static_cast<int>(prompt.size() + path.size()) - 30);
  // 126 characters typed are 126 read, however few are in view.
  ScriptedSession w(std::string(126, '7') + "\n");
  selectPanel(w.s, Panel::PromptLine);
  w.s.write(prompt);
  EXPECT_EQ(readLine(w.s), std::string(126, '7'));
  EXPECT_EQ(w.panelRow(Panel::PromptLine, 1), "");  // Return leaves the line blank
}

TEST(LineEditor, AtThePrintPausesTheTypedCommentStaysReadable) {
  // The printer prompt leaves two columns: it scrolls sideways with the text.
  const std::string printer = "Printer: Press[Return],Write Comments,Press[Prt-Scr]";
  ScriptedSession t("1234");
  selectPanel(t.s, Panel::PromptLine);
  t.s.write(printer);
  EXPECT_THROW(readLine(t.s), InputExhausted);
  EXPECT_EQ(t.row(25, 2, 55), printer.substr(3) + "1234 ");
  EXPECT_EQ(t.s.screen.cursorCol(), 55);
  // The comment on the 59-column message line shows its last 58 characters.
  const std::string comment =
      "Matching unit for the 3.6 MHz vertical, built 2026, tuned with the bridge";
  ScriptedSession m(comment);
  selectPanel(m.s, Panel::MessageLine);
  m.s.clrScr();
  EXPECT_THROW(readLine(m.s), InputExhausted);
  EXPECT_EQ(m.row(24, 1, 59), comment.substr(comment.size() - 58) + " ");
  EXPECT_EQ(m.s.screen.at(1, 24).bg, 0);
}

TEST(Names, ALongNameKeepsItsFirstEightAndTheRestDoesNotAnswerTheNextQuestion) {
  ScriptedSession t("ABCDEFGHIJKL\ny");
  EXPECT_EQ(readName(t.s), "ABCDEFGH");
  EXPECT_EQ(askKey(t.s, "  (y/N) = "), 'y');
}

TEST(SingleKey, KeysAreNotEchoedAndATwoCodeKeyAnswersOneQuestion) {
  // F1 (0, 59 = ';'), Up (0, 72 = 'H') and Alt-2 (0, 121 = 'y'): each is one
  // "other key" and leaves the next question to the next key pressed.
  for (char scan : {';', 'H', 'y'}) {
    std::string keys;
    keys += '\0';
    keys += scan;
    keys += 'y';
    ScriptedSession t(keys);
    EXPECT_EQ(askKey(t.s, "  Change Working Q (y/N) = "), 0) << scan;
    EXPECT_EQ(t.panelRow(Panel::PromptLine, 1), "   Change Working Q (y/N) =");
    EXPECT_EQ(askKey(t.s, "next"), 'y') << scan;
  }
}

}  // namespace
}  // namespace zv
