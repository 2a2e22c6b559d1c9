// Extreme but accepted entries: every figure on screen stays finite and
// inside its field, and a repeated pass leaves none of its old text.
#include <gtest/gtest.h>

#include "networks/program_run.h"

namespace zv {
namespace {

using test::ProgramRun;

struct FigureCase {
  const char* what;
  const char* keys;
  int row;           // screen row
  int col1, col2;    // the field's columns
  const char* text;  // what the columns show, trailing blanks trimmed
};

std::string trimmed(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

TEST(HostileFigures, StayInsideTheirFields) {
  const FigureCase cases[] = {
      // A device without transmission either way: K is the unilateral stand-in.
      {"K of S12 = S21 = 0", " 145\nL\nzs50\n0\nnnD\nsfn0.5\n-150\n0\n0\n0\n0\n0.4\n-40\n", 1, 1,
       39, " Stability Factor K = + 3.15E11"},
      // A reflection of 1e-300 is a matched load: C4 then barely matters.
      {"Xc4 of a 1e-300 reflection", " 145\nL\nsn1e-300\n80\nnnD\nzs5\n-30\nna3.8\n10\n", 9, 1, 20,
       " Xc4 = 25385674 Ohm"},
      {"Xc4 of a 1e-200 reflection", " 145\nL\nsn1e-200\n80\nnnD\nzs5\n-30\nna3.8\n10\n", 9, 1, 20,
       " Xc4 = 25385674 Ohm"},
      {"Qd of 0.1 + j120 Ohm", " 145\nL\nzs50\n0\nnnD\nzs0.1\n120\nnan0\n2000\n", 12, 1, 39,
       " Qrl =   0.0,   Qm = 22.3,   Qd =  1200"},
      {"Working Q row below Qd", " 145\nL\nzs50\n0\nnnD\nzs0.1\n120\nnan0\n2000\n", 13, 1, 39,
       "         Working Q = 2000.0"},
      // W's second coil 1e-12 mm across: every figure keeps to its 15 columns.
      {"W coil 2 efficiency",
       " 100\nload\nzs50\n0\nnndut\nzs10\n0\nnw0\nc10\n20\n1000\nn1e-12\n16\n500\n", 20, 66, 80,
       " Ef=-2.822E12 %"},
      {"W coil 2 turns",
       " 100\nload\nzs50\n0\nnndut\nzs10\n0\nnw0\nc10\n20\n1000\nn1e-12\n16\n500\n", 4, 66, 80,
       " n=1.9432334E13"},
      {"W coil 2 again: no old text",
       " 100\nload\nzs50\n0\nnndut\nzs10\n0\nnw0\nc10\n20\n1000\nn1e-12\n16\n500\ny8\n16\n500\n",
       20, 42, 80, " Effic.   Ef=99.7 %      Ef=99.5 %"},
  };
  for (const FigureCase& c : cases) {
    ProgramRun run(c.keys);
    EXPECT_EQ(trimmed(run.t.row(c.row, c.col1, c.col2)), c.text) << c.what;
    // The field's end is the panel's end: nothing spills past it.
    if (c.col2 < 80) {
      EXPECT_EQ(run.t.row(c.row, c.col2 + 1, c.col2 + 1), " ") << c.what;
    }
    for (int r = 1; r <= 25; ++r)
      EXPECT_EQ(run.t.row(r).find("(?)"), std::string::npos) << c.what << " row " << r;
  }
}

}  // namespace
}  // namespace zv
