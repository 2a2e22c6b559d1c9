// Realisations not built yet: each leaves the design state unchanged.
#include "resonators/resonators.h"

namespace zv {

void realisationMenu(Session&) {}
void realisationMenuW(Session&) {}
void enterLine(Session&) {}
void lineResonatorCE(Session&) {}
void lineResonatorD(Session&) {}
void lineKindMenu(Session&) {}
void airCoil(Session&, double, double, double) {}
void helicalResonator(Session&, double, double, double) {}

}  // namespace zv
