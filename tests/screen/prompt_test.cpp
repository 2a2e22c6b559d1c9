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
  keys += "\x1b" "7\n";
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
