// The ladder element the report works on: the networks' own.
#pragma once

#include "networks/ladder.h"

namespace zv::report {

using Element = zv::LadderElement;

}  // namespace zv::report
