#include "terminal/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "terminal/batch.h"
#include "terminal/capture.h"
#include "terminal/front_end.h"
#include "terminal/signals.h"
#include "terminal/system_clock.h"

namespace zv {

namespace {

// What the crash handler needs to give the terminal back with
// async-signal-safe calls alone; the other signals are only recorded
// (terminal/signals.h) and acted on by the loop.
struct termios gSavedTermios;
std::atomic<bool> gTermiosSaved{false};
constexpr char kRestoreSeq[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

void onCrash(int sig) {
  // Written only as far as the terminal takes it at once: a terminal that
  // has stopped reading must not hold the crash up.
  const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  (void)::write(STDOUT_FILENO, kRestoreSeq, sizeof kRestoreSeq - 1);
  if (flags >= 0) ::fcntl(STDOUT_FILENO, F_SETFL, flags);
  if (gTermiosSaved.load()) {
    // Blocked, SIGTTOU cannot stop a program restoring from the background.
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &old);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// The stops (Ctrl-Z, and SIGTTIN or SIGTTOU sent by kill) give the terminal
// back before the program stops; the continue takes it again.
constexpr int kTerminalSignals[] = {SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT};

void installHandlers() {
  for (int sig : kTerminalSignals) signals::record(sig, false);
  for (int sig = 1; sig <= SIGRTMAX; ++sig)
    if (endsTheRun(sig)) signals::record(sig, true);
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

bool endingSignal() { return signals::ending() != 0; }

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
  if (sys_.tcsetattr(in_, TCSANOW, &raw) != 0) return false;
  // Given back at once (TCSAFLUSH would first wait until the terminal has
  // read every byte, for ever if it has stopped reading), then what was typed
  // for the program is dropped rather than left to the shell.
  undo_.push_back([this, saved] {
    sys_.tcsetattr(in_, TCSANOW, &saved);
    sys_.discardInput(in_);
  });
  // The alternate screen keeps the user's scrollback untouched.
  sys_.writeAll(out_, "\x1b[?1049h");
  undo_.push_back([this] { put("\x1b[?1049l"); });
  // Autowrap off, so that the bottom-right cell never scrolls the screen.
  sys_.writeAll(out_, "\x1b[?7l");
  undo_.push_back([this] { put("\x1b[?7h"); });
  undo_.push_back([this] { put("\x1b[0m\x1b[?25h"); });
  return true;
}

void TerminalGuard::leave() {
  while (!undo_.empty()) {
    undo_.back()();
    undo_.pop_back();
  }
  if (promptly_) {
    if (savedFlags_ >= 0) sys_.setStatusFlags(out_, savedFlags_);
    promptly_ = false;
  }
}

void TerminalGuard::leavePromptly() {
  if (undo_.empty()) return;
  beginPrompt();
  leave();
}

void TerminalGuard::beginPrompt() {
  if (promptly_) return;
  promptly_ = true;
  deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  // For these writes only: the descriptor's flags are shared with the shell.
  savedFlags_ = sys_.statusFlags(out_);
  if (savedFlags_ >= 0) sys_.setStatusFlags(out_, savedFlags_ | O_NONBLOCK);
}

void TerminalGuard::put(std::string_view seq) {
  if (!promptly_) {
    // A signal that ends the run while the terminal does not take these
    // bytes: the rest of the way out is made promptly.
    if (sys_.writeAll(out_, seq, endingSignal) || !endingSignal()) return;
    beginPrompt();
    return;
  }
  // What the terminal takes before the deadline; the rest is given up.
  while (!seq.empty()) {
    const ssize_t n = sys_.write(out_, seq.data(), seq.size());
    if (n > 0) {
      seq.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline_ - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return;
    struct pollfd p {
      out_, POLLOUT, 0
    };
    sys_.poll(&p, 1, static_cast<int>(left));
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
  // A terminal that does not read blocks the write: a signal that ends the
  // run gives it up, since the user would otherwise have only SIGKILL left.
  if (!sys_.writeAll(out_, bytes, endingSignal) && endingSignal()) handleSignal(signals::ending());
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
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU: {
      guard_.leave();
      ::signal(sig, SIG_DFL);
      ::raise(sig);  // stops here until the shell continues us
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

void TerminalKeyboard::takeSignals() {
  const std::vector<int> sigs = signals::take();
  if (endingSignal()) handleSignal(signals::ending());
  for (int sig : sigs) handleSignal(sig);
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
  const int wake = signals::wakeFd();
  for (;;) {
    if (background_) {
      // Neither drawing nor reading (which would stop the program on
      // SIGTTIN) until it is in front again. A shell's fg does not continue
      // a job that is running, so the check is repeated a few times a second.
      struct pollfd sp {
        wake, POLLIN, 0
      };
      if (sys_.poll(&sp, wake >= 0 ? 1 : 0, 200) > 0 || endingSignal()) takeSignals();
      if (background_ && sys_.foreground(in_)) resume();
      continue;
    }
    while (!queue_.empty()) {
      // Queued print-screens each finish whole, but a signal that ends the
      // run is not kept waiting behind them.
      if (endingSignal()) handleSignal(signals::ending());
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
    struct pollfd fds[2] = {{in_, POLLIN, 0}, {wake, POLLIN, 0}};
    const int n = sys_.poll(fds, wake >= 0 ? 2 : 1, decoder_.pending() ? 50 : -1);
    if (n < 0) {
      if (errno == EINTR) {
        if (endingSignal()) handleSignal(signals::ending());
        continue;
      }
      throw ProgramEnd{1};
    }
    if (n == 0) {
      decoder_.timeout(queue_);
      continue;
    }
    if (wake >= 0 && (fds[1].revents & POLLIN)) takeSignals();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      unsigned char buf[256];
      const ssize_t got = retryOnEintr([&] { return sys_.read(in_, buf, sizeof buf); });
      // A terminal left non-blocking may have nothing after all: poll again.
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (got <= 0) throw ProgramEnd{128 + SIGHUP};  // the terminal has gone away
      for (ssize_t i = 0; i < got; ++i) decoder_.feed(buf[i], queue_);
    }
  }
}

std::string screenForScrollback(const Screen& screen, ColourMode mode) {
  std::string out;
  out.reserve(Screen::kRows * (Screen::kCols + 40));
  for (int r = 1; r <= Screen::kRows; ++r) {
    int fg = -1, bg = -1;
    for (int c = 1; c <= Screen::kCols; ++c) {
      const Cell& cell = screen.at(c, r);
      if (cell.fg != fg || cell.bg != bg) {
        fg = cell.fg;
        bg = cell.bg;
        out += "\x1b[" + sgrFor(fg, bg, mode) + "m";
      }
      appendUtf8(out, cp437ToUnicode(cell.ch));
    }
    // The colours end with the row, so a wider window's margin and the
    // shell's prompt after the screen keep the terminal's own.
    out += "\x1b[0m\r\n";
  }
  return out;
}

int runTerminal(Console& console, const ProgramBody& body, const CaptureComposer& compose) {
  if (!signals::open()) return runBatch(console, body, compose);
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
    // The handlers come after, so that this SIGTTOU stops.
    while (!realSys().foreground(STDIN_FILENO)) {
      ::raise(SIGTTOU);
      ::usleep(200000);
    }
    installHandlers();
    if (!guard.enter()) {
      // No terminal after all: batch use, where a stop is a stop.
      for (int sig : kTerminalSignals) ::signal(sig, SIG_DFL);
      return runBatch(console, body, compose);
    }
    CaptureNumbering numbering;
    TerminalKeyboard keys(realSys(), STDIN_FILENO, STDOUT_FILENO, console.screen, guard, mode,
                          [compose, &numbering](const Screen& scr) {
                            return captureScreen(scr, "", compose, &numbering);
                          });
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
    // Ended by a signal: the terminal may not be reading, so what cannot be
    // written at once is given up rather than waited for.
    if (endingSignal()) guard.leavePromptly();
  }
  // Ended normally: the last screen, whose figures the alternate screen took
  // away with it, stays in the terminal's scrollback.
  if (code == 0 && !endingSignal() &&
      !realSys().writeAll(STDOUT_FILENO, screenForScrollback(console.screen, mode), endingSignal) &&
      endingSignal())
    code = 128 + signals::ending();
  if (!report.empty()) sayError(report);
  return code;
}

}  // namespace zv
