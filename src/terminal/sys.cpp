#include "terminal/sys.h"

#include <fcntl.h>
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
  const int r = retryOnEintr([&] { return ::tcsetattr(fd, when, t); });
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return r;
}
int Sys::discardInput(int fd) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::pthread_sigmask(SIG_BLOCK, &ttou, &old);
  const int r = ::tcflush(fd, TCIFLUSH);
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return r;
}
int Sys::statusFlags(int fd) { return ::fcntl(fd, F_GETFL); }
int Sys::setStatusFlags(int fd, int flags) { return ::fcntl(fd, F_SETFL, flags); }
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

bool Sys::waitFor(int fd, short events, const Stop& stop) {
  for (;;) {
    struct pollfd p {
      fd, events, 0
    };
    const int n = poll(&p, 1, -1);
    if (n > 0) return true;  // ready, or an error the next call will report
    if (n < 0 && errno != EINTR) return true;
    if (stop && stop()) {
      errno = EINTR;
      return false;
    }
  }
}

bool Sys::writeAll(int fd, std::string_view data, const Stop& stop) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      // A write cut short by a signal returns what it wrote: the signal may
      // be the one that gives up, and the next write could block for ever.
      if (done < data.size() && stop && stop()) {
        errno = EINTR;
        return false;
      }
      continue;
    }
    if (errno == EINTR) {
      if (stop && stop()) return false;
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (!waitFor(fd, POLLOUT, stop)) return false;
  }
  return true;
}

Sys& realSys() {
  static Sys sys;
  return sys;
}

}  // namespace zv
