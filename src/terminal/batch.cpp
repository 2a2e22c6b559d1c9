#include "terminal/batch.h"

#include <unistd.h>

#include <cerrno>

#include "terminal/signals.h"
#include "terminal/sys.h"

namespace zv {

std::string batchPage(const Screen& screen) { return screen.text() + "\f\n"; }

namespace {

bool endingSignal() { return signals::ending() != 0; }

// A signal that ends the run, taken between keys and print-screens (never
// inside one, whose files are finished first): ends it with 128 + n.
void endOnSignal() {
  if (const int sig = signals::ending()) throw ProgramEnd{128 + sig};
}

}  // namespace

void writePage(int fd, const std::string& page) {
  if (!realSys().writeAll(fd, page, endingSignal)) {
    endOnSignal();
    throw OutputFailed{errno};
  }
}

void sayError(const std::string& line) {
  realSys().writeAll(STDERR_FILENO, line + "\n", endingSignal);
}

int BatchKeyboard::nextByte() {
  if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_++]);
  if (eof_) return -1;
  const int wake = signals::wakeFd();
  for (;;) {
    endOnSignal();
    // Waiting for keys from a pipe whose writer is slow, a signal must wake
    // the wait: the pipe of signals is watched beside the input.
    struct pollfd fds[2] = {{in_, POLLIN, 0}, {wake, POLLIN, 0}};
    if (realSys().poll(fds, wake >= 0 ? 2 : 1, -1) < 0) continue;
    if (wake >= 0 && (fds[1].revents & POLLIN)) signals::take();
    if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
    const ssize_t n = realSys().read(in_, buf_, sizeof buf_);
    // Interrupted, or left non-blocking by the parent with no key yet.
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) {
      eof_ = true;
      return -1;
    }
    len_ = static_cast<std::size_t>(n);
    pos_ = 0;
    return static_cast<unsigned char>(buf_[pos_++]);
  }
}

int BatchKeyboard::readKey() {
  for (;;) {
    endOnSignal();
    const int b = nextByte();
    if (b < 0) throw InputExhausted{};
    if (b == kCtrlP) {
      writePage(out_, batchPage(screen_));
      if (capture_) {
        const CaptureResult r = capture_(screen_);
        if (!r.written) ++failedCaptures_;
        sayError("zarvolin: " + r.message);
      }
      continue;
    }
    if (b == 0) continue;  // a NUL would announce an extended key and swallow the next
    if (b == '\n') return key::kReturn;
    if (b == 127) return key::kBackspace;
    return b;
  }
}

}  // namespace zv
