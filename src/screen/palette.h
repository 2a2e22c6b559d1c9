// The PC text palette: the 16 colour numbers of the screen model as 24-bit
// colours, shared by the terminal's renderer and the print-screen pages.
#pragma once

namespace zv {

// The PC palette as 24-bit colours (0xRRGGBB), by colour number 0..15.
unsigned pcPaletteRgb(int colour);

}  // namespace zv
