// The menus that choose how the network's inductance or resonant circuit is
// realised.
#pragma once

#include "state/session.h"

namespace zv {

// The realisation menus: which element of the network is built and how (a
// coil, a helix or a line; for network W each of its two inductors; the
// line's kind).
void realisationMenu(Session& s);
void realisationMenuW(Session& s);
void lineKindMenu(Session& s);

}  // namespace zv
