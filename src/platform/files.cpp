// Files, directories and time of day over POSIX, with the DOS conventions the
// program expects: error codes instead of errno, names found without regard to
// case, and a current directory of the module's own.
//
// Index: path helpers (normalise, confinement to a root, resolve with case
// lookup) - handles - TextFile - FindFiles (its masks in file_mask.cpp) -
// directories - time.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "platform/file_mask.h"
#include "platform/files.h"

namespace platform {
namespace {

constexpr int kMaxHandles = 32;
constexpr size_t kTextBufferSize = 4096;

struct FilesState {
  std::string cwd = "/";
  std::string start_dir;  // "" for the process's directory
  int fds[kMaxHandles];   // -1 for a free handle
  FilesState() { std::fill(std::begin(fds), std::end(fds), -1); }
};
FilesState g_files;

// The test hook for disk faults, and the host path of each open handle it is
// asked with.
struct FaultState {
  FileFaultHook hook;
  std::string paths[kMaxHandles];
};
FaultState g_faults;

bool Faulted(FileFault fault, const std::string& path) {
  return g_faults.hook && g_faults.hook(fault, path);
}
bool HandleFaulted(FileFault fault, FileHandle handle) {
  return g_faults.hook && handle >= 0 && handle < kMaxHandles &&
         g_faults.hook(fault, g_faults.paths[handle]);
}

// --- Paths --------------------------------------------------------------------

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    if (j > i) parts.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

// Absolute and without "." and ".." (".." at the root stays at the root).
std::string Normalise(const std::string& name) {
  const bool absolute = !name.empty() && name[0] == '/';
  if (!absolute && g_files.cwd.empty()) return "";  // no current directory
  std::string joined = (!name.empty() && name[0] == '/') ? name : g_files.cwd + "/" + name;
  std::vector<std::string> out;
  for (std::string& part : SplitPath(joined)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(std::move(part));
  }
  std::string result;
  for (const std::string& part : out) result += "/" + part;
  return result.empty() ? "/" : result;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// --- Confinement ----------------------------------------------------------------

struct RootState {
  std::string root;                   // links followed; "" when not confined
  std::vector<std::string> readable;  // links followed
};
RootState g_root;

enum class RootAccess { kChange, kRead };

// The absolute path as the system reaches it: every symbolic link followed
// (a dangling one too, to the name it would create) and ".." taken after the
// link before it, as the kernel does. "" for a loop of links.
std::string ReachedPath(const std::string& absolute) {
  std::vector<std::string> todo = SplitPath(absolute), done;
  std::reverse(todo.begin(), todo.end());
  int links = 0;
  while (!todo.empty()) {
    std::string part = std::move(todo.back());
    todo.pop_back();
    if (part == ".") continue;
    if (part == "..") {
      if (!done.empty()) done.pop_back();
      continue;
    }
    std::string path;
    for (const std::string& d : done) path += "/" + d;
    path += "/" + part;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      done.push_back(std::move(part));
      continue;
    }
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0 || ++links > 40) return "";
    const std::string link(target, size_t(n));
    if (link[0] == '/') done.clear();
    std::vector<std::string> parts = SplitPath(link);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.push_back(std::move(*it));
  }
  std::string result;
  for (const std::string& d : done) result += "/" + d;
  return result.empty() ? "/" : result;
}

bool LiesBelow(const std::string& path, const std::string& dir) {
  if (dir == "/") return path != "/";
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
         path[dir.size()] == '/';
}

// Whether the root lets the host path be used: the file it reaches and the
// directory holding its entry lie inside the root (or it is the root), or,
// to read it, the file lies below a readable directory.
bool AllowedByRoot(const std::string& path, RootAccess access) {
  if (g_root.root.empty()) return true;
  const std::string target = ReachedPath(path);
  if (target.empty()) return false;
  if (target == g_root.root) return true;
  const std::string holder = ReachedPath(ParentOf(path));
  if (LiesBelow(target, g_root.root) && (holder == g_root.root || LiesBelow(holder, g_root.root)))
    return true;
  if (access == RootAccess::kRead) {
    for (const std::string& dir : g_root.readable)
      if (LiesBelow(target, dir)) return true;
  }
  return false;
}

// The entry of dir whose name equals part without regard to case (the first
// in byte order when several do); "" when none.
std::string FindNoCase(const std::string& dir, const std::string& part) {
  DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return "";
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (SameNoCase(n, part) && (best.empty() || n < best)) best = n;
  }
  closedir(d);
  return best;
}

// The host path of a name: absolute, normalised, and with every part that does
// not exist as written replaced by an entry that matches it without regard to
// case. Parts with no match stay as written (a file about to be created).
// "" when there is no current directory or the root refuses the name.
std::string Resolve(const std::string& name, RootAccess access = RootAccess::kChange) {
  const std::string normalised = Normalise(name);
  if (normalised.empty()) return "";
  std::string path;
  for (const std::string& part : SplitPath(normalised)) {
    std::string candidate = path + "/" + part;
    if (!Exists(candidate)) {
      std::string match = FindNoCase(path, part);
      if (!match.empty()) candidate = path + "/" + match;
    }
    path = std::move(candidate);
  }
  if (path.empty()) path = "/";
  return AllowedByRoot(path, access) ? path : "";
}

// The file a host path names once symbolic links are followed (each relative
// to the directory it lies in, as the system follows it); "" for a loop or a
// link whose directory does not exist. A path that is no link is its own.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return "";
    const std::string link(buf, size_t(n));
    const std::string joined = link[0] == '/' ? link : ParentOf(path) + "/" + link;
    const size_t slash = joined.find_last_not_of('/');
    if (slash == std::string::npos) return "/";
    const std::string trimmed = joined.substr(0, slash + 1);
    const std::string base = trimmed.substr(trimmed.rfind('/') + 1);
    char real[PATH_MAX];
    if (!realpath(ParentOf(trimmed).c_str(), real)) return "";
    const std::string dir = real;
    path = (dir == "/" ? "" : dir) + "/" + base;
  }
  return "";
}

// DOS code for a failed open/unlink of path.
int ErrorOf(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
      return IsDirectory(ParentOf(path)) ? 2 : 3;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    default:
      return 5;
  }
}

// --- Handles ------------------------------------------------------------------

int FdOf(FileHandle handle) {
  if (handle < 0 || handle >= kMaxHandles) return -1;
  return g_files.fds[handle];
}

// Whatever stands at path (a link followed) when it is no regular file: a
// directory, FIFO, socket or device.
bool NotRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Opens only a regular file (or a new one). A FIFO would block the open
// until a writer came, a device would read for ever: they are refused with 5
// before they are opened, and again by what the open gave (the name may have
// changed in between), without waiting, since the open does not block.
int OpenPath(const std::string& name, int flags, FileHandle& handle) {
  handle = -1;
  if (name.empty()) return 2;
  int slot = 0;
  while (slot < kMaxHandles && g_files.fds[slot] >= 0) ++slot;
  if (slot == kMaxHandles) return 4;
  const std::string path =
      Resolve(name, (flags & O_ACCMODE) == O_RDONLY ? RootAccess::kRead : RootAccess::kChange);
  if (path.empty()) return 3;
  if (NotRegularFile(path)) return 5;
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return ErrorOf(errno, path);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return 5;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  g_files.fds[slot] = fd;
  g_faults.paths[slot] = path;
  handle = slot;
  return 0;
}

}  // namespace

bool InitFiles() {
  for (int& fd : g_files.fds) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
#ifdef __EMSCRIPTEN__
  // emscripten's C library starts with the mask 0777, under which every file
  // the program writes would have no permissions at all: the browser's
  // storage keeps them so, and after a reload nobody may read them.
  umask(022);
#endif
  if (!g_files.start_dir.empty()) {
    g_files.cwd = g_files.start_dir;
    return true;
  }
  // A directory whose path cannot be named (longer than PATH_MAX, or removed
  // under us) is no reason to work in another one: the module then has no
  // current directory and every relative name fails with "path not found".
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) && buf[0] == '/') {
    g_files.cwd = buf;
    return true;
  }
  g_files.cwd.clear();
  return false;
}

void SetStartDirectory(const std::string& absolute_dir) {
  g_files.start_dir = absolute_dir;
}

bool SetRootDirectory(const std::string& root, const std::vector<std::string>& readable) {
  g_root = RootState{};
  if (root.empty()) return true;
  const std::string followed = ReachedPath(Normalise(root));
  if (followed.empty() || !IsDirectory(followed)) return false;
  for (const std::string& dir : readable) {
    const std::string d = ReachedPath(Normalise(dir));
    if (!d.empty()) g_root.readable.push_back(d);
  }
  g_root.root = followed;
  return true;
}

std::string RootDirectory() {
  return g_root.root;
}

bool IsTopDirectory(const std::string& dir) {
  const std::string path = Normalise(dir);
  return path == "/" || (!g_root.root.empty() && ReachedPath(path) == g_root.root);
}

int FileCreate(const std::string& name, FileHandle& handle) {
  return OpenPath(name, O_RDWR | O_CREAT | O_TRUNC, handle);
}

int FileOpen(const std::string& name, int mode, FileHandle& handle) {
  int flags = mode == kOpenWrite ? O_WRONLY : mode == kOpenReadWrite ? O_RDWR : O_RDONLY;
  if (mode != kOpenRead && mode != kOpenWrite && mode != kOpenReadWrite) {
    handle = -1;
    return 12;  // invalid access code
  }
  return OpenPath(name, flags, handle);
}

int FileRead(FileHandle handle, void* buffer, size_t count, size_t& read_count) {
  read_count = 0;
  int fd = FdOf(handle);
  if (fd < 0) return 6;
  char* out = static_cast<char*>(buffer);
  while (read_count < count) {
    ssize_t n = read(fd, out + read_count, count - read_count);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return 5;
    if (n == 0) break;
    read_count += size_t(n);
  }
  return 0;
}

int FileWrite(FileHandle handle, const void* buffer, size_t count, size_t& written) {
  written = 0;
  int fd = FdOf(handle);
  if (fd < 0) return 6;
  if (HandleFaulted(FileFault::kWrite, handle)) return 101;
  const char* in = static_cast<const char*>(buffer);
  while (written < count) {
    ssize_t n = write(fd, in + written, count - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EBADF ? 5 : 101;
    if (n == 0) return 101;
    written += size_t(n);
  }
  return 0;
}

int FileSeek(FileHandle handle, int64_t offset) {
  int fd = FdOf(handle);
  if (fd < 0) return 6;
  if (offset < 0 || lseek(fd, off_t(offset), SEEK_SET) < 0) return 25;
  return 0;
}

int64_t FileSize(FileHandle handle) {
  int fd = FdOf(handle);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return -1;
  return int64_t(st.st_size);
}

int FileClose(FileHandle handle) {
  int fd = FdOf(handle);
  if (fd < 0) return 6;
  g_files.fds[handle] = -1;
  const bool faulted = HandleFaulted(FileFault::kClose, handle);
  return close(fd) == 0 && !faulted ? 0 : 101;
}

int FileDelete(const std::string& name) {
  if (name.empty()) return 2;
  const std::string path = Resolve(name);
  if (path.empty()) return 3;
  if (IsDirectory(path)) return 5;
  if (unlink(path.c_str()) != 0) return ErrorOf(errno, path);
  return 0;
}

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  const std::string path = Resolve(name, RootAccess::kRead);
  struct stat st;
  // Only a regular file (or a link to one): opening a FIFO or a device to
  // read it would block or read for ever.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool NameTaken(const std::string& name) {
  if (name.empty()) return false;
  const std::string path = Resolve(name);
  return !path.empty() && Exists(path);
}

// --- TextFile -------------------------------------------------------------------

TextFile::~TextFile() {
  Close();
}

int TextFile::Open(const std::string& name) {
  Close();
  writing_ = false;
  pos_ = len_ = 0;
  taken_ = 0;
  error_ = FileOpen(name, kOpenRead, handle_);
  if (error_ == 0 && FileSize(handle_) > kTextFileLimit) {
    Close();
    error_ = 5;  // more than any reader of data files can use
  }
  return error_;
}

int TextFile::Create(const std::string& name) {
  Close();
  writing_ = true;
  pos_ = len_ = 0;
  error_ = FileCreate(name, handle_);
  return error_;
}

void TextFile::OpenBytes(std::string_view bytes, size_t chunk) {
  Close();
  writing_ = false;
  pos_ = len_ = 0;
  error_ = 0;
  memory_ = true;
  bytes_ = bytes;
  chunk_ = chunk > 0 && chunk < kTextBufferSize ? chunk : kTextBufferSize;
}

void TextFile::Close() {
  if (memory_) {
    memory_ = false;
    bytes_ = {};
    pos_ = len_ = 0;
  }
  if (handle_ < 0) return;
  if (writing_ && len_ > 0) {
    size_t written = 0;
    int e = FileWrite(handle_, buffer_.data(), len_, written);
    if (e != 0) error_ = e;
  }
  int e = FileClose(handle_);
  if (e != 0 && error_ == 0) error_ = e;
  handle_ = -1;
  pos_ = len_ = 0;
}

bool TextFile::Fill() {
  if ((handle_ < 0 && !memory_) || writing_) return false;
  if (pos_ < len_) return true;
  buffer_.resize(kTextBufferSize);
  // A file that grows while it is read ends at the limit as one that is too long.
  const int64_t left = kTextFileLimit - taken_;
  size_t got = 0;
  int e = 0;
  if (memory_) {
    got = std::min(chunk_, bytes_.size());
    std::copy_n(bytes_.data(), got, buffer_.data());
    bytes_.remove_prefix(got);
  } else if (left > 0) {
    e = FileRead(handle_, buffer_.data(), std::min<size_t>(buffer_.size(), size_t(left)), got);
  } else {
    char probe = 0;
    if (FileRead(handle_, &probe, 1, got) == 0 && got > 0) e = 5;
    got = 0;
  }
  pos_ = 0;
  len_ = got;
  taken_ += int64_t(got);
  if (e != 0) error_ = e;
  return len_ > 0;
}

bool TextFile::Eof() {
  return !Fill();
}

bool TextFile::ReadNext(char& c) {
  if (!Fill()) {
    if (!IsOpen()) error_ = 6;
    return false;  // the end of the file is no error
  }
  c = buffer_[pos_++];
  return true;
}

bool TextFile::PeekChar(char& c) {
  if (!Fill()) return false;
  c = buffer_[pos_];
  return true;
}

int TextFile::Write(const std::string& bytes) {
  if (handle_ < 0) return error_ = 6;
  if (!writing_) return error_ = 5;
  if (buffer_.size() < kTextBufferSize) buffer_.resize(kTextBufferSize);
  size_t i = 0;
  while (i < bytes.size()) {
    if (len_ == buffer_.size()) {
      size_t written = 0;
      int e = FileWrite(handle_, buffer_.data(), len_, written);
      len_ = 0;
      if (e != 0) return error_ = e;
    }
    size_t n = std::min(bytes.size() - i, buffer_.size() - len_);
    std::copy_n(bytes.data() + i, n, buffer_.data() + len_);
    len_ += n;
    i += n;
  }
  return 0;
}

// --- Directories -----------------------------------------------------------------

int FindFiles(const std::string& mask, uint8_t attr, std::vector<FoundFile>& found) {
  found.clear();
  std::string dir_name, pattern = mask;
  size_t slash = mask.rfind('/');
  if (slash != std::string::npos) {
    dir_name = mask.substr(0, std::max<size_t>(slash, 1));
    pattern = mask.substr(slash + 1);
  }
  if (pattern.empty()) pattern.push_back('*');
  const std::string dir = Resolve(dir_name.empty() ? g_files.cwd : dir_name);
  if (dir.empty()) return 3;
  const bool top = IsTopDirectory(dir);
  if (Faulted(FileFault::kReadDirectory, dir)) return 5;
  DIR* d = opendir(dir.c_str());
  if (!d) return errno == EACCES ? 5 : 3;
  const bool want_dirs = (attr & kAttrDirectory) != 0;
  const bool want_hidden = (attr & kAttrHidden) != 0;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == ".") continue;
    if (n == ".." && top) continue;
    if (!MatchDosMask(pattern, n)) continue;
    struct stat st;
    if (stat((dir + "/" + n).c_str(), &st) != 0) continue;  // a dangling link
    FoundFile f;
    f.name = n;
    if (S_ISDIR(st.st_mode)) {
      if (!want_dirs) continue;
      f.attr = kAttrDirectory;
    } else if (!S_ISREG(st.st_mode)) {
      continue;  // devices, sockets, pipes
    }
    if (n[0] == '.' && n != "..") {
      if (!want_hidden) continue;
      f.attr |= kAttrHidden;
    }
    if (!(st.st_mode & S_IWUSR)) f.attr |= kAttrReadOnly;
    f.size = S_ISDIR(st.st_mode) ? 0 : int64_t(st.st_size);
    found.push_back(std::move(f));
  }
  closedir(d);
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return 0;
}

std::string CurrentDir() {
  return g_files.cwd;
}

int ChangeDir(const std::string& path) {
  if (path.empty()) return 3;
  const std::string resolved = Resolve(path);
  if (resolved.empty() || !IsDirectory(resolved)) return 3;
  g_files.cwd = resolved;
  return 0;
}

std::string FullPath(const std::string& name) {
  return Normalise(name);
}

std::string ProgramDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  return ParentOf(std::string(buf, size_t(n)));
}

// --- Replacing files and disk faults ---------------------------------------------

std::string LinkedPath(const std::string& name) {
  if (name.empty()) return "";
  const std::string path = Resolve(name);
  return path.empty() ? "" : FollowLinks(path);
}

int FileRename(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return 2;
  const std::string source = Resolve(from), target = Resolve(to);
  if (source.empty() || target.empty()) return 3;
  if (Faulted(FileFault::kRename, target)) return 5;
  if (rename(source.c_str(), target.c_str()) != 0) return ErrorOf(errno, target);
  return 0;
}

int FileRenameToFreeName(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return 2;
  const std::string source = Resolve(from), target = Resolve(to);
  if (source.empty() || target.empty()) return 3;
  if (Exists(target)) return 80;
  if (Faulted(FileFault::kRename, target)) return 5;
  // A second name for the file, made only while the name is free (the check
  // above may be overtaken), then the first one removed.
  if (link(source.c_str(), target.c_str()) == 0) {
    unlink(source.c_str());
    return 0;
  }
  if (errno == EEXIST) return 80;
  if (errno == ENOENT) return ErrorOf(errno, source);
  // A file system without hard links: the check above has to do.
  if (rename(source.c_str(), target.c_str()) != 0) return ErrorOf(errno, target);
  return 0;
}

namespace {

constexpr std::string_view kTemporaryPrefix = ".talx1-";
constexpr time_t kOldTemporaryAge = 3600;  // seconds

// Flushes what was written to a file (or a directory's entries) to the disk.
// In the page there is no disk beneath the files: there the call would copy
// the whole stored directory into the browser's storage, which only the page
// does, and only when it may (one tab keeps the storage, and a lesson opened
// from a link stays out of it until the learner saves).
bool FlushToDisk(int fd) {
#ifdef TALX1_WEB_PAGE
  (void)fd;
  return true;
#else
  return fsync(fd) == 0;
#endif
}

// Flushes a directory's entries to the disk (a rename is only kept once they are).
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  FlushToDisk(fd);  // some file systems cannot: the rename is done all the same
  close(fd);
}

// The process id in a temporary's name (".talx1-PID-XXXXXX"), or 0 for a
// name that is no temporary of this form.
pid_t TemporaryPid(const std::string& name) {
  if (name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) != 0) return 0;
  size_t i = kTemporaryPrefix.size();
  long long pid = 0;
  const size_t digits = i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digits < 10)
    pid = pid * 10 + (name[i++] - '0');
  if (i == digits || i >= name.size() || name[i] != '-' || name.size() - i - 1 != 6) return 0;
  return pid > 0 && pid <= INT32_MAX ? pid_t(pid) : 0;
}

// A temporary of the earlier form, ".talx1-XXXXXX", that names no process.
bool OldTemporary(const std::string& name) {
  if (name.size() != kTemporaryPrefix.size() + 6) return false;
  if (name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) != 0) return false;
  return std::all_of(name.begin() + long(kTemporaryPrefix.size()), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// A process of that id runs (or ran when asked): one that may not be
// signalled exists all the same.
bool ProcessRuns(pid_t pid) {
  return kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

int WriteFileReplacing(const std::string& name, const std::string& bytes) {
  if (name.empty()) return 2;
  const std::string named = Resolve(name);
  if (named.empty()) return 3;
  // A link stays a link: the file it names is the one replaced.
  const std::string target = FollowLinks(named);
  if (target.empty()) return 5;
  struct stat st;
  const bool exists = lstat(target.c_str(), &st) == 0;
  // Only a regular file is replaced: a directory, device, FIFO or socket
  // would lose what it is.
  if (exists && !S_ISREG(st.st_mode)) return 5;
  const std::string dir = ParentOf(target);
  if (!IsDirectory(dir)) return 3;
  int slot = 0;
  while (slot < kMaxHandles && g_files.fds[slot] >= 0) ++slot;
  if (slot == kMaxHandles) return 4;

  // A hidden name, so that a directory listing never shows a leftover, with
  // the process id, so that a later start knows whose it is.
  std::string temp = (dir == "/" ? std::string() : dir) + "/" + std::string(kTemporaryPrefix) +
                     std::to_string(getpid()) + "-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ErrorOf(errno, target);
  // The new file keeps the permissions of the one it replaces; a new one gets
  // those of any file the program creates.
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    mode = umask(0);
    umask(mode);
    mode = 0666 & ~mode;
  }
  fchmod(fd, mode);
  g_files.fds[slot] = fd;
  g_faults.paths[slot] = target;

  size_t written = 0;
  int error = FileWrite(slot, bytes.data(), bytes.size(), written);
  // On the disk before the rename: else a crash soon after could leave the
  // new name on an empty file.
  if (error == 0 && (HandleFaulted(FileFault::kSync, slot) || !FlushToDisk(fd))) error = 101;
  const int close_error = FileClose(slot);
  if (error == 0) error = close_error;
  if (error == 0) {
    if (Faulted(FileFault::kRename, target)) {
      error = 5;
    } else if (rename(temp.c_str(), target.c_str()) != 0) {
      error = ErrorOf(errno, target);
    }
  }
  if (error != 0) {
    unlink(temp.c_str());
    return error;
  }
  SyncDirectory(dir);
  return 0;
}

int RemoveLeftoverTemporaries() {
  if (g_files.cwd.empty()) return 0;
  DIR* d = opendir(g_files.cwd.c_str());
  if (!d) return 0;
  const pid_t self = getpid();
  int removed = 0;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    const pid_t pid = TemporaryPid(n);
    const bool old = pid == 0 && OldTemporary(n);
    // This process saves nothing while it starts; another one that runs may
    // be saving now.
    if ((pid == 0 && !old) || (pid != 0 && pid != self && ProcessRuns(pid))) continue;
    const std::string path = (g_files.cwd == "/" ? "" : g_files.cwd) + "/" + n;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Whose the earlier form is cannot be told; no save takes an hour.
    if (old && time(nullptr) - st.st_mtime < kOldTemporaryAge) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

void SetFileFaultHook(FileFaultHook hook) {
  g_faults.hook = std::move(hook);
}

// --- Time -------------------------------------------------------------------------

TimeOfDay GetTimeOfDay() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  TimeOfDay t;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.hundredths = int(ts.tv_nsec / 10000000);
  return t;
}

}  // namespace platform
