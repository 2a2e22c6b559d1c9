#include "terminal/front_end.h"

#include <unistd.h>

#include <cstdio>

#include "terminal/batch.h"
#include "terminal/system_clock.h"

namespace zv {

int runBatch(Console& console, const ProgramBody& body, const CaptureComposer& compose) {
  BatchKeyboard keys(STDIN_FILENO, STDOUT_FILENO, console.screen,
                     [compose](const Screen& scr) { return captureScreen(scr, "", compose); });
  console.keys = &keys;
  console.now = systemNow;
  try {
    const RunEnd end = body();
    writeAll(STDOUT_FILENO, batchPage(console.screen));
    if (!end.error.empty()) std::fprintf(stderr, "%s\n", end.error.c_str());
    console.keys = nullptr;
    return end.exitCode;
  } catch (const InputExhausted&) {
    console.keys = nullptr;
    writeAll(STDOUT_FILENO, batchPage(console.screen));
    std::fputs("zarvolin: input ended before the program did\n", stderr);
    return kExitInputEnded;
  }
}

}  // namespace zv
