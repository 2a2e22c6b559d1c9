#include "terminal/sys.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace zv {

ssize_t Sys::read(int fd, void* buf, std::size_t n) { return ::read(fd, buf, n); }
ssize_t Sys::write(int fd, const void* buf, std::size_t n) { return ::write(fd, buf, n); }
int Sys::poll(struct pollfd* fds, nfds_t n, int timeoutMs) { return ::poll(fds, n, timeoutMs); }
int Sys::tcgetattr(int fd, struct termios* t) { return ::tcgetattr(fd, t); }
int Sys::tcsetattr(int fd, int when, const struct termios* t) {
  // A program not (yet) in the terminal's foreground process group, as after
  // a resume through a wrapper script, would be stopped again by SIGTTOU;
  // with the signal blocked the change is made instead.
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &ttou, &old);
  int r;
  do {
    r = ::tcsetattr(fd, when, t);
  } while (r < 0 && errno == EINTR);
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return r;
}
bool Sys::foreground(int fd) {
  const pid_t front = ::tcgetpgrp(fd);
  return front < 0 || front == ::getpgrp();
}
bool Sys::windowSize(int fd, int& cols, int& rows) {
  struct winsize ws {};
  if (::ioctl(fd, TIOCGWINSZ, &ws) < 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

bool Sys::writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

ssize_t Sys::readRetry(int fd, void* buf, std::size_t n) {
  for (;;) {
    const ssize_t r = read(fd, buf, n);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

Sys& realSys() {
  static Sys sys;
  return sys;
}

}  // namespace zv
