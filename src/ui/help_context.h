// The help contexts: each dialog names its context (SetHelpContext) at the
// step where it starts to wait, and F1 then shows the context's help topic
// (HelpTopicOf). The numbers are those the help file's topics are keyed by.
//
// A command that has a menu item runs under kHelpMenuItem (set by the
// dispatcher), so a dialog of its own without a context of its own (a
// pop-up, a number prompt) answers F1 with the command's topic. A number
// prompt keeps the context of the command that asks; the formula window of
// a formula has the formula editor's.
#pragma once

namespace ui {

enum HelpContextId : int {
  kHelpNone = 0,
  kHelpMenuBar = 1,
  kHelpPullDown = 2,          // topic by the highlighted item
  kHelpMenuItem = 3,          // a running command: the topic of its menu item
  kHelpSlotChoice = 4,        // choosing and marking objects
  kHelpGraphCursor = 6,       // coordinates, point picking with the cursor
  kHelpRectanglePicking = 7,  // zoom rectangle
  kHelpFormulaEditor = 8,     // formula window
  kHelpArithmetic = 9,        // arithmetic operation pop-up
  kHelpKindSetting = 10,      // "set type" pop-up
  kHelpScaleSetting = 11,     // "set scale" pop-up
  kHelpReserved12 = 12,       // has a topic, no dialog sets it
  kHelpTangent = 13,          // tangent pop-up
  kHelpNewObject = 14,        // new object, circle, point input, transformations
  kHelpEditObject = 15,       // editing the object, picking table points
  kHelpTextEditor = 16,
  kHelpAreaByPoints = 17,
  kHelpChartType = 18,
  kHelpCoordinateType = 19,
  kHelpDistance = 20,         // distance to a point
  kHelpTransformChoice = 21,  // polyline transformation pop-up
  kHelpFileChooser = 22,      // the file chooser and its name field
  kHelpCircle = 23,           // the circle's pop-up and its prompts
  // The method window of a result: the topic of the command whose result it explains.
  kHelpMethodPasses = 40,      // integrals, areas and volumes: Simpson passes
  kHelpMethodArc = 41,         // arc length: chord passes
  kHelpMethodInequality = 42,  // one inequality: scan and bisection
  kHelpMethodSystem = 43,      // the system y(x) >= 0
  kHelpMethodPearson = 44,     // the chi-square terms
  kHelpMethodFit = 45,         // the value table's degree sweep
};

}  // namespace ui
