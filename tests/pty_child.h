// The child's side of running a program on a pseudo-terminal: a session of
// its own with the terminal as its controlling terminal, the window size
// set, and the terminal on standard input, output and error. Called in the
// forked child, before exec. Shared by the terminal tests and the byte
// benchmark.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace zv::test {

inline void becomePtyChild(const std::string& slave, int cols, int rows) {
  ::setsid();
  const int fd = ::open(slave.c_str(), O_RDWR);
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(fd, TIOCSWINSZ, &ws);
  ::dup2(fd, 0);
  ::dup2(fd, 1);
  ::dup2(fd, 2);
}

}  // namespace zv::test
