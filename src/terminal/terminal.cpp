#include "terminal/terminal.h"

#include "terminal/batch.h"

namespace zv {

int runTerminal() { return 0; }

}  // namespace zv
