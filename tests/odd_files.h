// Files that are no regular files, made by a test in its own directory: a
// FIFO, a socket, a character device (only as root: MakeOddFile says false
// elsewhere and the caller skips that case), a directory, and symbolic links
// to each. Never a path of the machine such as /dev/null: the machine is
// shared, and a test that goes wrong must damage nothing but its own files.
#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace testutil {

enum class OddFile {
  kFifo,
  kSocket,
  kDevice,  // the zero device: it reads for ever and takes every write
  kDirectory,
  kLinkToFifo,
  kLinkToDevice,
  kLinkToDirectory,
  kLinkLoop,  // a link to a link back to it
};

inline const char* OddFileName(OddFile kind) {
  static const char* const kNames[] = {"fifo",
                                       "socket",
                                       "device",
                                       "directory",
                                       "link-to-fifo",
                                       "link-to-device",
                                       "link-to-directory",
                                       "link-loop"};
  return kNames[static_cast<int>(kind)];
}

inline std::vector<OddFile> AllOddFiles() {
  return {
      OddFile::kFifo,       OddFile::kSocket,       OddFile::kDevice,          OddFile::kDirectory,
      OddFile::kLinkToFifo, OddFile::kLinkToDevice, OddFile::kLinkToDirectory, OddFile::kLinkLoop};
}

// Makes a file of that kind named name in dir (an absolute path short
// enough for a socket's address); links point to a second file "name.target".
// False when it cannot be made here.
inline bool MakeOddFile(const std::string& dir, const std::string& name, OddFile kind) {
  const std::string path = dir + "/" + name, target = path + ".target";
  switch (kind) {
    case OddFile::kFifo:
      return mkfifo(path.c_str(), 0644) == 0;
    case OddFile::kSocket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.size() >= sizeof address.sun_path) return false;
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd < 0) return false;
      const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      close(fd);  // the socket file stays
      return bound;
    }
    case OddFile::kDevice:
      return geteuid() == 0 && mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    case OddFile::kDirectory:
      return mkdir(path.c_str(), 0755) == 0;
    case OddFile::kLinkToFifo:
      return MakeOddFile(dir, name + ".target", OddFile::kFifo) &&
             symlink(target.c_str(), path.c_str()) == 0;
    case OddFile::kLinkToDevice:
      return MakeOddFile(dir, name + ".target", OddFile::kDevice) &&
             symlink(target.c_str(), path.c_str()) == 0;
    case OddFile::kLinkToDirectory:
      return MakeOddFile(dir, name + ".target", OddFile::kDirectory) &&
             symlink((name + ".target").c_str(), path.c_str()) == 0;  // a relative link
    case OddFile::kLinkLoop:
      return symlink(target.c_str(), path.c_str()) == 0 &&
             symlink(path.c_str(), target.c_str()) == 0;
  }
  return false;
}

// What stands at a path, links not followed: type and permissions, device
// number and inode, to tell that nothing there changed.
struct Standing {
  mode_t mode = 0;
  dev_t rdev = 0;
  ino_t inode = 0;
  bool operator==(const Standing&) const = default;
};
inline Standing StandingAt(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {};
  return {st.st_mode, st.st_rdev, st.st_ino};
}

}  // namespace testutil
