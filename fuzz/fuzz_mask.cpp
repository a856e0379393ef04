// Any bytes as a DOS file mask: matched against names directly, and given to
// FindFiles inside a small directory tree of its own. Every text fits itself
// (its * and ? stand for themselves too), "*" fits everything, letters fit
// without regard to case; what FindFiles finds fits the mask's last part,
// comes sorted, once, and never as ".".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_mask.h"
#include "platform/files.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The tree: ROOT/a/b is the directory masks are found in; a mask may climb
// one level with "..", not out of the tree.
const char* const kNames[] = {"TALX1.DSK", "talx1.dsk.bak", "DATA",  "data.sta", "Data.Apr",
                              "x.lom",     ".hidden",       "a.b.c", "noext.",   "Z"};
std::string g_root;

void MakeTree() {
  char tmpl[] = "/tmp/fuzz_mask.XXXXXX";
  if (!mkdtemp(tmpl)) Fail("no scratch directory");
  g_root = tmpl;
  const std::string a = g_root + "/a", b = a + "/b";
  if (mkdir(a.c_str(), 0700) != 0 || mkdir(b.c_str(), 0700) != 0 ||
      mkdir((b + "/SUB.DIR").c_str(), 0700) != 0) {
    Fail("cannot make the tree");
  }
  for (const std::string& dir : {a, b}) {
    for (const char* name : kNames) {
      const int fd = open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT, 0600);
      if (fd < 0 || close(fd) != 0) Fail("cannot make a file");
    }
  }
  std::atexit([] {
    for (const std::string& dir : {g_root + "/a/b", g_root + "/a"}) {
      for (const char* name : kNames) unlink((dir + "/" + name).c_str());
    }
    rmdir((g_root + "/a/b/SUB.DIR").c_str());
    rmdir((g_root + "/a/b").c_str());
    rmdir((g_root + "/a").c_str());
    rmdir(g_root.c_str());
  });
  platform::SetStartDirectory(b);
  platform::InitFiles();
}

size_t Climbs(const std::string& mask) {
  size_t n = 0;
  for (size_t at = mask.find(".."); at != std::string::npos; at = mask.find("..", at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_root.empty()) MakeTree();
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The input up to its first zero byte is the mask, the rest a name.
  const size_t cut = input.find('\0');
  const std::string mask = input.substr(0, cut);
  const std::string name = cut == std::string::npos ? "" : input.substr(cut + 1);

  if (!platform::MatchDosMask(mask, mask)) Fail("a text does not fit itself");
  if (!platform::MatchDosMask("*", mask)) Fail("* does not fit everything");
  if (platform::MatchDosMask(mask, name) != platform::MatchDosMask(Upper(mask), name) ||
      platform::MatchDosMask(mask, name) != platform::MatchDosMask(mask, Upper(name))) {
    Fail("letters compare with regard to case");
  }

  if (mask.size() > 200 || (!mask.empty() && mask[0] == '/') || Climbs(mask) > 1) return 0;
  for (uint8_t attr : {uint8_t{0}, uint8_t{platform::kAttrDirectory | platform::kAttrHidden}}) {
    std::vector<platform::FoundFile> found;
    const int error = platform::FindFiles(mask, attr, found);
    if (error != 0 && error != 3) Fail("an error other than path not found");
    if (error != 0 && !found.empty()) Fail("found files with an error");
    const size_t slash = mask.rfind('/');
    std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    if (pattern.empty()) pattern = "*";
    for (size_t i = 0; i < found.size(); ++i) {
      const platform::FoundFile& f = found[i];
      if (f.name == "." || f.name.empty()) Fail("found . or an empty name");
      if (i > 0 && !(found[i - 1].name < f.name)) Fail("found names not sorted or twice");
      if (!platform::MatchDosMask(pattern, f.name)) Fail("found a name the mask does not fit");
      const bool dir = (f.attr & platform::kAttrDirectory) != 0;
      if (dir && attr == 0) Fail("found a directory when none was asked for");
      if (f.name[0] == '.' && f.name != ".." && attr == 0) Fail("found a hidden name");
    }
  }
  return 0;
}
