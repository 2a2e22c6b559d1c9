// The thin seam between the terminal layer and the operating system, so that
// tests can simulate an interrupted read, a short write or a small window.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

#include <cerrno>
#include <functional>
#include <string_view>

#include "posix/retry.h"

namespace zv {

class Sys {
 public:
  virtual ~Sys() = default;
  virtual ssize_t read(int fd, void* buf, std::size_t n);
  virtual ssize_t write(int fd, const void* buf, std::size_t n);
  virtual int poll(struct pollfd* fds, nfds_t n, int timeoutMs);
  virtual int tcgetattr(int fd, struct termios* t);
  virtual int tcsetattr(int fd, int when, const struct termios* t);
  // Discards typed input not yet read.
  virtual int discardInput(int fd);
  // The descriptor's status flags (O_NONBLOCK ...), and setting them.
  virtual int statusFlags(int fd);
  virtual int setStatusFlags(int fd, int flags);
  // False when fd is a terminal whose foreground process group is another.
  virtual bool foreground(int fd);
  // Window size in columns and rows; false when it cannot be read.
  virtual bool windowSize(int fd, int& cols, int& rows);

  // Asked after every interruption by a signal; true gives the call up.
  using Stop = std::function<bool()>;
  // Writes everything: short writes are continued, interrupted ones retried,
  // and a descriptor that would block (one left non-blocking) is waited for
  // with poll instead of being taken for a failure. False with errno set when
  // it fails, or with errno EINTR when `stop` gave it up.
  bool writeAll(int fd, std::string_view data, const Stop& stop = {});

 private:
  // Waits for fd to be ready for `events`; false when `stop` gave up.
  bool waitFor(int fd, short events, const Stop& stop);
};

// The real system calls.
Sys& realSys();

}  // namespace zv
