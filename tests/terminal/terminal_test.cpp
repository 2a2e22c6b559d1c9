// The interactive front end against a simulated system (interrupted reads,
// small windows, print-screen) and, through a pseudo-terminal, the real
// binary's restoring of the terminal on every way out.
#include "terminal/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "emulator.h"
#include "pty_child.h"
#include "screen/panels.h"
#include "terminal/signals.h"

namespace zv {
namespace {

// A system whose input is a script of reads (an empty string stands for one
// read interrupted by a signal) and whose window has a chosen size.
struct FakeSys : Sys {
  std::deque<std::string> reads;
  std::string written;
  int cols = 80, rows = 25;
  ssize_t read(int, void* buf, std::size_t n) override {
    if (reads.empty()) return 0;
    std::string r = reads.front();
    reads.pop_front();
    if (r.empty()) {
      errno = EINTR;
      return -1;
    }
    const std::size_t k = std::min(n, r.size());
    std::memcpy(buf, r.data(), k);
    if (k < r.size()) reads.push_front(r.substr(k));
    return static_cast<ssize_t>(k);
  }
  ssize_t write(int, const void* buf, std::size_t n) override {
    // Short writes: at most 7 bytes at a time.
    const std::size_t k = std::min<std::size_t>(n, 7);
    written.append(static_cast<const char*>(buf), k);
    return static_cast<ssize_t>(k);
  }
  int poll(struct pollfd* fds, nfds_t, int) override {
    fds[0].revents = POLLIN;
    if (fds[1].fd >= 0) fds[1].revents = 0;
    return 1;
  }
  int tcgetattr(int, struct termios* t) override {
    *t = {};
    return 0;
  }
  int tcsetattr(int, int, const struct termios*) override { return 0; }
  int discardInput(int) override { return 0; }
  int statusFlags(int) override { return 0; }
  int setStatusFlags(int, int) override { return 0; }
  bool windowSize(int, int& c, int& r) override {
    c = cols;
    r = rows;
    return true;
  }
};

struct Rig {
  FakeSys sys;
  Screen screen;
  TerminalGuard guard{sys, 0, 1};
  std::string captured;
  TerminalKeyboard keys{sys, 0, 1, screen, guard, ColourMode::Ansi16, [this](const Screen&) {
                          captured = "yes";
                          return std::string("Screen saved: test (.txt .html)");
                        }};
};

TEST(TerminalKeyboard, InterruptedAndShortIoStillDeliverEveryKey) {
  Rig r;
  r.sys.reads = {"", "1", "", "4\x1b[A", "5\r"};
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(r.keys.readKey());
  EXPECT_EQ(got, (std::vector<int>{'1', '4', 0, 72, '5', 13}));
  // The frame went out whole despite 7-byte writes.
  EXPECT_NE(r.sys.written.find("\x1b[?25h"), std::string::npos);
}

TEST(TerminalKeyboard, ASmallWindowIsAskedToResizeAndShownAMessage) {
  Rig r;
  r.sys.cols = 80;
  r.sys.rows = 24;
  r.sys.reads = {"x"};
  EXPECT_THROW(r.keys.readKey(), ProgramEnd);  // input ends: the terminal has gone
  EXPECT_NE(r.sys.written.find("\x1b[8;25;80t"), std::string::npos);
  EXPECT_NE(r.sys.written.find("80 x 25"), std::string::npos);
  EXPECT_NE(r.sys.written.find("80 x 24"), std::string::npos);
  // The key typed while too small was dropped rather than delivered.
}

TEST(TerminalKeyboard, PrintScreenShowsItsMessageWithoutTouchingTheScreen) {
  Rig r;
  selectPanel(r.screen, Panel::PromptLine);
  r.screen.write("  Magnitude = 0.5");
  const Screen before = r.screen;
  r.sys.reads = {"\x10", "7"};
  EXPECT_EQ(r.keys.readKey(), '7');
  EXPECT_EQ(r.captured, "yes");
  EXPECT_TRUE(r.screen == before);
  EXPECT_NE(r.sys.written.find("Screen saved: test (.txt .html)"), std::string::npos);
  // The next presentation puts the real bottom rows back.
  r.sys.written.clear();
  r.keys.present();
  EXPECT_NE(r.sys.written.find("Magnitude"), std::string::npos);
}

// Everything the front end writes, decoded by a terminal emulator of the
// window's size, through a resize to a small window and back, a larger
// window and a resume after a stop: each presentation shows the model cell
// for cell (the small window shows its message instead).
TEST(TerminalKeyboard, ResizesAndResumeRedrawTheScreenCellForCell) {
  Rig r;
  test::Emulator em;
  std::size_t fed = 0;
  auto presentAndDecode = [&] {
    r.keys.present();
    em.feed(r.sys.written.substr(fed));
    fed = r.sys.written.size();
  };
  auto edit = [&](const char* text, int bg) {
    selectPanel(r.screen, Panel::RightTop);
    r.screen.textBackground(bg);
    r.screen.clrScr();
    r.screen.write(text);
    selectPanel(r.screen, Panel::PromptLine);
    r.screen.write("Load R (ohm) = ");
  };
  ASSERT_TRUE(r.guard.enter());
  edit("Qm = 2.5", 1);
  presentAndDecode();
  EXPECT_EQ(em.differenceFrom(r.screen), "");

  struct Step {
    const char* what;
    int cols, rows, sig;
  };
  const Step steps[] = {
      {"smaller", 80, 24, SIGWINCH},    {"back to 80 x 25", 80, 25, SIGWINCH},
      {"larger", 100, 30, SIGWINCH},    {"resumed", 100, 30, SIGCONT},
      {"to 80 x 25", 80, 25, SIGWINCH}, {"resumed at 80 x 25", 80, 25, SIGCONT},
  };
  int bg = 2;
  for (const Step& s : steps) {
    r.sys.cols = s.cols;
    r.sys.rows = s.rows;
    em.resize(s.cols, s.rows);
    r.keys.handleSignal(s.sig);
    edit(s.what, bg++ % 8);
    presentAndDecode();
    if (s.rows < Screen::kRows) {
      EXPECT_NE(em.rowText(1).find("80 x 24"), std::string::npos) << em.rowText(1);
      continue;
    }
    EXPECT_EQ(em.differenceFrom(r.screen), "") << s.what;
    EXPECT_EQ(em.cursor(), std::make_pair(r.screen.cursorCol(), r.screen.cursorRow())) << s.what;
    // The margin of a larger window keeps the terminal's own colours.
    for (int row = 1; row <= s.rows; ++row)
      for (int col = row > Screen::kRows ? 1 : Screen::kCols + 1; col <= s.cols; ++col)
        ASSERT_EQ(em.at(col, row).bg, -1) << s.what << " at " << col << "," << row;
    // Further changes after the redraw are drawn right too.
    edit("Xs = -j12.0", 6);
    presentAndDecode();
    EXPECT_EQ(em.differenceFrom(r.screen), "") << s.what << ", then a change";
  }
}

TEST(TerminalKeyboard, SignalsThatEndTheRunGiveTheirExitCodes) {
  Rig r;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                  SIGXCPU, SIGTRAP, SIGSYS, SIGRTMIN, SIGRTMAX}) {
    try {
      r.keys.handleSignal(sig);
      ADD_FAILURE() << sig;
    } catch (const ProgramEnd& e) {
      EXPECT_EQ(e.exitCode, 128 + sig);
    }
  }
  for (int sig : {SIGWINCH, SIGXFSZ, SIGPIPE, SIGCHLD, SIGURG})
    EXPECT_FALSE(endsTheRun(sig)) << sig;
}

// However many signals arrive, each is taken once and the wake-up pipe holds
// at most one byte, so it can never fill and lose the next signal.
TEST(Signals, AStormIsTakenOnceAndLeavesOneWakeUpByte) {
  ASSERT_TRUE(signals::open());
  signals::record(SIGUSR2, false);
  for (int i = 0; i < 100000; ++i) ::raise(SIGUSR2);
  int queued = 0;
  ASSERT_EQ(::ioctl(signals::wakeFd(), FIONREAD, &queued), 0);
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(signals::take(), std::vector<int>{SIGUSR2});
  struct pollfd p {
    signals::wakeFd(), POLLIN, 0
  };
  EXPECT_EQ(::poll(&p, 1, 0), 0);
  EXPECT_TRUE(signals::take().empty());
  ::raise(SIGUSR2);  // a signal after the take wakes the poll again
  EXPECT_EQ(::poll(&p, 1, 0), 1);
  EXPECT_EQ(signals::take(), std::vector<int>{SIGUSR2});
  EXPECT_EQ(signals::ending(), 0);
  ::signal(SIGUSR2, SIG_DFL);
}

// The real binary on a pseudo-terminal.
struct PtyRun {
  pid_t pid = -1;
  int master = -1;
  std::string out;
  void start(int cols, int rows, const std::string& cwd = ZV_SOURCE_DIR, bool nonBlocking = false) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      test::becomePtyChild(slave, cols, rows);
      if (nonBlocking) ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
      if (::chdir(cwd.c_str()) != 0) ::_exit(126);
      ::execl(ZV_BINARY, "zarvolin", static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  void drain(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      struct pollfd p {
        master, POLLIN, 0
      };
      if (::poll(&p, 1, 20) > 0) {
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) return;
        out.append(buf, static_cast<std::size_t>(n));
      }
    }
  }
  // Waits until the program has drawn its first frame (the cursor shown
  // after it), at most a few seconds.
  void waitForFirstFrame() {
    for (int i = 0; i < 300 && out.find("\x1b[?25h") == std::string::npos; ++i) drain(10);
  }
  void send(const std::string& s) { (void)::write(master, s.data(), s.size()); }
  int wait() {
    int status = 0;
    for (int i = 0; i < 500; ++i) {
      drain(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (::waitpid(pid, &status, WNOHANG) == pid)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  ~PtyRun() {
    if (master >= 0) ::close(master);
  }
};

bool restored(const std::string& out) {
  const auto alt = out.rfind("\x1b[?1049l");
  const auto entered = out.rfind("\x1b[?1049h");
  return alt != std::string::npos && out.find("\x1b[?7h") != std::string::npos &&
         (entered == std::string::npos || entered < alt);
}

TEST(RealTerminal, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* what;
    std::string keys;
    int sig;
    int rc;
  };
  const Case cases[] = {
      {"Ctrl-C", "\x03", 0, 130},
      {"SIGTERM", "", SIGTERM, 143},
      {"SIGHUP", "", SIGHUP, 129},
      {"SIGUSR1", "", SIGUSR1, 138},
      {"SIGALRM", "", SIGALRM, 142},
      {"SIGXCPU", "", SIGXCPU, 152},
      {"quit key", "x145\rL\rzs50\r0\rnnD\rsfn0.5\r-150\r0.05\r30\r5\r80\r0.4\r-40\riq", 0, 0},
  };
  for (const auto& c : cases) {
    PtyRun run;
    run.start(80, 25);
    run.waitForFirstFrame();
    if (!c.keys.empty()) run.send(c.keys);
    if (c.sig) ::kill(run.pid, c.sig);
    EXPECT_EQ(run.wait(), c.rc) << c.what;
    EXPECT_TRUE(restored(run.out)) << c.what;
    // Ended normally, the last screen is written again after the alternate
    // screen is left, the same characters in the same colours, so that its
    // figures stay in the scrollback; ended by a key or a signal, nothing.
    const std::size_t left = run.out.rfind("\x1b[?1049l");
    const std::string after = run.out.substr(left + 8);
    if (c.rc != 0) {
      EXPECT_EQ(after.find("ZARVOLIN"), std::string::npos) << c.what;
      continue;
    }
    // The screen the program ended with, as batch use prints it.
    std::string keys = c.keys;
    std::replace(keys.begin(), keys.end(), '\r', '\n');
    std::string page;
    const std::string cmd = "printf '%s' '" + keys + "' | '" + ZV_BINARY + "' 2>/dev/null";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
      char buf[4096];
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) page.append(buf, n);
      ::pclose(p);
    }
    page = page.substr(0, page.rfind("\f\n"));
    page = page.substr(page.rfind("\f\n") == std::string::npos ? 0 : page.rfind("\f\n") + 2);
    test::Emulator kept(80, 30);
    kept.feed(after);
    std::string shown;
    bool coloured = false;
    for (int r = 1; r <= Screen::kRows; ++r) {
      std::string row = kept.rowText(r);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      shown += row + "\n";
      for (int col = 1; col <= Screen::kCols; ++col) coloured |= kept.at(col, r).bg > 0;
    }
    const std::regex clock("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}/[0-9]{2}:[0-9]{2}:[0-9]{2}");
    EXPECT_EQ(std::regex_replace(shown, clock, "(clock)"),
              std::regex_replace(page, clock, "(clock)"));
    EXPECT_TRUE(coloured);
    EXPECT_EQ(kept.cursor(), std::make_pair(1, 26));
  }
}

// A terminal that stops reading (its window frozen, a stuck link): output
// fills the pseudo-terminal until every write blocks, and a storm of window
// changes arrives on top. A terminating signal still ends the run, at once
// and with its code, and the terminal's modes are given back.
TEST(RealTerminal, ASignalEndsTheRunWhileTheTerminalDoesNotRead) {
  for (int sig : {SIGTERM, SIGHUP}) {
    PtyRun run;
    run.start(80, 25);
    run.waitForFirstFrame();
    struct termios raw {};
    ASSERT_EQ(::tcgetattr(run.master, &raw), 0);
    ASSERT_EQ(raw.c_lflag & ICANON, 0u);  // the program has set the terminal up
    // Each window change redraws the whole screen, none of it read.
    for (int i = 0; i < 400; ++i) {
      ::kill(run.pid, SIGWINCH);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // More changes than a pipe of one byte a signal could hold.
    for (int i = 0; i < 100000; ++i) ::kill(run.pid, SIGWINCH);
    int status = 0;
    ASSERT_EQ(::waitpid(run.pid, &status, WNOHANG), 0);  // still waiting on the terminal
    ::kill(run.pid, sig);
    // Waited for without reading the terminal.
    for (int i = 0; i < 300 && ::waitpid(run.pid, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::waitpid(run.pid, &status, WNOHANG) == 0) {
      ::kill(run.pid, SIGKILL);
      ::waitpid(run.pid, &status, 0);
      ADD_FAILURE() << "signal " << sig << " did not end the run";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << sig << " " << status;
    struct termios after {};
    ASSERT_EQ(::tcgetattr(run.master, &after), 0);
    EXPECT_NE(after.c_lflag & ICANON, 0u) << sig;
    EXPECT_NE(after.c_lflag & ECHO, 0u) << sig;
  }
}

// The processor time a process has used so far, in clock ticks.
long cpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// A terminal left non-blocking whose output is blocked: the program waits
// for it (poll) instead of retrying the write at full speed, and still ends
// on a signal.
TEST(RealTerminal, ANonBlockingTerminalThatDoesNotReadIsWaitedFor) {
  PtyRun run;
  run.start(80, 25, ZV_SOURCE_DIR, true);
  run.waitForFirstFrame();
  for (int i = 0; i < 400; ++i) {
    ::kill(run.pid, SIGWINCH);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const long before = cpuTicks(run.pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const long used = cpuTicks(run.pid) - before;
  EXPECT_LT(used, ::sysconf(_SC_CLK_TCK) / 4) << "ticks of processor time in a second";
  ::kill(run.pid, SIGTERM);
  EXPECT_EQ(run.wait(), 143);
}

// Keys typed while the program starts (before it has set the terminal up)
// reach it in order: the "x" that leaves the title screen is not thrown
// away, so "145" is the frequency and not "1" leaving the title and "45".
TEST(RealTerminal, KeysTypedDuringTheStartAreKept) {
  PtyRun run;
  run.start(80, 25);
  run.send("x");
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  run.send("145\rL\rzs50\r0\rnnD\rzs0.1\r120\rnan0\r2000\r");
  for (int i = 0; i < 100; ++i) {
    const std::size_t before = run.out.size();
    run.drain(100);
    if (run.out.size() == before && i > 2) break;
  }
  test::Emulator em;
  em.feed(run.out.substr(run.out.find("\x1b[?1049h")));
  std::string shown;
  for (int r = 1; r <= Screen::kRows; ++r) shown += em.rowText(r) + "\n";
  EXPECT_NE(shown.find("145.000 MHz"), std::string::npos) << shown;
  ::kill(run.pid, SIGTERM);
  EXPECT_EQ(run.wait(), 143);
}

// Whole sessions typed into the real binary on a pseudo-terminal, every byte
// it writes decoded by a terminal emulator: once the program waits for more
// keys, the emulator shows the same final screen as the batch run's golden
// output (whose clock is masked). These sessions end by running out of keys.
TEST(RealTerminal, TypedSessionsLeaveTheGoldenScreenOnAnEmulator) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(ZV_SOURCE_DIR) / "tests" / "sessions";
  const fs::path work = fs::temp_directory_path() / ("zv-pty-" + std::to_string(::getpid()));
  fs::create_directories(work);
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  const std::regex clock("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4}/[0-9]{2}:[0-9]{2}:[0-9]{2}");
  for (const char* name : {"foundation_overview", "amplifier_stable", "amplifier_unstable"}) {
    std::string keys;
    {
      // The keys without the script's comment lines, as the session test reads them.
      const std::string script = slurp(dir / (std::string(name) + ".keys"));
      for (std::size_t i = 0; i < script.size();) {
        std::size_t end = script.find('\n', i);
        end = end == std::string::npos ? script.size() : end + 1;
        if (script[i] != '#') keys += script.substr(i, end - i);
        i = end;
      }
    }
    for (char& c : keys)
      if (c == '\n') c = '\r';  // Return, as a terminal in raw mode sends it
    std::string golden = slurp(dir / (std::string(name) + ".out"));
    golden = golden.substr(0, golden.rfind('\f'));
    golden = golden.substr(golden.rfind('\f') == std::string::npos ? 0 : golden.rfind('\f') + 2);
    PtyRun run;
    run.start(80, 25, work.string());
    run.waitForFirstFrame();
    run.send(keys);
    // Until the program has been quiet for a while.
    for (int i = 0; i < 100; ++i) {
      const std::size_t before = run.out.size();
      run.drain(100);
      if (run.out.size() == before && i > 2) break;
    }
    test::Emulator em;
    em.feed(run.out);
    std::string shown;
    for (int r = 1; r <= Screen::kRows; ++r) {
      std::string row = em.rowText(r);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      shown += row + "\n";
    }
    EXPECT_EQ(std::regex_replace(shown, clock, "DD.MM.YYYY/hh:mm:ss"), golden) << name;
    ::kill(run.pid, SIGTERM);
    EXPECT_EQ(run.wait(), 143) << name;
  }
  fs::remove_all(work);
}

// An interactive shell on a pseudo-terminal starts the program through a
// wrapper script that execs it; Ctrl-Z, then fg, must bring it back drawn
// and taking keys every time, not stopped again by SIGTTOU. A SIGTTIN or
// SIGTTOU sent by kill stops it the same way, the terminal given back first.
TEST(RealTerminal, SuspendAndResumeThroughAWrapperScriptComesBack) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zv-wrap-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "run.sh").string();
  {
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "echo $$ > '%s/pid'; cd '%s' && exec '%s'\n", dir.c_str(), ZV_SOURCE_DIR,
                 ZV_BINARY);
    std::fclose(f);
  }
  PtyRun run;
  run.master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(run.master, 0);
  ASSERT_EQ(::grantpt(run.master), 0);
  ASSERT_EQ(::unlockpt(run.master), 0);
  const std::string slave = ::ptsname(run.master);
  run.pid = ::fork();
  ASSERT_GE(run.pid, 0);
  if (run.pid == 0) {
    test::becomePtyChild(slave, 80, 25);
    ::setenv("PS1", "SHELL> ", 1);
    ::execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto waitFor = [&](const std::string& what, std::size_t from) {
    for (int i = 0; i < 300; ++i) {
      if (run.out.find(what, from) != std::string::npos) return true;
      run.drain(10);
    }
    return false;
  };
  ASSERT_TRUE(waitFor("SHELL> ", 0));
  run.send("bash '" + script + "'\r");
  ASSERT_TRUE(waitFor("\x1b[?25h", 0));
  for (int round = 0; round < 5; ++round) {
    std::size_t mark = run.out.size();
    run.send("\x1a");  // Ctrl-Z
    ASSERT_TRUE(waitFor("SHELL> ", mark)) << "round " << round;
    mark = run.out.size();
    run.send("fg\r");
    // Back: the alternate screen is entered again and the screen redrawn.
    ASSERT_TRUE(waitFor("\x1b[?1049h", mark)) << "round " << round;
    ASSERT_TRUE(waitFor("\x1b[?25h", mark)) << "round " << round;
  }
  pid_t pid = 0;
  std::ifstream(dir / "pid") >> pid;
  ASSERT_GT(pid, 0);
  for (int sig : {SIGTTIN, SIGTTOU}) {
    std::size_t mark = run.out.size();
    ::kill(pid, sig);
    ASSERT_TRUE(waitFor("SHELL> ", mark)) << sig;
    EXPECT_TRUE(restored(run.out.substr(mark))) << sig;
    mark = run.out.size();
    run.send("fg\r");
    ASSERT_TRUE(waitFor("\x1b[?1049h", mark)) << sig;
    ASSERT_TRUE(waitFor("\x1b[?25h", mark)) << sig;
  }
  // Continued in the background it leaves the shell's terminal alone and
  // is not stopped again; brought to the front it draws again.
  std::size_t mark = run.out.size();
  run.send("\x1a");
  ASSERT_TRUE(waitFor("SHELL> ", mark));
  run.send("bg\r");
  run.drain(300);
  mark = run.out.size();
  run.send("jobs\r");
  ASSERT_TRUE(waitFor("SHELL> ", mark));
  EXPECT_NE(run.out.find("Running", mark), std::string::npos) << run.out.substr(mark);
  EXPECT_EQ(run.out.find("\x1b[?1049h", mark), std::string::npos);
  mark = run.out.size();
  run.send("fg\r");
  ASSERT_TRUE(waitFor("\x1b[?1049h", mark));
  ASSERT_TRUE(waitFor("\x1b[?25h", mark));
  // And it still takes keys: Ctrl-C ends it with 130, seen by the shell.
  mark = run.out.size();
  run.send("\x03");
  ASSERT_TRUE(waitFor("SHELL> ", mark));
  run.send("echo rc=$?\r");
  EXPECT_TRUE(waitFor("rc=130", mark));
  // Started in the background it waits, stopped, without touching the
  // terminal, and takes it when brought to the front.
  mark = run.out.size();
  run.send("bash '" + script + "' &\r");
  run.drain(500);
  run.send("jobs\r");
  run.drain(300);
  EXPECT_EQ(run.out.find("\x1b[?1049h", mark), std::string::npos);
  EXPECT_NE(run.out.find("Stopped", mark), std::string::npos) << run.out.substr(mark);
  mark = run.out.size();
  run.send("fg\r");
  EXPECT_TRUE(waitFor("\x1b[?1049h", mark));
  EXPECT_TRUE(waitFor("\x1b[?25h", mark));
  run.send("\x03");
  run.drain(200);
  run.send("exit\r");
  run.wait();
  std::filesystem::remove_all(dir);
}

TEST(RealTerminal, ASmallWindowGetsAMessageNamingBothSizes) {
  PtyRun run;
  run.start(70, 20);
  for (int i = 0; i < 300 && run.out.find("70 x 20") == std::string::npos; ++i) run.drain(10);
  ::kill(run.pid, SIGTERM);
  EXPECT_EQ(run.wait(), 143);
  EXPECT_NE(run.out.find("70 x 20"), std::string::npos);
  EXPECT_TRUE(restored(run.out));
}

}  // namespace
}  // namespace zv
