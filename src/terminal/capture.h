// Print-screen: the screen written as UTF-8 text and as a coloured HTML page.
#pragma once

#include <string>

#include "screen/screen.h"

namespace zv {

// The 25 rows as UTF-8 text, trailing blanks trimmed, each ending in '\n'.
std::string screenAsText(const Screen& screen);
// A self-contained HTML page showing the screen in its colours.
std::string screenAsHtml(const Screen& screen, const std::string& title);

// The PC palette as 24-bit colours, by colour number 0..15.
unsigned pcPaletteRgb(int colour);

// Writes zarvolin-YYYYMMDD-HHMMSS.txt and .html into `dir` (a second capture
// in the same second gets a -2, -3 ... suffix). Returns the message to show:
// the files written, or why they could not be.
std::string captureScreen(const Screen& screen, const std::string& dir);

}  // namespace zv
