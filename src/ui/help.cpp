/*
 * Records requests for help topics and contents in one shared log, which InitHelp clears and
 * HelpRequestLog exposes.
 */
#include "ui/help.h"

namespace ui {
namespace {
HelpRequests state;
}

void InitHelp() {
  state = HelpRequests{};
}

void ShowHelpTopic(int n) {
  if (n <= 0) return;
  state.last_topic = n;
  ++state.topic_calls;
}

void ShowHelpContents() {
  ++state.contents_calls;
}

int LastHelpTopic() {
  return 0;
}

const HelpRequests& HelpRequestLog() {
  return state;
}

}  // namespace ui
