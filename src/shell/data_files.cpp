/*
 * Builds an ordered list of candidate directories and returns the path of the first one that holds
 * the wanted file. The list is rebuilt on each lookup, so nothing is cached.
 */
#include "shell/data_files.h"

#include "platform/files.h"

#ifndef TALX1_DATA_DIR
#define TALX1_DATA_DIR ""
#endif

namespace shell {

std::vector<std::string> DataDirectories() {
  std::vector<std::string> dirs;
  const std::string program = platform::ProgramDir();
  // An unknown program directory adds nothing: an empty prefix would turn "/data" into a path from
  // the root.
  if (!program.empty()) {
    dirs.push_back(program);
    dirs.push_back(program + "/data");
    dirs.push_back(program + "/../data");
    dirs.push_back(program + "/../share/talx1");
  }
  const std::string installed = TALX1_DATA_DIR;
  if (!installed.empty()) dirs.push_back(installed);
  return dirs;
}

std::string FindDataFile(const std::string& name, bool current_first) {
  if (current_first && platform::FileExists(name)) return platform::FullPath(name);
  for (const std::string& dir : DataDirectories()) {
    const std::string path = platform::FullPath(dir + "/" + name);
    if (platform::FileExists(path)) return path;
  }
  return "";
}

}  // namespace shell
