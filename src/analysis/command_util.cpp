/*
 * Helpers shared by commands: they read the current selection, prompt for a pair of numbers and
 * query the scale's poll, keeping no state of their own.
 */
#include "analysis/command_util.h"

#include "objects/scale.h"
#include "objects/slots.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace analysis {

std::vector<objects::GraphObject*> MarkedObjects() {
  const objects::SelectionState& s = objects::Selection();
  std::vector<objects::GraphObject*> out;
  // MarkedList is read from index 1 and at most to 5; empty slots are skipped, so the result can
  // be shorter than MarkedCount.
  for (int i = 1; i <= s.MarkedCount && i <= 5; ++i)
    if (objects::GraphObject* o = objects::SlotObject(s.MarkedList[static_cast<size_t>(i)]))
      out.push_back(o);
  return out;
}

bool AskLimits(std::string_view title, formula::Real& a, formula::Real& b) {
  formula::Real na = a, nb = b;
  if (!ui::AskNumbers(title, {{ui::MsgId::kLabelLimitA, &na}, {ui::MsgId::kLabelLimitB, &nb}}))
    return false;
  a = na;
  b = nb;
  return true;
}

bool StopRequested() {
  const objects::ScaleState& scale = objects::Scale();
  return scale.poll && scale.poll() == ui::kCharEsc;
}

}  // namespace analysis
