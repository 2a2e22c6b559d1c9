#include "screen/schematics.h"

#include <gtest/gtest.h>

#include <cstring>

#include "test_support.h"

namespace zv {
namespace {

using test::ScriptedSession;

TEST(Schematics, InHeadPanelTheNameRowAndThreeDrawingRowsShow) {
  ScriptedSession t;
  selectPanel(t.s, Panel::HeadPanel);
  schematicA(t.s, "50 OHM  ", "BFR96");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 1), " 50 OHM         (A)           BFR96");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 2), "         -:---Cc---+---L---:-");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 3), " LOAD    (C4)     Ct     (C3)   DEVICE");
  EXPECT_EQ(t.panelRow(Panel::HeadPanel, 4), "         -:--------+-------:-");
  // The drawing ends without a line end.
  EXPECT_EQ(t.s.screen.cursorRow(), 5);
  EXPECT_EQ(t.s.screen.cursorCol(), 31);
}

TEST(Schematics, EachDrawingHasItsExactRows) {
  using Fn = void (*)(Console&, std::string_view, std::string_view);
  struct Case {
    Fn fn;
    const char *label, *t, *m, *b;
  };
  const Case cases[] = {
      {schematicB, "(B)", "         ----+---Cc---L---:- ", " LOAD       Ct          (C3)    DEVICE",
       "         ----+------------:- "},
      {schematicC, "(C)", "         -:---Cc---+---+---- ", " LOAD    (C4)      L   Ct       DEVICE",
       "         -:--------+---+---- "},
      {schematicD, "(D)", "         ----+----L----+---- ", " LOAD       C2         C1       DEVICE",
       "         ----+---------+---- "},
      {schematicE, "(E)", "         ----+---Cc----+---- ", " LOAD       Ct         L        DEVICE",
       "         ----+---------+---- "},
      {schematicW1, "(W)", "         -:---L2---+--L1---:- ",
       " LOAD    (C4)     C2      C1    DEVICE", "         -:--------+-------:- "},
      {schematicW2, "(W)", "         -:---L2---+--L1---:- ",
       " LOAD     C2      C1     (C3)   DEVICE", "         -:--------+-------:- "},
  };
  for (const auto& c : cases) {
    ScriptedSession t;
    t.s.screen.window(1, 1, 80, 6);
    c.fn(t.s, "", "");
    // With empty names the name row is one blank and the 21-character label.
    EXPECT_EQ(t.row(2, 1, 22), std::string(" ") + "       " + c.label + "           ");
    EXPECT_EQ(t.row(3, 1, static_cast<int>(std::strlen(c.t))), c.t);
    EXPECT_EQ(t.row(4, 1, 38), c.m);
    EXPECT_EQ(t.row(5, 1, static_cast<int>(std::strlen(c.b))), c.b);
  }
}

TEST(Schematics, NamesAreCutToEightCharacters) {
  ScriptedSession t;
  t.s.screen.window(1, 1, 80, 6);
  schematicD(t.s, "LOADNAME", "DEVICENAMELONG");
  EXPECT_EQ(t.row(2), " LOADNAME       (D)           DEVICENA" + std::string(42, ' '));
}

TEST(TitleScreen, LargeLettersVersionAndTitleInTheirColours) {
  ScriptedSession t;
  t.s.screen.textBackground(0);
  t.s.screen.clrScr();
  showTitleScreen(t.s);
  for (int r = 6; r <= 10; ++r) {
    const std::string row = t.row(r);
    EXPECT_EQ(row.substr(0, 4), "    ");
    EXPECT_NE(row.find('*'), std::string::npos);
    EXPECT_EQ(row.find_last_not_of(' ') < 75, true);
    for (char c : row) EXPECT_TRUE(c == ' ' || c == '*');
    EXPECT_EQ(t.s.screen.at(5, r).fg, 14);
  }
  EXPECT_EQ(t.row(13, 1, 41), "                                    V 2.1");
  EXPECT_EQ(t.s.screen.at(37, 13).fg, 10);
  EXPECT_EQ(t.row(16, 1, 55), "                    IMPEDANCE MATCHING NETWORKS PROGRAM");
  EXPECT_EQ(t.s.screen.at(21, 16).fg, 11);
  EXPECT_EQ(t.s.screen.cursorRow(), 25);
  EXPECT_EQ(t.s.screen.cursorCol(), 1);
}

}  // namespace
}  // namespace zv
