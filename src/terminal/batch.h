// Batch use: keys come from a file descriptor that is not a terminal, one
// byte a key, and the screen is printed as text at every Ctrl-P byte.
#pragma once

#include <functional>
#include <string>

#include "screen/console.h"
#include "terminal/capture.h"

namespace zv {

inline constexpr int kCtrlP = 16;
// Exit code when the keys run out before the program ends.
inline constexpr int kExitInputEnded = 3;
// Exit code when a page cannot be written to standard output (a full disk):
// the run stops at once with a line on standard error.
inline constexpr int kExitOutputFailed = 74;
// Exit code of a batch run that otherwise ended regularly but in which a
// print-screen's files could not be written (each failure was said on
// standard error): a script must not take the missing files for written.
inline constexpr int kExitCaptureFailed = 73;
// Exit code when the reader of standard output has gone away (`| head`):
// the run ends quietly, with the code a shell gives a filter ended by SIGPIPE.
inline constexpr int kExitReaderGone = 141;

// Thrown when a page could not be written; `error` is the system's errno.
struct OutputFailed {
  int error;
};

// The screen as batch use prints it: 25 lines, trailing blanks trimmed, then
// a line holding only a form feed.
std::string batchPage(const Screen& screen);

class BatchKeyboard : public Keyboard {
 public:
  // At a print-screen byte the page goes to outFd; `capture`, when given,
  // also writes the capture files and its message goes to standard error.
  using Capture = std::function<CaptureResult(const Screen&)>;
  BatchKeyboard(int inFd, int outFd, const Screen& screen, Capture capture = {})
      : in_(inFd), out_(outFd), screen_(screen), capture_(std::move(capture)) {}
  int readKey() override;
  // How many print-screens could not write their files.
  int failedCaptures() const { return failedCaptures_; }

 private:
  int nextByte();
  int in_, out_;
  const Screen& screen_;
  Capture capture_;
  char buf_[4096];
  std::size_t len_ = 0, pos_ = 0;
  bool eof_ = false;
  int failedCaptures_ = 0;
};

// Writes a page to standard output; throws OutputFailed when it cannot, and
// ProgramEnd when a signal that ends the run gave the write up.
void writePage(int fd, const std::string& page);
// Writes a line (the newline added) to standard error, whatever its flags.
void sayError(const std::string& line);

}  // namespace zv
