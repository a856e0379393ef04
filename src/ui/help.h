// The help viewer: topics of the edition's help file (help_file.h) shown ten
// lines a page in the framed window shared with the file chooser, and the
// contents, three columns of titles to choose from. A missing or unreadable
// file makes help unavailable without a word; F1 and Ctrl-F1 inside a help
// window do nothing.
#pragma once

#include <string>

namespace ui {

// Reads the help file (whole: it is small) and its index. False, and help
// unavailable, when it cannot be read or is shorter than its index.
bool OpenHelpFile(const std::string& path);
void CloseHelpFile();
bool HelpAvailable();

// Shows help topic n (1..46) and pages it until Esc or the close button;
// nothing when help is unavailable, a help window is showing already, n is
// outside 1..46 or the topic's lines cannot be read.
void ShowHelpTopic(int n);
// The contents: the titles of up to 45 topics; a chosen title of a topic
// within N opens it.
void ShowHelpContents();
// N, the number of the help file's last topic (0 while no help file is open).
int LastHelpTopic();

// What was asked of the viewer and what it shows (the state dump's "help").
struct HelpRequests {
  int last_topic = 0;  // last topic asked for by ShowHelpTopic (0 none)
  int topic_calls = 0;
  int contents_calls = 0;
  int shown_topic = 0;  // the topic in the window now, 0 when none
  int page = 0, pages = 0;
  bool contents_open = false;
};
// Closes the file, forgets the requests and registers the state-dump section "help".
void InitHelp();
const HelpRequests& HelpRequestLog();

}  // namespace ui
