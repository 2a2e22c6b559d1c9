// The title screen and the seven small schematics of the matching networks.
#pragma once

#include <string_view>

#include "screen/console.h"

namespace zv {

void showTitleScreen(Console& con);

// Each writes its drawing into the current window: a line end, the name row,
// then rows T, M and B (the last without a line end). Names are cut to 8.
void schematicA(Console& con, std::string_view loadName, std::string_view devName);
void schematicB(Console& con, std::string_view loadName, std::string_view devName);
void schematicC(Console& con, std::string_view loadName, std::string_view devName);
void schematicD(Console& con, std::string_view loadName, std::string_view devName);
void schematicE(Console& con, std::string_view loadName, std::string_view devName);
void schematicW1(Console& con, std::string_view loadName, std::string_view devName);
void schematicW2(Console& con, std::string_view loadName, std::string_view devName);

}  // namespace zv
