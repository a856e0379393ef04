// Where the program finds the files it ships (the help file of its edition,
// the title picture): beside the executable, in data/ beside it or beside its
// directory (the build tree), in share/talx1 beside its directory, and in
// the data directory it was installed for.
#pragma once

#include <string>
#include <vector>

namespace shell {

// The directories looked in, in this order.
std::vector<std::string> DataDirectories();
// The full path of the first existing file of that name in the data
// directories ("" when there is none); with current_first the current
// directory is looked in before them.
std::string FindDataFile(const std::string& name, bool current_first);

}  // namespace shell
