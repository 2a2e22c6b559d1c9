#include "terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace zv::signals {

namespace {

// What the handler touches, all lock-free atomics and one write: the only
// state of its kind in the program.
constexpr int kSignals = 65;  // 1 .. SIGRTMAX on Linux
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
std::atomic<bool> gRaised[kSignals];
std::atomic<bool> gEnds[kSignals];
std::atomic<bool> gWoken{false};
std::atomic<int> gEnding{0};
int gPipe[2] = {-1, -1};

void onSignal(int sig) {
  const int saved = errno;
  if (sig > 0 && sig < kSignals) {
    gRaised[sig].store(true);
    int none = 0;
    if (gEnds[sig].load() && gEnding.compare_exchange_strong(none, sig)) {
      // A signal landing between the check before a blocking write and the
      // write itself would be noticed only when the write returns, which for
      // a terminal that no longer reads is never: a second interruption a
      // second later makes sure the write gives up.
      ::alarm(1);
    }
  }
  if (!gWoken.exchange(true) && gPipe[1] >= 0) (void)::write(gPipe[1], "", 1);
  errno = saved;
}

}  // namespace

bool open() {
  if (gPipe[0] >= 0) return true;
  int p[2];
  if (::pipe(p) != 0) return false;
  for (int fd : p) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  gPipe[0] = p[0];
  gPipe[1] = p[1];
  return true;
}

void record(int sig, bool endsTheRun) {
  if (sig <= 0 || sig >= kSignals) return;
  gEnds[sig].store(endsTheRun);
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  ::sigaction(sig, &sa, nullptr);
}

int wakeFd() { return gPipe[0]; }

std::vector<int> take() {
  // The pipe first, then the flag, then the signals: one recorded after the
  // flag is cleared writes a new byte, one recorded before it is seen below.
  if (gPipe[0] >= 0) {
    char buf[64];
    while (::read(gPipe[0], buf, sizeof buf) > 0) {
    }
  }
  gWoken.store(false);
  std::vector<int> sigs;
  for (int sig = 1; sig < kSignals; ++sig)
    if (gRaised[sig].exchange(false)) sigs.push_back(sig);
  return sigs;
}

int ending() { return gEnding.load(); }

}  // namespace zv::signals
