// Hooks of the help viewer. The viewer itself comes later: for now the calls
// only remember what was asked (the last topic, the number of requests).
#pragma once

namespace ui {

// Shows help topic n (n > 0; 0 shows nothing).
void ShowHelpTopic(int n);
// Shows the contents of the help file.
void ShowHelpContents();
// Number of the last topic of the help file (0 while no help file is open).
int LastHelpTopic();

struct HelpRequests {
  int last_topic = 0;  // last topic asked for by ShowHelpTopic
  int topic_calls = 0;
  int contents_calls = 0;
};
void InitHelp();
const HelpRequests& HelpRequestLog();

}  // namespace ui
