// Entry of the four S-parameters of a transistor.
#pragma once

#include "state/session.h"

namespace zv {

void enterSParameters(Session& s);

}  // namespace zv
