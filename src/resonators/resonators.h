// Realisation of the network's inductance or resonant circuit.
#pragma once

#include "state/session.h"

namespace zv {

void realisationMenu(Session& s);
void realisationMenuW(Session& s);
void enterLine(Session& s);
void lineResonatorCE(Session& s);
void lineResonatorD(Session& s);
void lineKindMenu(Session& s);
void airCoil(Session& s, double L, double devRp, double Rl);
void helicalResonator(Session& s, double L, double devRp, double Rl);

}  // namespace zv
