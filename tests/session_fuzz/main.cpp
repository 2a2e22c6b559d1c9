// The session fuzzer as a program, for long runs:
//   session_fuzz [sessions [first-seed [keys-per-session]]]
// Prints its figures; on the first fault prints the seed and what it saw and
// exits 1. A session that stops taking keys for 20 s is a hang: exit 2.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "session_fuzz/session_fuzzer.h"

namespace {
volatile std::sig_atomic_t gSeed = 0;
void onHang(int) {
  char buf[64];
  const int n =
      std::snprintf(buf, sizeof buf, "hang in session seed %ld\n", static_cast<long>(gSeed));
  (void)::write(2, buf, static_cast<std::size_t>(n));
  ::_exit(2);
}
}  // namespace

int main(int argc, char** argv) {
  const long sessions = argc > 1 ? std::atol(argv[1]) : 1000;
  const unsigned first = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1;
  const long maxKeys = argc > 3 ? std::atol(argv[3]) : 600;
  std::signal(SIGALRM, onHang);
  const std::vector<std::string> data{std::string(ZV_SOURCE_DIR) + "/data"};
  long keys = 0, prompts = 0, reports = 0;
  std::set<std::string> questions;
  long faults = 0;
  for (long i = 0; i < sessions; ++i) {
    const unsigned seed = first + static_cast<unsigned>(i);
    gSeed = static_cast<std::sig_atomic_t>(seed);
    ::alarm(20);
    const zv::fuzz::Outcome o = zv::fuzz::fuzzSession(seed, maxKeys, data);
    keys += o.keys;
    prompts += o.prompts;
    reports += o.reports;
    questions.insert(o.questions.begin(), o.questions.end());
    if (!o.problem.empty()) {
      std::printf("FAULT in session seed %u after %ld keys: %s\n", seed, o.keys, o.problem.c_str());
      std::printf("keys (printf form): '");
      for (unsigned char c : o.typed) {
        if (c >= 32 && c < 127 && c != '\\' && c != '\'' && c != '%')
          std::putchar(c);
        else
          std::printf("\\%03o", c);
      }
      std::printf("'\n");
      if (!std::getenv("ZV_FUZZ_GO_ON")) return 1;  // go on: to list every fault of a run
      ++faults;
    }
    if ((i + 1) % 1000 == 0) {
      std::printf("%ld sessions, %ld keys, %ld prompts, %ld reports\n", i + 1, keys, prompts,
                  reports);
      std::fflush(stdout);
    }
  }
  ::alarm(0);
  if (faults) {
    std::printf("%ld sessions with a fault\n", faults);
    return 1;
  }
  if (std::getenv("ZV_FUZZ_QUESTIONS"))
    for (const std::string& q : questions) std::printf("  %s\n", q.c_str());
  std::printf(
      "done: %ld sessions (seeds %u..%u), %ld keys, %ld prompts answered, %zu distinct questions, "
      "%ld reports, no fault\n",
      sessions, first, first + static_cast<unsigned>(sessions) - 1, keys, prompts, questions.size(),
      reports);
  return 0;
}
