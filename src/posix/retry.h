// The one loop for a system call that a signal interrupted, for every layer
// that calls the operating system (the terminal, the capture files, the data
// tables, the Touchstone reader). Header only: it is below every layer.
#pragma once

#include <cerrno>

namespace zv {

// Calls `call` again for as long as it fails with EINTR (a signal arrived
// before it could do anything) and returns its result, for any caller of
// open, read, write, fsync, close.
template <class Call>
auto retryOnEintr(Call call) {
  for (;;) {
    auto r = call();
    if (!(r < 0 && errno == EINTR)) return r;
  }
}

}  // namespace zv
