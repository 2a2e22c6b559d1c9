#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "screen/panels.h"
#include "terminal/capture.h"

namespace zv {
namespace {

// A minimal terminal: applies cursor moves, colour settings and characters
// to a grid, to check the renderer by its effect rather than its bytes.
struct FakeTerminal {
  char32_t ch[25][80];
  int fg[25][80], bg[25][80];
  int row = 1, col = 1, curFg = 7, curBg = 0;
  FakeTerminal() {
    for (auto& r : ch)
      for (auto& c : r) c = U'?';
    for (auto& r : fg)
      for (auto& c : r) c = -1;
    for (auto& r : bg)
      for (auto& c : r) c = -1;
  }
  static int ansiToPc(int a) {
    static const int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return map[a];
  }
  void sgr(const std::string& params) {
    std::vector<int> p;
    std::size_t i = 0;
    while (i <= params.size()) {
      std::size_t j = params.find(';', i);
      if (j == std::string::npos) j = params.size();
      p.push_back(params.empty() ? 0 : std::stoi(params.substr(i, j - i)));
      i = j + 1;
    }
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int v = p[k];
      if (v == 0) { curFg = 7; curBg = 0; }
      else if (v >= 30 && v <= 37) curFg = ansiToPc(v - 30);
      else if (v >= 90 && v <= 97) curFg = 8 + ansiToPc(v - 90);
      else if (v >= 40 && v <= 47) curBg = ansiToPc(v - 40);
      else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
        const unsigned rgb = static_cast<unsigned>(p[k + 2] << 16 | p[k + 3] << 8 | p[k + 4]);
        int found = -1;
        for (int c = 0; c < 16; ++c)
          if (pcPaletteRgb(c) == rgb) found = c;
        (v == 38 ? curFg : curBg) = found;
        k += 4;
      } else {
        ADD_FAILURE() << "unexpected SGR " << v;  // bold (1) above all must never appear
      }
    }
  }
  void feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t j = i + 2;
        while (!(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
        const std::string params = bytes.substr(i + 2, j - i - 2);
        const char final = bytes[j];
        if (final == 'H') {
          const auto semi = params.find(';');
          row = std::stoi(params.substr(0, semi));
          col = std::stoi(params.substr(semi + 1));
        } else if (final == 'm') {
          sgr(params);
        }
        i = j + 1;
        continue;
      }
      char32_t u = b;
      int extra = 0;
      if (b >= 0xF0) { u = b & 7; extra = 3; }
      else if (b >= 0xE0) { u = b & 15; extra = 2; }
      else if (b >= 0xC0) { u = b & 31; extra = 1; }
      for (int k = 0; k < extra; ++k) u = (u << 6) | (static_cast<unsigned char>(bytes[++i]) & 0x3F);
      ++i;
      ch[row - 1][col - 1] = u;
      fg[row - 1][col - 1] = curFg;
      bg[row - 1][col - 1] = curBg;
      if (col < 80) ++col;  // autowrap off
    }
  }
  void expectShows(const Screen& s) {
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        const Cell& cell = s.at(c, r);
        ASSERT_EQ(ch[r - 1][c - 1], cp437ToUnicode(cell.ch)) << c << "," << r;
        ASSERT_EQ(fg[r - 1][c - 1], cell.fg) << c << "," << r;
        ASSERT_EQ(bg[r - 1][c - 1], cell.bg) << c << "," << r;
      }
  }
};

Screen sampleScreen() {
  Screen s;
  selectPanel(s, Panel::SchematicPanel);
  s.write("MATCHING \xF8 \xC4\xB3");
  selectPanel(s, Panel::PromptLine);
  s.write("Working Frequency (MHz) = ");
  selectPanel(s, Panel::SignatureField);
  s.write("*ZARVOLIN*");
  s.window(1, 1, 80, 25);
  s.gotoXY(80, 25);
  s.textColor(14);
  s.write("Z");  // the bottom-right cell
  return s;
}

TEST(Renderer, FirstFrameAndChangesReproduceTheScreenInBothColourModes) {
  for (ColourMode mode : {ColourMode::Ansi16, ColourMode::TrueColour}) {
    TerminalState st;
    FakeTerminal term;
    Screen a = sampleScreen();
    term.feed(renderFrame(st, a, 28, 25, mode));
    term.expectShows(a);
    EXPECT_EQ(term.row, 25);
    EXPECT_EQ(term.col, 28);
    // Random changes, rendered as differences only.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
      for (int k = 0; k < 30; ++k) {
        Cell& c = a.at(1 + static_cast<int>(rng() % 80), 1 + static_cast<int>(rng() % 25));
        c.ch = static_cast<std::uint8_t>(32 + rng() % 224);
        c.fg = static_cast<std::uint8_t>(rng() % 16);
        c.bg = static_cast<std::uint8_t>(rng() % 8);
      }
      const int cc = 1 + static_cast<int>(rng() % 80), cr = 1 + static_cast<int>(rng() % 25);
      term.feed(renderFrame(st, a, cc, cr, mode));
      term.expectShows(a);
      EXPECT_EQ(term.row, cr);
      EXPECT_EQ(term.col, cc);
    }
  }
}

TEST(Renderer, AnUnchangedFrameSendsNothing) {
  TerminalState st;
  Screen a = sampleScreen();
  renderFrame(st, a, 28, 25, ColourMode::Ansi16);
  EXPECT_EQ(renderFrame(st, a, 28, 25, ColourMode::Ansi16), "");
}

TEST(Renderer, ColourNumbersMapToTheTerminalsCodes) {
  EXPECT_EQ(sgrFor(1, 0, ColourMode::Ansi16), "34;40");   // blue
  EXPECT_EQ(sgrFor(4, 1, ColourMode::Ansi16), "31;44");   // red on blue
  EXPECT_EQ(sgrFor(6, 3, ColourMode::Ansi16), "33;46");   // brown on cyan
  EXPECT_EQ(sgrFor(14, 7, ColourMode::Ansi16), "93;47");  // yellow: bright code, not bold
  EXPECT_EQ(sgrFor(6, 0, ColourMode::TrueColour), "38;2;170;85;0;48;2;0;0;0");
}

}  // namespace
}  // namespace zv
