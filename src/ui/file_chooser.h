// The file chooser: the entries of the current directory in three columns of
// ten, paged, in the frame of the help viewer, with one extra entry in front
// labelled with the caller's title that stands for a name still to be typed.
// There are no drives here: the listing starts in the program's current
// directory (platform::CurrentDir), and moving between directories changes it
// for good (later scratch files and the desktop go there).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

constexpr int kEntriesPerPage = 30;  // 3 columns of 10 rows
constexpr int kEntryTextMax = 12;    // characters of an entry's shown text

// One entry of the listing.
struct ChooserEntry {
  std::string text;  // as shown (code page 1125, at most 12 characters)
  std::string name;  // as stored on disk ("" for the title entry)
  bool directory = false;
  bool title = false;
};

// The shown text of a stored name: a file's name in lower case, a
// directory's as "\" and its name in upper case, cut to 12 characters;
// characters code page 1125 cannot show become '?'. The full text (uncut) is
// what the listing is ordered by.
std::string EntryText(const std::string& stored, bool directory);
std::string EntryTextUncut(const std::string& stored, bool directory);

// The listing of directory dir (absolute or relative to the current one):
// the title entry in front, then the directories (the parent entry "\.." too,
// except at the root, at the root the program is confined to and at the top
// directory) and the normal and read-only files, in ascending order of their
// shown texts by plain comparison (two names shown alike in the order of their
// stored names). False when the directory cannot be read: entries are then
// left as they were.
bool ReadDirectory(const std::string& dir, std::string_view title,
                   std::vector<ChooserEntry>& entries);

// The directory the chooser does not leave upwards: it is listed without the
// parent entry ("" for none, the default). The page keeps the program's
// directory in the browser's storage, and files saved outside it are lost.
void SetChooserTopDirectory(const std::string& dir);

// Number of pages of a listing of n entries (the title entry counted): one
// at least.
int PageCount(int n);

// The chooser: name receives the full path of the chosen file or of the typed
// name, or "" when the learner gives up. title is code page 1125.
void ChooseFile(std::string& name, std::string_view title);

}  // namespace ui
