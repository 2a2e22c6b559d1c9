#include "screen/panels.h"

#include <array>

namespace zv {

namespace {
constexpr std::array<PanelSpec, 17> kPanels = {{
    {1, 1, 39, 1, 1, 11, true},     // TitleLine
    {1, 2, 39, 5, 1, 15, true},     // HeadPanel
    {1, 6, 39, 6, 1, 14, true},     // ImpedanceLine
    {1, 8, 20, 11, 1, 7, false},    // LeftBlock
    {21, 8, 39, 11, 1, 10, false},  // MidBlock
    {1, 12, 39, 13, 1, 5, false},   // Panel12
    {1, 14, 39, 17, 1, 12, false},  // Panel14
    {1, 19, 39, 21, 1, 3, false},   // Panel19
    {1, 22, 39, 23, 1, 6, false},   // Panel22
    {42, 1, 80, 23, 5, 15, true},   // SchematicPanel
    {42, 1, 80, 8, 3, 15, false},   // RightTop
    {42, 10, 80, 16, 3, 4, false},  // RightMiddle
    {42, 17, 80, 23, 3, 6, false},  // RightBottom
    {1, 24, 59, 24, 0, 12, false},  // MessageLine
    {1, 25, 55, 25, 7, 4, true},    // PromptLine (text in 2..55)
    {60, 24, 80, 24, 0, 3, true},   // ClockField
    {56, 25, 80, 25, 7, 1, true},   // SignatureField
}};
}  // namespace

const PanelSpec& panelSpec(Panel p) { return kPanels[static_cast<std::size_t>(p)]; }

void selectPanel(Screen& screen, Panel p) {
  const PanelSpec& s = panelSpec(p);
  screen.window(s.x1, s.y1, s.x2, s.y2);
  screen.textBackground(s.background);
  if (s.clears) screen.clrScr();
  if (p == Panel::PromptLine) screen.window(2, 25, 55, 25);
  screen.textColor(s.textColor);
}

std::string twoDigits(int n) {
  std::string t = std::to_string(n);
  return t.size() == 1 ? "0" + t : t;
}

void showClock(Console& con) {
  DateTime t = con.now ? con.now() : DateTime{};
  selectPanel(con, Panel::ClockField);
  con.write(twoDigits(t.day) + "." + twoDigits(t.month) + "." + std::to_string(t.year) + "/" +
            twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second));
}

void showSignature(Console& con) {
  selectPanel(con, Panel::SignatureField);
  con.write("*ZARVOLIN*");
}

int messageRoom() {
  const PanelSpec& m = panelSpec(Panel::MessageLine);
  return m.x2 - m.x1;
}

void showMessage(Console& con, std::string_view message) {
  clearMessage(con);
  con.write(message.substr(0, static_cast<std::size_t>(messageRoom())));
}

void clearMessage(Console& con) {
  selectPanel(con, Panel::MessageLine);
  con.clrScr();
}

}  // namespace zv
