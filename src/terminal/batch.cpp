#include "terminal/batch.h"

#include <unistd.h>

#include <cerrno>

namespace zv {

std::string batchPage(const Screen& screen) { return screen.text() + "\f\n"; }

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void writePage(int fd, const std::string& page) {
  if (!writeAll(fd, page)) throw OutputFailed{errno};
}

int BatchKeyboard::nextByte() {
  if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_++]);
  if (eof_) return -1;
  for (;;) {
    const ssize_t n = ::read(in_, buf_, sizeof buf_);
    if (n < 0 && errno == EINTR) continue;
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
    const int b = nextByte();
    if (b < 0) throw InputExhausted{};
    if (b == kCtrlP) {
      writePage(out_, batchPage(screen_));
      if (capture_) {
        const CaptureResult r = capture_(screen_);
        if (!r.written) ++failedCaptures_;
        writeAll(STDERR_FILENO, "zarvolin: " + r.message + "\n");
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
