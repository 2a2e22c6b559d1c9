// The thin seam between the terminal layer and the operating system, so that
// tests can simulate an interrupted read, a short write or a small window.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

#include <string>

namespace zv {

class Sys {
 public:
  virtual ~Sys() = default;
  virtual ssize_t read(int fd, void* buf, std::size_t n);
  virtual ssize_t write(int fd, const void* buf, std::size_t n);
  virtual int poll(struct pollfd* fds, nfds_t n, int timeoutMs);
  virtual int tcgetattr(int fd, struct termios* t);
  virtual int tcsetattr(int fd, int when, const struct termios* t);
  // False when fd is a terminal whose foreground process group is another.
  virtual bool foreground(int fd);
  // Window size in columns and rows; false when it cannot be read.
  virtual bool windowSize(int fd, int& cols, int& rows);

  // Writes everything, retrying on EINTR and short writes.
  bool writeAll(int fd, const std::string& data);
  // Reads once, retrying on EINTR.
  ssize_t readRetry(int fd, void* buf, std::size_t n);
};

// The real system calls.
Sys& realSys();

}  // namespace zv
