#include "terminal/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal/batch.h"
#include "terminal/capture.h"
#include "terminal/front_end.h"
#include "terminal/system_clock.h"

namespace zv {

namespace {

// Signal handling keeps what it must here and only here: the self-pipe that
// the handlers write the signal number into, and what the crash handler
// needs to give the terminal back with async-signal-safe calls alone.
int gSignalPipe[2] = {-1, -1};
struct termios gSavedTermios;
std::atomic<bool> gTermiosSaved{false};
constexpr char kRestoreSeq[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

void onSignal(int sig) {
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  if (gSignalPipe[1] >= 0) (void)::write(gSignalPipe[1], &b, 1);
  errno = saved;
}

void onCrash(int sig) {
  (void)::write(STDOUT_FILENO, kRestoreSeq, sizeof kRestoreSeq - 1);
  if (gTermiosSaved.load()) {
    // Blocked, SIGTTOU cannot stop a program restoring from the background.
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &old);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTermios);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void installHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a signal wakes the poll at once
  for (int sig : {SIGWINCH, SIGTSTP, SIGCONT}) ::sigaction(sig, &sa, nullptr);
  for (int sig = 1; sig <= SIGRTMAX; ++sig)
    if (endsTheRun(sig)) ::sigaction(sig, &sa, nullptr);
  struct sigaction crash {};
  crash.sa_handler = onCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &crash, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  // A file-size limit makes a capture's write fail with EFBIG, reported as
  // any failed capture, instead of killing the program mid-file.
  ::signal(SIGXFSZ, SIG_IGN);
}

bool makePipe() {
  if (::pipe(gSignalPipe) != 0) return false;
  for (int fd : gSignalPipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

}  // namespace

bool endsTheRun(int sig) {
  switch (sig) {
    case SIGINT:
    case SIGTERM:
    case SIGHUP:
    case SIGQUIT:
    case SIGUSR1:
    case SIGUSR2:
    case SIGALRM:
    case SIGVTALRM:
    case SIGPROF:
    case SIGXCPU:
    case SIGTRAP:
    case SIGSYS:
#ifdef SIGPOLL
    case SIGPOLL:
#endif
#ifdef SIGPWR
    case SIGPWR:
#endif
#ifdef SIGSTKFLT
    case SIGSTKFLT:
#endif
      return true;
    default:
      // The real-time signals end a program by default too.
      return sig >= SIGRTMIN && sig <= SIGRTMAX;
  }
}

bool TerminalGuard::enter() {
  struct termios saved {};
  if (sys_.tcgetattr(in_, &saved) != 0) return false;
  gSavedTermios = saved;
  gTermiosSaved.store(true);
  struct termios raw = saved;
  // Return arrives as CR (no CR-to-NL translation); Ctrl-S, Ctrl-Q and
  // Ctrl-P reach the program instead of flow control; no parity stripping.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  // Output goes out exactly as written: every position is set explicitly.
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  // No echo and no line buffering: keys are read one at a time and drawn by
  // the program. ISIG stays, so Ctrl-C and Ctrl-Z raise their signals.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (sys_.tcsetattr(in_, TCSAFLUSH, &raw) != 0) return false;
  undo_.push_back([this, saved] { sys_.tcsetattr(in_, TCSAFLUSH, &saved); });
  // The alternate screen keeps the user's scrollback untouched.
  sys_.writeAll(out_, "\x1b[?1049h");
  undo_.push_back([this] { sys_.writeAll(out_, "\x1b[?1049l"); });
  // Autowrap off, so that the bottom-right cell never scrolls the screen.
  sys_.writeAll(out_, "\x1b[?7l");
  undo_.push_back([this] { sys_.writeAll(out_, "\x1b[?7h"); });
  undo_.push_back([this] { sys_.writeAll(out_, "\x1b[0m\x1b[?25h"); });
  return true;
}

void TerminalGuard::leave() {
  while (!undo_.empty()) {
    undo_.back()();
    undo_.pop_back();
  }
}

std::string smallWindowMessage(int cols, int rows) {
  return "ZARVOLIN needs a window of at least 80 x 25; this one is " + std::to_string(cols) +
         " x " + std::to_string(rows) + ". Please enlarge it.";
}

TerminalKeyboard::TerminalKeyboard(Sys& sys, int inFd, int outFd, const Screen& screen,
                                   TerminalGuard& guard, ColourMode mode, Capture capture)
    : sys_(sys),
      in_(inFd),
      out_(outFd),
      screen_(screen),
      guard_(guard),
      mode_(mode),
      capture_(std::move(capture)) {}

void TerminalKeyboard::output(const std::string& bytes) {
  if (bytes.empty()) return;
  sys_.writeAll(out_, bytes);
  bytes_ += bytes.size();
}

void TerminalKeyboard::checkSize() {
  int c = 80, r = 25;
  if (sys_.windowSize(out_, c, r)) {
    cols_ = c;
    rows_ = r;
  }
  sizeKnown_ = true;
}

void TerminalKeyboard::present() {
  if (!sizeKnown_) checkSize();
  if (cols_ < Screen::kCols || rows_ < Screen::kRows) {
    if (!askedResize_) {
      // Many emulators honour this request to resize the window.
      output("\x1b[8;25;80t");
      askedResize_ = true;
    }
    if (!smallShown_) {
      // Autowrap is off, so the message is broken into rows by hand.
      const std::string msg = smallWindowMessage(cols_, rows_);
      std::string out = "\x1b[0m\x1b[2J";
      std::size_t pos = 0;
      const std::size_t width = static_cast<std::size_t>(std::max(cols_, 1));
      for (int row = 1; row <= rows_ && pos < msg.size(); ++row) {
        std::size_t len = std::min(width, msg.size() - pos);
        if (pos + len < msg.size()) {
          const std::size_t blank = msg.rfind(' ', pos + len);
          if (blank != std::string::npos && blank > pos) len = blank - pos;
        }
        out += "\x1b[" + std::to_string(row) + ";1H" + msg.substr(pos, len);
        pos += len;
        while (pos < msg.size() && msg[pos] == ' ') ++pos;
      }
      output(out);
      smallShown_ = true;
      shown_.valid = false;
    }
    return;
  }
  // A larger window shows the screen at its top-left; its margin is left in
  // the terminal's own colours.
  shown_.wide = cols_ > Screen::kCols || rows_ > Screen::kRows;
  smallShown_ = false;
  if (overlay_.empty()) {
    output(renderFrame(shown_, screen_, screen_.cursorCol(), screen_.cursorRow(), mode_));
    return;
  }
  // The print-screen message covers the bottom rows of a copy; the screen
  // model itself is not touched.
  Screen shownCopy = screen_;
  shownCopy.window(1, 24, 80, 25);
  shownCopy.textBackground(1);
  shownCopy.textColor(15);
  shownCopy.clrScr();
  shownCopy.write(overlay_.substr(0, 159));
  output(renderFrame(shown_, shownCopy, 80, 25, mode_));
}

void TerminalKeyboard::handleSignal(int sig) {
  if (endsTheRun(sig)) throw ProgramEnd{128 + sig};
  switch (sig) {
    case SIGWINCH:
      checkSize();
      smallShown_ = false;
      shown_.valid = false;
      return;
    case SIGTSTP: {
      guard_.leave();
      ::signal(SIGTSTP, SIG_DFL);
      ::raise(SIGTSTP);  // stops here until the shell continues us
      installHandlers();
      resume();
      return;
    }
    case SIGCONT:
      // Continued after a stop we did not arrange: take the terminal back.
      guard_.leave();
      resume();
      return;
    default:
      return;
  }
}

void TerminalKeyboard::resume() {
  // Continued in the background (`bg`): the terminal is the shell's, so it
  // is left alone until a later continue finds the program in front again.
  background_ = !sys_.foreground(in_);
  if (background_) return;
  guard_.enter();
  checkSize();
  smallShown_ = false;
  shown_.valid = false;
}

std::string TerminalKeyboard::typedBytes(int key) const {
  if (key < 128 || key > 255) return Keyboard::typedBytes(key);
  std::string bytes;
  appendUtf8(bytes, cp437ToUnicode(static_cast<std::uint8_t>(key)));
  return bytes;
}

int TerminalKeyboard::readKey() {
  for (;;) {
    if (background_) {
      // Neither drawing nor reading (which would stop the program on
      // SIGTTIN) until it is in front again. A shell's fg does not continue
      // a job that is running, so the check is repeated a few times a second.
      struct pollfd sp {
        gSignalPipe[0], POLLIN, 0
      };
      const int n = sys_.poll(&sp, gSignalPipe[0] >= 0 ? 1 : 0, 200);
      if (n > 0) {
        unsigned char sigs[16];
        const ssize_t got = sys_.read(gSignalPipe[0], sigs, sizeof sigs);
        for (ssize_t i = 0; i < got; ++i) handleSignal(sigs[i]);
      }
      if (background_ && sys_.foreground(in_)) resume();
      continue;
    }
    while (!queue_.empty()) {
      const int k = queue_.front();
      queue_.erase(queue_.begin());
      const bool small = cols_ < Screen::kCols || rows_ < Screen::kRows;
      if (small) continue;  // typing into a window too small to show it is dropped
      if (k == kPrintScreenEvent) {
        overlay_ = capture_ ? capture_(screen_) : std::string("Print-screen is not available");
        continue;
      }
      overlay_.clear();
      return k;
    }
    present();
    struct pollfd fds[2] = {{in_, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
    const int n = sys_.poll(fds, gSignalPipe[0] >= 0 ? 2 : 1, decoder_.pending() ? 50 : -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ProgramEnd{1};
    }
    if (n == 0) {
      decoder_.timeout(queue_);
      continue;
    }
    if (gSignalPipe[0] >= 0 && (fds[1].revents & POLLIN)) {
      unsigned char sigs[16];
      const ssize_t got = sys_.read(gSignalPipe[0], sigs, sizeof sigs);
      for (ssize_t i = 0; i < got; ++i) handleSignal(sigs[i]);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      unsigned char buf[256];
      const ssize_t got = sys_.readRetry(in_, buf, sizeof buf);
      if (got <= 0) throw ProgramEnd{128 + SIGHUP};  // the terminal has gone away
      for (ssize_t i = 0; i < got; ++i) decoder_.feed(buf[i], queue_);
    }
  }
}

int runTerminal(Console& console, const ProgramBody& body, const CaptureComposer& compose) {
  if (!makePipe()) return runBatch(console, body, compose);
  installHandlers();
  const char* ct = std::getenv("COLORTERM");
  const ColourMode mode = ct && (std::strcmp(ct, "truecolor") == 0 || std::strcmp(ct, "24bit") == 0)
                              ? ColourMode::TrueColour
                              : ColourMode::Ansi16;
  console.now = systemNow;
  int code = 0;
  std::string report;
  {
    TerminalGuard guard(realSys(), STDIN_FILENO, STDOUT_FILENO);
    // Started in the background (`zarvolin &`): the terminal is the shell's
    // until the program is brought to the front; stop as a program that
    // writes to it would (the SIGTTOU that tcsetattr no longer raises).
    while (!realSys().foreground(STDIN_FILENO)) {
      ::raise(SIGTTOU);
      ::usleep(200000);
    }
    if (!guard.enter()) return runBatch(console, body, compose);
    TerminalKeyboard keys(realSys(), STDIN_FILENO, STDOUT_FILENO, console.screen, guard, mode,
                          [compose](const Screen& scr) { return captureScreen(scr, "", compose); });
    console.keys = &keys;
    try {
      const RunEnd end = body();
      report = end.error;
      code = end.exitCode;
    } catch (const InputExhausted&) {
      code = kExitInputEnded;
    } catch (const ProgramEnd& e) {
      code = e.exitCode;
    }
    console.keys = nullptr;
  }
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  return code;
}

}  // namespace zv
