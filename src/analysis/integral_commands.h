// The commands of the integrals menu that integrate functions of x: the
// integral and the volumes about Ox and Oy of the marked functions, and the
// area and the differences of volumes between two marked functions. Each asks
// for the limits, hatches the region on the graph where the object is
// plotted, integrates (Esc or the right button ends an object's integration
// with its last whole pass) and shows the result box.
#pragma once

namespace analysis {

// Kinds 1, 2, 3 (integral, volume about Ox, volume about Oy) of the marked
// functions of x, summed; nothing when none is marked.
void IntegralCommand(int kind);
// Kinds 1, 2, 3 (area, V2 about Ox, V2 about Oy) between exactly two marked
// functions of x: |I1 - I2| times the kind's factor.
void TwoFunctionCommand(int kind);

}  // namespace analysis
