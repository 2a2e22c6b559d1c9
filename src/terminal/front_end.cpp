#include "terminal/front_end.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "terminal/batch.h"
#include "terminal/signals.h"
#include "terminal/system_clock.h"
#include "terminal/terminal.h"

namespace zv {

namespace {

// Says on standard error how many print-screens were lost; true if any.
bool sayFailedCaptures(const BatchKeyboard& keys) {
  const int n = keys.failedCaptures();
  if (n > 0)
    sayError("zarvolin: " + std::to_string(n) + " print-screen" + (n == 1 ? "" : "s") +
             " could not be written");
  return n > 0;
}

}  // namespace

int runBatch(Console& console, const ProgramBody& body, const CaptureComposer& compose) {
  CaptureNumbering numbering;
  BatchKeyboard keys(STDIN_FILENO, STDOUT_FILENO, console.screen,
                     [compose, &numbering](const Screen& scr) {
                       return captureFiles(scr, "", compose, &numbering);
                     });
  console.keys = &keys;
  console.now = systemNow;
  // A signal that ends the run is recorded and taken between keys, so the
  // print-screen in progress is finished before the run ends with 128 + n.
  signals::open();
  for (int sig = 1; sig <= SIGRTMAX; ++sig)
    if (endsTheRun(sig)) signals::record(sig, true);
  // A reader that goes away shows as EPIPE on the next write, not a signal;
  // a file-size limit as EFBIG, so the capture is removed and said.
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  auto endedBySignal = [&keys] {
    sayFailedCaptures(keys);
    return 128 + signals::ending();
  };
  try {
    try {
      const RunEnd end = body();
      console.keys = nullptr;
      if (signals::ending()) return endedBySignal();
      writePage(STDOUT_FILENO, batchPage(console.screen));
      if (!end.error.empty()) sayError(end.error);
      if (sayFailedCaptures(keys) && end.exitCode == 0) return kExitCaptureFailed;
      return end.exitCode;
    } catch (const InputExhausted&) {
      console.keys = nullptr;
      writePage(STDOUT_FILENO, batchPage(console.screen));
      sayError("zarvolin: input ended before the program did");
      sayFailedCaptures(keys);
      return kExitInputEnded;
    }
  } catch (const ProgramEnd& e) {
    console.keys = nullptr;
    return signals::ending() ? endedBySignal() : e.exitCode;
  } catch (const OutputFailed& e) {
    console.keys = nullptr;
    if (e.error == EPIPE) return kExitReaderGone;
    sayError(std::string("zarvolin: cannot write the screen to standard output: ") +
             std::strerror(e.error));
    return kExitOutputFailed;
  }
}

}  // namespace zv
