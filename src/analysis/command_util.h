// What the calculus commands share: the marked objects in slot order, the
// limits prompt, the stop of a computation (Esc or the right button) and the
// check of an undefined value.
#pragma once

#include <string_view>
#include <vector>

#include "formula/formula_code.h"
#include "objects/graph_object.h"

namespace analysis {

// The objects counted as marked (MarkedList order, the current one when
// nothing is marked).
std::vector<objects::GraphObject*> MarkedObjects();

// Asks for a and b (each pre-filled) in a formula window with that title;
// false when Esc ended either prompt (a and b are then as they were).
bool AskLimits(std::string_view title, formula::Real& a, formula::Real& b);

// True when the computation is to stop: the program's poll saw Esc or the
// right button.
bool StopRequested();

inline bool Undefined(formula::Real v) {
  return !(v < formula::UndefinedValue && v > -formula::UndefinedValue);
}

}  // namespace analysis
