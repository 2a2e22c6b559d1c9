// The yardstick for the program's start-up: a minimal ncurses program that
// shows one given frame and waits for a key. It reads the frame from the
// file named on its command line (80 x 25 cells, each as its character
// already in UTF-8 and its two colour numbers; then the cursor column and
// row), sets up 16-colour pairs for the PC's colours, draws the cells,
// refreshes, shows the cursor and waits. The byte benchmark times it from
// exec to that first frame beside the real binary showing the same frame.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) return 2;
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  static constexpr short kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg)
      init_pair(static_cast<short>(1 + fg + 16 * bg),
                static_cast<short>(fg < 8 ? kPcToAnsi[fg] : 8 + kPcToAnsi[fg - 8]), kPcToAnsi[bg]);
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) {
      unsigned char cell[6];  // up to 4 bytes of UTF-8, NUL-padded, then fg and bg
      if (std::fread(cell, 1, sizeof cell, in) != sizeof cell) return 2;
      wchar_t w[2] = {0, 0};
      std::mbtowc(w, reinterpret_cast<const char*>(cell), 4);
      cchar_t cc;
      setcchar(&cc, w, A_NORMAL, static_cast<short>(1 + cell[4] + 16 * cell[5]), nullptr);
      mvadd_wch(r, c, &cc);
    }
  int col = std::fgetc(in), row = std::fgetc(in);
  std::fclose(in);
  move(row - 1, col - 1);
  refresh();
  static const char kShow[] = "\x1b[?25h";
  if (::write(1, kShow, sizeof kShow - 1) < 0) return 1;
  getch();
  endwin();
  return 0;
}
