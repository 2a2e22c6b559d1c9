#include "screen/schematics.h"

#include <string>

namespace zv {

namespace {

// Large letters of the name: each glyph is a 5-row bitmap whose set cells
// are drawn as asterisks separated by blanks; glyphs stand two blanks apart.
constexpr std::string_view kGlyphs[8][5] = {
    {"####", "  # ", " #  ", "#   ", "####"},  // Z
    {" ## ", "#  #", "####", "#  #", "#  #"},  // A
    {"### ", "#  #", "### ", "# # ", "#  #"},  // R
    {"#  #", "#  #", "#  #", " ## ", " ## "},  // V
    {" ## ", "#  #", "#  #", "#  #", " ## "},  // O
    {"#   ", "#   ", "#   ", "#   ", "####"},  // L
    {"###", " # ", " # ", " # ", "###"},       // I
    {"#  #", "## #", "# ##", "#  #", "#  #"},  // N
};

// One row of the large title: four blanks, the glyph rows, padded to 75.
std::string titleRow(int r) {
  std::string row = "    ";
  for (int g = 0; g < 8; ++g) {
    if (g > 0) row += "  ";
    std::string_view bits = kGlyphs[g][r];
    for (std::size_t i = 0; i < bits.size(); ++i) {
      if (i > 0) row += ' ';
      row += bits[i] == '#' ? '*' : ' ';
    }
  }
  row.resize(75, ' ');
  return row;
}

void schematic(Console& con, std::string_view label, std::string_view rowT, std::string_view rowM,
               std::string_view rowB, std::string_view loadName, std::string_view devName) {
  con.writeLn();
  con.write(" ");
  con.write(loadName.substr(0, 8));
  con.write(label);
  con.writeLn(devName.substr(0, 8));
  con.writeLn(rowT);
  con.writeLn(rowM);
  con.write(rowB);
}

}  // namespace

void showTitleScreen(Console& con) {
  Screen& scr = con.screen;
  scr.gotoXY(1, 6);
  scr.textColor(14);
  for (int r = 0; r < 5; ++r) scr.writeLn(titleRow(r));
  scr.writeLn();
  scr.writeLn();
  scr.textColor(10);
  scr.writeLn("                                    V 2.1");
  scr.writeLn();
  scr.writeLn();
  scr.textColor(11);
  scr.writeLn("                    IMPEDANCE MATCHING NETWORKS PROGRAM          ");
  scr.gotoXY(1, 25);
}

void schematicA(Console& con, std::string_view l, std::string_view d) {
  schematic(con, "       (A)           ", "         -:---Cc---+---L---:- ",
            " LOAD    (C4)     Ct     (C3)   DEVICE", "         -:--------+-------:- ", l, d);
}
void schematicB(Console& con, std::string_view l, std::string_view d) {
  schematic(con, "       (B)           ", "         ----+---Cc---L---:- ",
            " LOAD       Ct          (C3)    DEVICE", "         ----+------------:- ", l, d);
}
void schematicC(Console& con, std::string_view l, std::string_view d) {
  schematic(con, "       (C)           ", "         -:---Cc---+---+---- ",
            " LOAD    (C4)      L   Ct       DEVICE", "         -:--------+---+---- ", l, d);
}
void schematicD(Console& con, std::string_view l, std::string_view d) {
  schematic(con, "       (D)           ", "         ----+----L----+---- ",
            " LOAD       C2         C1       DEVICE", "         ----+---------+---- ", l, d);
}
void schematicE(Console& con, std::string_view l, std::string_view d) {
  schematic(con, "       (E)           ", "         ----+---Cc----+---- ",
            " LOAD       Ct         L        DEVICE", "         ----+---------+---- ", l, d);
}
void schematicW1(Console& con, std::string_view l, std::string_view d) {
  schematic(con, "       (W)           ", "         -:---L2---+--L1---:- ",
            " LOAD    (C4)     C2      C1    DEVICE", "         -:--------+-------:- ", l, d);
}
void schematicW2(Console& con, std::string_view l, std::string_view d) {
  schematic(con, "       (W)           ", "         -:---L2---+--L1---:- ",
            " LOAD     C2      C1     (C3)   DEVICE", "         -:--------+-------:- ", l, d);
}

}  // namespace zv
