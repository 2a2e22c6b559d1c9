// Bytes on the wire: whole scripted sessions (tests/sessions/*.keys, their
// comment lines left out) run in-process, every frame the terminal front end
// would present rendered in both colour modes, and the figures a user on a
// slow line feels: bytes per typed character, per prompt change, per
// full-screen change, per session. Where ncurses is found at build time the
// same frames are replayed through its optimiser (16 colours,
// xterm-256color, each blank in the cheapest text colour) for comparison,
// and the renderer's CPU time per frame is measured beside ncurses' for the
// same frames. Also the real binary's time from exec to its first frame on a
// pseudo-terminal (beside a minimal ncurses program showing the same frame)
// and the peak resident memory of each session run in batch use.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pty_child.h"
#include "session_frames.h"
#include "terminal/renderer.h"

#ifdef ZV_HAVE_NCURSES
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>
#endif

namespace zv {
namespace {

using test::Frame;

// The keys of the typical entry dialogue: title, frequency, load, device,
// the overview of networks and network A's design screen.
const char* kEntryDialogue = "x145\nLOAD\nzs50\n0\nnnDEV\nzs10\n-5\nna";

int changedCells(const Screen& a, const Screen& b) {
  int n = 0;
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) n += looksSame(a.at(c, r), b.at(c, r)) ? 0 : 1;
  return n;
}

// A floor no renderer can go below, whatever sequences it uses:
// - the characters of the changed cells that are not blank and whose look
//   (character and colours) is nowhere on the screen before: those cannot
//   be moved into place (by inserting, deleting or scrolling) and must be
//   sent, in their UTF-8 bytes;
// - one byte for each further group of such cells (horizontally adjacent
//   ones form a group): a group not continuing the characters just written
//   needs a control byte before it, and bridging a gap writes at least one
//   byte per cell in it;
// - three bytes (the shortest SGR, ESC [ m) for each further colour pair
//   among those cells.
// Blanks are counted as free: at best they are erased in passing.
std::size_t floorBytes(const Screen& a, const Screen& b) {
  auto onScreenBefore = [&a](const Cell& cell) {
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) {
        const Cell& o = a.at(c, r);
        if (o.ch == cell.ch && o.fg == cell.fg && o.bg == cell.bg) return true;
      }
    return false;
  };
  std::size_t text = 0, groups = 0;
  std::vector<std::pair<int, int>> colours;
  std::string u;
  for (int r = 1; r <= Screen::kRows; ++r) {
    bool inGroup = false;
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = b.at(c, r);
      const bool sent = !looksSame(a.at(c, r), cell) && cell.ch != ' ' && !onScreenBefore(cell);
      if (sent) {
        u.clear();
        appendUtf8(u, cp437ToUnicode(cell.ch));
        text += u.size();
        if (!inGroup) ++groups;
        const std::pair<int, int> colour{cell.fg, cell.bg};
        if (std::find(colours.begin(), colours.end(), colour) == colours.end())
          colours.push_back(colour);
      }
      inGroup = sent;
    }
  }
  return text + (groups > 0 ? groups - 1 : 0) + 3 * (colours.size() > 0 ? colours.size() - 1 : 0);
}

// A tighter floor for renderers like this one: every changed character
// written in UTF-8 (no repeat command, no other character set), nothing
// scrolled or moved between rows. It holds because:
// - a changed cell that is not blank shows either a character written into
//   it or one slid there along its own row by inserting or deleting
//   characters (which move cells with their colours and bring in only
//   blanks); so of the changed cells of one look (character and colours) in
//   a row, at most as many as that look has cells in the old row can come
//   without being written, and the rest cost their UTF-8 bytes;
// - every row with such cells is entered, and the bytes between the last
//   character written elsewhere and the first written in the row are a
//   stretch of their own. When the row above has characters to write, that
//   stretch may be empty (autowrap, if switched on, carries the character
//   after one at column 80 on to column 1, and what was written where can
//   still be slid along its row afterwards), so it counts nothing. When it
//   has none, the last character written before is two rows away or more,
//   or below, and the stretch is two bytes at least: no single byte moves
//   the cursor up, or down more than one row, and coming by the row above
//   takes a byte to get into it and another to leave it. The row entered
//   first is free (the cursor may stand there already);
// - in a row, the cells no look of the old row can supply (sure to be
//   written) form groups of adjacent cells; each group but the first
//   started in time is reached either by a control or by writing the cell
//   just left of it, at least a byte that nothing above counts when that
//   cell is not one of the counted characters. Writing groups side by side
//   and sliding them apart instead costs an insert or delete of three bytes
//   or more for each gap it saves;
// - each further pair of colours among the cells sure to be written needs a
//   colour change, three bytes at the least (ESC [ m).
// None of these bytes is counted twice: characters, cursor motion and
// colour changes are different bytes. Blanks are free (erased in passing).
std::size_t writeFloor(const Screen& a, const Screen& b) {
  auto sameLook = [](const Cell& x, const Cell& y) {
    return x.ch == y.ch && x.fg == y.fg && x.bg == y.bg;
  };
  auto blank = [](const Cell& x) { return cp437ToUnicode(x.ch) == U' '; };
  auto changedText = [&](int c, int r) {
    return !blank(b.at(c, r)) && !looksSame(a.at(c, r), b.at(c, r));
  };
  auto anyChanged = [&](int r) {
    for (int c = 1; c <= Screen::kCols; ++c)
      if (changedText(c, r)) return true;
    return false;
  };
  std::size_t text = 0, gaps = 0, entries = 0, dearest = 0;
  std::vector<std::pair<int, int>> colours;
  std::string u;
  for (int r = 1; r <= Screen::kRows; ++r) {
    // For each changed cell: how many more cells of its look the row wants
    // than the old row has (0: all may be slid into place).
    int excess[Screen::kCols + 1] = {};
    bool written = false;
    for (int c = 1; c <= Screen::kCols; ++c) {
      if (!changedText(c, r)) continue;
      int wanted = 0, before = 0;
      for (int k = 1; k <= Screen::kCols; ++k) {
        wanted += changedText(k, r) && sameLook(b.at(k, r), b.at(c, r)) ? 1 : 0;
        before += sameLook(a.at(k, r), b.at(c, r)) ? 1 : 0;
      }
      excess[c] = std::max(0, wanted - before);
      // Count each look once, at its first changed cell in the row.
      bool seen = false;
      for (int k = 1; k < c && !seen; ++k)
        seen = changedText(k, r) && sameLook(b.at(k, r), b.at(c, r));
      if (seen || excess[c] == 0) continue;
      u.clear();
      appendUtf8(u, cp437ToUnicode(b.at(c, r).ch));
      text += static_cast<std::size_t>(excess[c]) * u.size();
      written = true;
    }
    if (!written) continue;
    // Cells sure to be written: their look is nowhere in the old row.
    auto sure = [&](int c) {
      if (!changedText(c, r)) return false;
      for (int k = 1; k <= Screen::kCols; ++k)
        if (sameLook(a.at(k, r), b.at(c, r))) return false;
      return true;
    };
    bool seenGroup = false;
    for (int c = 1; c <= Screen::kCols; ++c) {
      if (!sure(c)) continue;
      const std::pair<int, int> colour{b.at(c, r).fg, b.at(c, r).bg};
      if (std::find(colours.begin(), colours.end(), colour) == colours.end())
        colours.push_back(colour);
      if (c > 1 && sure(c - 1)) continue;
      if (seenGroup && excess[c - 1] == 0) ++gaps;
      seenGroup = true;
    }
    const std::size_t entry = r > 1 && anyChanged(r - 1) ? 0 : 2;
    entries += entry;
    dearest = std::max(dearest, entry);
  }
  return text + gaps + entries - dearest + 3 * (colours.empty() ? 0 : colours.size() - 1);
}

// A typed character echoed where the cursor stood: a printable key changed
// that one cell and moved the cursor one column on.
bool isEcho(const Frame& before, const Frame& after) {
  return before.key >= 32 && before.key < 127 && after.cursorRow == before.cursorRow &&
         after.cursorCol == before.cursorCol + 1 &&
         changedCells(before.screen, after.screen) == 1 &&
         !looksSame(before.screen.at(before.cursorCol, before.cursorRow),
                    after.screen.at(before.cursorCol, before.cursorRow));
}

// A change of most of the screen: a new screen, a design screen over the
// overview, the amplifier's panels cleared.
bool isFullChange(const Frame& before, const Frame& after) {
  return changedCells(before.screen, after.screen) >= Screen::kCols * Screen::kRows * 2 / 5;
}

// The frame as a program using ncurses well would hand it over: the text
// colour of a blank cannot be seen, so a blank may be given any. Which
// choice ncurses turns into the fewest bytes depends on the screens, so
// several are tried and the cheapest for each frame kept (ncursesBytes):
// - as drawn: the colour the program's own drawing left;
// - grey: every blank in the default text colour, so that blanks of one
//   background are all alike (whole rows and row ends erased in one go);
// - as shown, else grey: a blank where a blank of the same background is
//   shown keeps the colour shown (nothing to send), any other is grey;
// - as shown, else run on: as before, but a new blank takes the colour of
//   the cell to its left in the same background (a run of text and the
//   blanks after it share one colour pair), else that of the first
//   character after it there, else grey.
enum class BlankRule { AsDrawn, Grey, ShownElseGrey, ShownElseRunOn };
constexpr BlankRule kBlankRules[] = {BlankRule::AsDrawn, BlankRule::Grey, BlankRule::ShownElseGrey,
                                     BlankRule::ShownElseRunOn};

Screen normalisedBlanks(const Screen& frame, const Screen& shown, BlankRule rule) {
  if (rule == BlankRule::AsDrawn) return frame;
  auto blank = [](const Cell& x) { return cp437ToUnicode(x.ch) == U' '; };
  Screen out = frame;
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) {
      Cell& cell = out.at(c, r);
      if (!blank(cell)) continue;
      cell.fg = 7;
      if (rule == BlankRule::Grey) continue;
      const Cell& before = shown.at(c, r);
      if (blank(before) && before.bg == cell.bg) {
        cell.fg = before.fg;
        continue;
      }
      if (rule == BlankRule::ShownElseGrey) continue;
      if (c > 1 && out.at(c - 1, r).bg == cell.bg) {
        cell.fg = out.at(c - 1, r).fg;
        continue;
      }
      for (int k = c + 1; k <= Screen::kCols && frame.at(k, r).bg == cell.bg; ++k)
        if (!blank(frame.at(k, r))) {
          cell.fg = frame.at(k, r).fg;
          break;
        }
    }
  return out;
}

#ifdef ZV_HAVE_NCURSES
// The same frames through ncurses' screen optimiser, writing into a file
// whose growth is the bytes a terminal would receive.
class NcursesReplay {
 public:
  // toNull: the bytes go to /dev/null, for timing (no file growing); they
  // are not counted then.
  explicit NcursesReplay(bool toNull = false) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    out_ = toNull ? std::fopen("/dev/null", "w") : std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    screen_ = newterm("xterm-256color", out_, in_);
    if (!screen_) return;
    set_term(screen_);
    start_color();
    static constexpr short kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int fg = 0; fg < 16; ++fg)
      for (int bg = 0; bg < 8; ++bg)
        init_pair(static_cast<short>(1 + fg + 16 * bg),
                  static_cast<short>(fg < 8 ? kPcToAnsi[fg] : 8 + kPcToAnsi[fg - 8]),
                  kPcToAnsi[bg]);
    mark_ = written();
  }
  ~NcursesReplay() {
    if (screen_) {
      endwin();
      delscreen(screen_);
    }
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
  }
  NcursesReplay(const NcursesReplay&) = delete;
  NcursesReplay& operator=(const NcursesReplay&) = delete;
  bool ok() const { return screen_ != nullptr; }

  // The bytes of one frame.
  std::size_t frame(const Frame& f, BlankRule rule) {
    put(f, rule);
    refresh();
    const std::size_t now = written();
    const std::size_t bytes = now - mark_;
    mark_ = now;
    return bytes;
  }
  // The frame drawn into ncurses' own screen, as the program would draw it
  // there in place of ours ...
  void put(const Frame& f, BlankRule rule) {
    shown_ = normalisedBlanks(f.screen, shown_, rule);
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) {
        const Cell& cell = shown_.at(c, r);
        const wchar_t w[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, w, A_NORMAL, static_cast<short>(1 + cell.fg + 16 * cell.bg), nullptr);
        mvwadd_wch(stdscr, r - 1, c - 1, &cc);
      }
    wmove(stdscr, f.cursorRow - 1, f.cursorCol - 1);
  }
  // ... and ncurses' work of sending it: the part timed against the renderer.
  void refresh() { wrefresh(stdscr); }

 private:
  std::size_t written() const {
    struct stat s {};
    ::fstat(::fileno(out_), &s);
    return static_cast<std::size_t>(s.st_size);
  }
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::size_t mark_ = 0;
  Screen shown_;  // the last frame given, its blanks normalised
};
#endif

// The bytes of each frame through ncurses, the fewest that any rule for
// blanks gives it (each rule replayed on its own from the first frame: the
// terminal shows the same either way, only invisible colours differ); empty
// without ncurses.
std::vector<std::size_t> ncursesBytes(const std::vector<Frame>& frames) {
  std::vector<std::size_t> best(frames.size(), SIZE_MAX);
#ifdef ZV_HAVE_NCURSES
  for (BlankRule rule : kBlankRules) {
    NcursesReplay nc;
    if (!nc.ok()) return {};
    for (std::size_t i = 0; i < frames.size(); ++i)
      best[i] = std::min(best[i], nc.frame(frames[i], rule));
  }
#else
  return {};
#endif
  return best;
}

// A prompt shown or answered: only the message and prompt lines at the
// foot of the screen change (more than the one cell of an echo).
bool isPromptChange(const Frame& before, const Frame& after) {
  int n = 0;
  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c)
      if (!looksSame(before.screen.at(c, r), after.screen.at(c, r))) {
        if (r < Screen::kRows - 1) return false;
        ++n;
      }
  return n > 1;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

struct Figures {
  std::size_t bytes = 0, first = 0;
  std::size_t floor = 0;  // the floor of every frame of the session, the first from a blank screen
  std::size_t echoes = 0, echoBytes = 0, echoMax = 0;
  std::size_t changes = 0, changeBytes = 0, changeFloor = 0;
  bool haveNcurses = false;
  std::size_t ncBytes = 0, ncFirst = 0, ncEchoBytes = 0, ncChangeBytes = 0;
  double worstChangeRatio = 0;  // the full change with the most bytes against ncurses'
  double worstChangeFloor = 0;  // that change's floor against ncurses' bytes
  std::string worstChange;      // where that change is, for the label
  // Every full change against ncurses, and every prompt change.
  std::vector<double> changeRatios, promptRatios;
  // A full change meets its mark at half of ncurses' bytes or less, or,
  // where its write floor is itself above 0.45 x ncurses, within 1.15 x of
  // that floor.
  std::size_t changesOverHalf = 0;    // full changes above half of ncurses' bytes
  std::size_t changesOffMark = 0;     // of those, the ones that miss the mark
  std::vector<std::string> overHalf;  // one line for each change above half of ncurses
};

void add(Figures& into, const Figures& f) {
  into.bytes += f.bytes;
  into.floor += f.floor;
  into.first += f.first;
  into.echoes += f.echoes;
  into.echoBytes += f.echoBytes;
  into.echoMax = std::max(into.echoMax, f.echoMax);
  into.changes += f.changes;
  into.changeBytes += f.changeBytes;
  into.changeFloor += f.changeFloor;
  into.haveNcurses = f.haveNcurses;
  into.ncBytes += f.ncBytes;
  into.ncFirst += f.ncFirst;
  into.ncEchoBytes += f.ncEchoBytes;
  into.ncChangeBytes += f.ncChangeBytes;
  into.changeRatios.insert(into.changeRatios.end(), f.changeRatios.begin(), f.changeRatios.end());
  into.promptRatios.insert(into.promptRatios.end(), f.promptRatios.begin(), f.promptRatios.end());
  into.changesOverHalf += f.changesOverHalf;
  into.changesOffMark += f.changesOffMark;
  into.overHalf.insert(into.overHalf.end(), f.overHalf.begin(), f.overHalf.end());
  if (f.worstChangeRatio > into.worstChangeRatio) {
    into.worstChangeRatio = f.worstChangeRatio;
    into.worstChangeFloor = f.worstChangeFloor;
    into.worstChange = f.worstChange;
  }
}

double per(std::size_t total, std::size_t count) {
  return count ? static_cast<double>(total) / static_cast<double>(count) : 0.0;
}

Figures measure(const std::vector<Frame>& frames, ColourMode mode, bool compare,
                const std::string& name = {}) {
  Figures fig;
  TerminalState st;
  const std::vector<std::size_t> nc =
      compare && mode == ColourMode::Ansi16 ? ncursesBytes(frames) : std::vector<std::size_t>{};
  fig.haveNcurses = !nc.empty();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    const std::size_t n = renderFrame(st, f.screen, f.cursorCol, f.cursorRow, mode).size();
    const std::size_t ncn = nc.empty() ? 0 : nc[i];
    fig.bytes += n;
    fig.ncBytes += ncn;
    fig.floor += floorBytes(i == 0 ? Screen{} : frames[i - 1].screen, f.screen);
    if (i == 0) {
      fig.first = n;
      fig.ncFirst = ncn;
      continue;
    }
    if (isEcho(frames[i - 1], f)) {
      ++fig.echoes;
      fig.echoBytes += n;
      fig.echoMax = std::max(fig.echoMax, n);
      fig.ncEchoBytes += ncn;
    } else if (isPromptChange(frames[i - 1], f)) {
      if (ncn > 0) fig.promptRatios.push_back(per(n, ncn));
    } else if (isFullChange(frames[i - 1], f)) {
      ++fig.changes;
      fig.changeBytes += n;
      const std::size_t floor = floorBytes(frames[i - 1].screen, f.screen);
      fig.changeFloor += floor;
      fig.ncChangeBytes += ncn;
      if (ncn == 0) continue;
      fig.changeRatios.push_back(per(n, ncn));
      if (per(n, ncn) > 0.5) {
        ++fig.changesOverHalf;
        const std::size_t wf = writeFloor(frames[i - 1].screen, f.screen);
        const bool nearFloor = per(wf, ncn) > 0.45 && per(n, wf) <= 1.15;
        if (!nearFloor) ++fig.changesOffMark;
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s frame %zu: %zu bytes, ncurses %zu (x %.3f), write floor %zu (x %.3f)%s",
                      name.c_str(), i, n, ncn, per(n, ncn), wf, per(wf, ncn),
                      nearFloor ? ", within 1.15 x of the floor" : ", off the mark");
        fig.overHalf.push_back(line);
      }
      if (per(n, ncn) > fig.worstChangeRatio) {
        fig.worstChangeRatio = per(n, ncn);
        fig.worstChangeFloor = per(floor, ncn);
        char where[200];
        std::snprintf(where, sizeof where,
                      "worst change: %s frame %zu, %zu bytes, ncurses %zu, floor %zu", name.c_str(),
                      i, n, ncn, floor);
        fig.worstChange = where;
      }
    }
  }
  return fig;
}

void report(benchmark::State& state, const Figures& f, const std::string& what) {
  // The changes still above half of ncurses, each against its write floor;
  // once for each benchmark, which may be run more than once.
  static std::set<std::string> listed;
  if (!f.overHalf.empty() && listed.insert(what).second) {
    std::printf("%s: %zu full changes above half of ncurses' bytes\n", what.c_str(),
                f.overHalf.size());
    for (const std::string& line : f.overHalf) std::printf("  %s\n", line.c_str());
    std::fflush(stdout);
  }
  auto& c = state.counters;
  c["session_bytes"] = static_cast<double>(f.bytes);
  c["first_frame"] = static_cast<double>(f.first);
  c["typed_chars"] = static_cast<double>(f.echoes);
  c["per_typed_char"] = per(f.echoBytes, f.echoes);
  c["typed_char_max"] = static_cast<double>(f.echoMax);
  c["full_changes"] = static_cast<double>(f.changes);
  c["per_full_change"] = per(f.changeBytes, f.changes);
  c["floor_per_full_change"] = per(f.changeFloor, f.changes);
  if (f.haveNcurses) {
    c["nc_session_bytes"] = static_cast<double>(f.ncBytes);
    c["nc_per_typed_char"] = per(f.ncEchoBytes, f.echoes);
    c["nc_per_full_change"] = per(f.ncChangeBytes, f.changes);
    c["x_nc_session"] = per(f.bytes, f.ncBytes);
    c["x_nc_session_floor"] = per(f.floor, f.ncBytes);
    c["x_nc_full_change"] = per(f.changeBytes, f.ncChangeBytes);
    c["x_nc_median_change"] = median(f.changeRatios);
    c["x_nc_worst_change"] = f.worstChangeRatio;
    c["x_nc_worst_change_floor"] = f.worstChangeFloor;
    c["prompt_changes"] = static_cast<double>(f.promptRatios.size());
    c["x_nc_median_prompt"] = median(f.promptRatios);
    c["changes_over_half_nc"] = static_cast<double>(f.changesOverHalf);
    c["changes_off_mark"] = static_cast<double>(f.changesOffMark);
    state.SetLabel(f.worstChange);
  }
}

// One session file, or all of them together (an empty name).
void SessionBytes(benchmark::State& state, const std::string& name, ColourMode mode) {
  const std::vector<std::string> names =
      name.empty() ? test::sessionNames() : std::vector<std::string>{name};
  std::vector<std::vector<Frame>> sessions;
  for (const std::string& n : names) sessions.push_back(test::sessionFrames(n));
  Figures total;
  for (std::size_t k = 0; k < sessions.size(); ++k)
    add(total, measure(sessions[k], mode, true, names[k]));
  // The timed part: the renderer alone over the same frames.
  for (auto _ : state)
    for (const auto& frames : sessions) {
      TerminalState st;
      for (const Frame& f : frames)
        benchmark::DoNotOptimize(renderFrame(st, f.screen, f.cursorCol, f.cursorRow, mode));
    }
  report(state, total,
         (name.empty() ? "all sessions" : name) +
             (mode == ColourMode::Ansi16 ? ", 16 colours" : ", 24-bit"));
}

void EntryDialogueBytes(benchmark::State& state, ColourMode mode) {
  const std::vector<Frame> frames = test::framesOfKeys(kEntryDialogue);
  const Figures f = measure(frames, mode, true, "entry dialogue");
  for (auto _ : state) benchmark::DoNotOptimize(measure(frames, mode, false).bytes);
  report(state, f, "entry dialogue");
}

// CPU time per frame: the renderer's beside ncurses' sending the same frames
// (ncurses' time is its refresh alone: putting the cells into its screen
// stands for the program drawing into ours, which the renderer is not timed
// for either). Each frame is timed from the state the previous frame left,
// a few times over, and its median kept; then, over the frames of a kind,
// the median and the worst. The title frame is the first from a blank
// terminal; the full changes and typed characters are those of every
// session.
using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct FrameTimes {
  std::vector<double> ours, theirs;
};

double worst(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void RendererCpuPerFrame(benchmark::State& state) {
  constexpr int kRepeats = 7;
  FrameTimes title, change, typed;
  for (auto _ : state) {
    title = change = typed = {};
    for (const std::string& name : test::sessionNames()) {
      const std::vector<Frame> frames = test::sessionFrames(name);
#ifdef ZV_HAVE_NCURSES
      NcursesReplay nc(true);
      if (!nc.ok()) {
        state.SkipWithError("ncurses has no xterm-256color");
        return;
      }
#endif
      TerminalState st;
      std::size_t typedSeen = 0;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        FrameTimes* kind = nullptr;
        if (i == 0)
          kind = name == test::sessionNames().front() ? &title : nullptr;
        else if (isEcho(frames[i - 1], f))
          kind = typedSeen++ % 8 == 0 ? &typed : nullptr;  // a sample of them
        else if (isFullChange(frames[i - 1], f))
          kind = &change;
        if (kind) {
          std::vector<double> ours, theirs;
          for (int k = 0; k < kRepeats; ++k) {
            TerminalState copy = st;
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(
                renderFrame(copy, f.screen, f.cursorCol, f.cursorRow, ColourMode::Ansi16));
            ours.push_back(micros(Clock::now() - t0));
#ifdef ZV_HAVE_NCURSES
            if (i == 0) {
              NcursesReplay fresh(true);
              fresh.put(f, BlankRule::AsDrawn);
              const auto t1 = Clock::now();
              fresh.refresh();
              theirs.push_back(micros(Clock::now() - t1));
              continue;
            }
            nc.put(f, BlankRule::AsDrawn);
            const auto t1 = Clock::now();
            nc.refresh();
            theirs.push_back(micros(Clock::now() - t1));
            nc.frame(frames[i - 1], BlankRule::AsDrawn);  // back to where it was
#endif
          }
          kind->ours.push_back(median(ours));
          if (!theirs.empty()) kind->theirs.push_back(median(theirs));
        }
        renderFrame(st, f.screen, f.cursorCol, f.cursorRow, ColourMode::Ansi16);
#ifdef ZV_HAVE_NCURSES
        nc.frame(f, BlankRule::AsDrawn);
#endif
      }
    }
  }
  auto& c = state.counters;
  c["title_us"] = median(title.ours);
  c["nc_title_us"] = median(title.theirs);
  c["median_change_us"] = median(change.ours);
  c["nc_median_change_us"] = median(change.theirs);
  c["worst_change_us"] = worst(change.ours);
  c["nc_worst_change_us"] = worst(change.theirs);
  c["typed_char_us"] = median(typed.ours);
  c["nc_typed_char_us"] = median(typed.theirs);
  c["full_changes"] = static_cast<double>(change.ours.size());
}
BENCHMARK(RendererCpuPerFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// A program on a pseudo-terminal of 80 x 25 (TERM xterm-256color): the time
// from fork and exec to its first frame (the cursor shown after it) and its
// resident high-water mark then, in MB; then SIGTERM. A negative time: no
// frame came.
struct FirstFrame {
  double ms = -1, peakMb = -1;
};

double highWaterMb(pid_t pid) {
  std::ifstream st("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(st, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

FirstFrame runToFirstFrame(const std::vector<std::string>& argv) {
  FirstFrame result;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return result;
  const std::string slave = ::ptsname(master);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    test::becomePtyChild(slave, 80, 25);
    ::setenv("TERM", "xterm-256color", 1);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  std::string out;
  bool shown = false;
  while (!shown) {
    struct pollfd p {
      master, POLLIN, 0
    };
    if (::poll(&p, 1, 2000) <= 0) break;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    shown = out.find("\x1b[?25h") != std::string::npos;
  }
  const auto end = std::chrono::steady_clock::now();
  if (shown) {
    result.ms = std::chrono::duration<double, std::milli>(end - start).count();
    result.peakMb = highWaterMb(pid);
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  // Drain what the program writes while it restores the terminal.
  for (int i = 0; i < 200 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) {
    struct pollfd p {
      master, POLLIN, 0
    };
    char buf[4096];
    if (::poll(&p, 1, 5) > 0) (void)::read(master, buf, sizeof buf);
  }
  if (::waitpid(pid, &status, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ::close(master);
  return result;
}

// The real binary alone.
void ExecToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const FirstFrame f = runToFirstFrame({ZV_BINARY});
    if (f.ms < 0) {
      state.SkipWithError("no first frame");
      return;
    }
    state.SetIterationTime(f.ms / 1000.0);
  }
}
BENCHMARK(ExecToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

#ifdef ZV_HAVE_NCURSES
// The real binary beside a minimal ncurses program showing the same first
// frame, run in turn (one, the other, ...) so that the machine's drift
// touches both alike; the ratio is taken pair by pair and its median kept,
// and likewise the high-water marks of resident memory at the first frame.
void ExecToFirstFrameVsNcurses(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path frameFile =
      fs::temp_directory_path() / ("zv-bench-frame-" + std::to_string(::getpid()));
  {
    const Frame first = test::framesOfKeys("").front();
    std::ofstream out(frameFile, std::ios::binary);
    std::string u;
    for (int r = 1; r <= Screen::kRows; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) {
        const Cell& cell = first.screen.at(c, r);
        u.clear();
        appendUtf8(u, cp437ToUnicode(cell.ch));
        u.resize(4, '\0');
        out << u << static_cast<char>(cell.fg) << static_cast<char>(cell.bg);
      }
    out << static_cast<char>(first.cursorCol) << static_cast<char>(first.cursorRow);
  }
  std::vector<double> ours, theirs, ratio, oursMb, theirsMb;
  for (auto _ : state) {
    const FirstFrame a = runToFirstFrame({ZV_BINARY});
    const FirstFrame b = runToFirstFrame({ZV_MINIMAL_CURSES, frameFile.string()});
    if (a.ms < 0 || b.ms < 0) {
      state.SkipWithError("no first frame");
      break;
    }
    ours.push_back(a.ms);
    theirs.push_back(b.ms);
    ratio.push_back(a.ms / b.ms);
    oursMb.push_back(a.peakMb);
    theirsMb.push_back(b.peakMb);
    state.SetIterationTime((a.ms + b.ms) / 1000.0);
  }
  fs::remove(frameFile);
  auto& c = state.counters;
  c["zv_ms"] = median(ours);
  c["nc_ms"] = median(theirs);
  c["x_nc_time"] = median(ratio);
  c["zv_peak_MB"] = median(oursMb);
  c["nc_peak_MB"] = median(theirsMb);
}
BENCHMARK(ExecToFirstFrameVsNcurses)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
#endif

// Peak resident memory, in MB, of the real binary running one session file
// in batch use (print-screens write their files into a scratch folder). The
// child is traced so that it can be stopped as it exits and its own
// high-water mark (VmHWM) read: the rusage of a forked child would count the
// pages of this benchmark it was forked from as well.
double sessionPeakRss(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path work = fs::temp_directory_path() / ("zv-bench-rss-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const std::string keys = (work / "keys").string();
  std::ofstream(keys, std::ios::binary) << test::sessionKeys(name);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(work.c_str()) != 0) ::_exit(126);
    const int in = ::open(keys.c_str(), O_RDONLY);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(in, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::execl(ZV_BINARY, "zarvolin", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  double mb = -1;
  int status = 0;
  ::waitpid(pid, &status, 0);  // stopped after the exec
  if (WIFSTOPPED(status)) {
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
    ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
      int deliver = 0;
      if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
        std::ifstream st("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(st, line);)
          if (line.rfind("VmHWM:", 0) == 0) mb = std::stod(line.substr(6)) / 1024.0;
      } else {
        deliver = WSTOPSIG(status);  // a signal of the program's own: pass it on
      }
      ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
  }
  fs::remove_all(work);
  return mb;
}

// One session file, or the largest over all of them (an empty name).
void PeakResidentMemory(benchmark::State& state, const std::string& name) {
  double peak = 0;
  std::string worst = name;
  for (auto _ : state)
    for (const std::string& n :
         name.empty() ? test::sessionNames() : std::vector<std::string>{name}) {
      const double mb = sessionPeakRss(n);
      if (mb > peak) {
        peak = mb;
        worst = n;
      }
    }
  state.counters["peak_rss_MB"] = peak;
  if (name.empty()) state.SetLabel("largest: " + worst);
}

const bool kRegistered = [] {
  for (ColourMode mode : {ColourMode::Ansi16, ColourMode::TrueColour}) {
    const std::string m = mode == ColourMode::Ansi16 ? "16colour" : "24bit";
    benchmark::RegisterBenchmark(("EntryDialogueBytes/" + m).c_str(), EntryDialogueBytes, mode)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("SessionBytes/all/" + m).c_str(), SessionBytes, std::string(),
                                 mode)
        ->Unit(benchmark::kMillisecond);
    for (const std::string& name : test::sessionNames())
      benchmark::RegisterBenchmark(("SessionBytes/" + name + "/" + m).c_str(), SessionBytes, name,
                                   mode)
          ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("PeakResidentMemory/all", PeakResidentMemory, std::string())
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  for (const std::string& name : test::sessionNames())
    benchmark::RegisterBenchmark(("PeakResidentMemory/" + name).c_str(), PeakResidentMemory, name)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace zv
