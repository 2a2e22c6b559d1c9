// The seventeen fixed panels of the screen, the clock and the signature.
#pragma once

#include <string>
#include <string_view>

#include "screen/console.h"

namespace zv {

enum class Panel {
  TitleLine,
  HeadPanel,
  ImpedanceLine,
  LeftBlock,
  MidBlock,
  Panel12,
  Panel14,
  Panel19,
  Panel22,
  SchematicPanel,
  RightTop,
  RightMiddle,
  RightBottom,
  MessageLine,
  PromptLine,
  ClockField,
  SignatureField,
};

struct PanelSpec {
  int x1, y1, x2, y2;  // 1-based, inclusive
  int background;
  int textColor;
  bool clears;
};

const PanelSpec& panelSpec(Panel p);

// Makes the panel the current window (cursor at its top-left), sets its
// background, clears it if the panel clears itself, and sets its text colour.
// PromptLine clears columns 1..55 and then narrows the window to 2..55.
void selectPanel(Screen& screen, Panel p);
inline void selectPanel(Console& con, Panel p) { selectPanel(con.screen, p); }

// Decimal text of a non-negative whole number, with a leading "0" when it
// has one digit.
std::string twoDigits(int n);

// Writes "dd.mm.yyyy/hh:mm:ss" into ClockField from the console's clock.
void showClock(Console& con);
// Writes "*ZARVOLIN*" into SignatureField.
void showSignature(Console& con);

// Columns of MessageLine a message may fill: all but its last, which stays
// blank so that a full-length note never runs into the clock beside it.
int messageRoom();

// Clears MessageLine and writes `message` there (the message texts begin
// with a blank, like almost every message of the program), cut to
// messageRoom() columns.
void showMessage(Console& con, std::string_view message);
// Clears MessageLine and leaves the cursor there.
void clearMessage(Console& con);

}  // namespace zv
