// The interactive front end on a real terminal: raw mode, the alternate
// screen, signals, resizing, key decoding and presenting the screen model.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "terminal/capture.h"
#include "terminal/front_end.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/sys.h"

namespace zv {

// Records each change made to the terminal together with its undo, and
// undoes them in reverse order: on leave(), on destruction, around a suspend.
class TerminalGuard {
 public:
  TerminalGuard(Sys& sys, int inFd, int outFd) : sys_(sys), in_(inFd), out_(outFd) {}
  ~TerminalGuard() { leave(); }
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;
  // Raw mode and the alternate screen; false when standard input is no terminal.
  bool enter();
  void leave();
  // The same for a run ended by a signal, whatever the terminal does: the
  // modes restored at once, and of the sequences what the terminal takes
  // within a short time.
  void leavePromptly();
  bool active() const { return !undo_.empty(); }

 private:
  // From now on until the end of leave(): writes that do not wait.
  void beginPrompt();
  void put(std::string_view seq);
  Sys& sys_;
  int in_, out_;
  std::vector<std::function<void()>> undo_;
  bool promptly_ = false;
  int savedFlags_ = -1;
  std::chrono::steady_clock::time_point deadline_;
};

// The key source of the interactive front end. Every read first presents the
// screen model (only the changed cells), then waits for bytes or a signal.
class TerminalKeyboard : public Keyboard {
 public:
  using Capture = std::function<std::string(const Screen&)>;
  TerminalKeyboard(Sys& sys, int inFd, int outFd, const Screen& screen, TerminalGuard& guard,
                   ColourMode mode, Capture capture);
  int readKey() override;
  // The terminal sends UTF-8: a character above 127, which the decoder made
  // the CP437 code the screen shows, was the UTF-8 encoding of its Unicode
  // equivalent, and that is what it stands for in a file's name.
  std::string typedBytes(int key) const override;
  // Presents the screen now (or the small-window message).
  void present();
  // Handles a signal the loop has taken; throws ProgramEnd for the ones that
  // end the run.
  void handleSignal(int sig);

 private:
  void checkSize();
  // Handles the signals recorded since the last call, one ending the run first.
  void takeSignals();
  void output(const std::string& bytes);
  // After a continue: takes the terminal back when in the foreground.
  void resume();
  Sys& sys_;
  int in_, out_;
  const Screen& screen_;
  TerminalGuard& guard_;
  ColourMode mode_;
  Capture capture_;
  KeyDecoder decoder_;
  std::vector<int> queue_;
  TerminalState shown_;
  int cols_ = 80, rows_ = 25;
  bool sizeKnown_ = false;
  bool askedResize_ = false;
  bool smallShown_ = false;
  bool background_ = false;
  std::string overlay_;  // print-screen message shown until the next key
};

// True for the signals whose default action ends the program and that can
// be caught (INT, TERM, HUP, QUIT, USR1, ALRM, the real-time ones ...): the
// terminal is restored and the run ends with 128 + the signal's number.
// The crash signals (SEGV, BUS, FPE, ILL, ABRT) restore and die by their
// signal instead; SIGXFSZ and SIGPIPE are ignored so that the write fails.
bool endsTheRun(int sig);

// The message shown while the window is smaller than 80 x 25.
std::string smallWindowMessage(int cols, int rows);

// The screen for the normal screen once the alternate one is left: 25 lines
// of 80 characters in their colours, each ending in the default colours.
std::string screenForScrollback(const Screen& screen, ColourMode mode);

// Runs the program on the terminal of standard input and output; returns the
// exit code. The terminal is restored on every way out. `body` is the program
// run on `console`; `compose` gives the print-screen its report files (none:
// the screen alone).
int runTerminal(Console& console, const ProgramBody& body, const CaptureComposer& compose = {});

}  // namespace zv
