// Files, directories and time of day, as the DOS services offered them.
//
// The module keeps its own current directory (taken from the process at
// start-up, changed only through ChangeDir) and resolves relative names
// against it, so several programs in one test process never race on the
// process's directory. Opening an existing file finds it whatever the case of
// its name on disk, as on DOS ("TALX1.DSK" opens "talx1.dsk").
//
// Errors are DOS-style codes: 0 success, 2 file not found, 3 path not found,
// 4 too many open files, 5 access denied, 6 invalid handle, 12 invalid access
// mode, 18 no more files, 25 seek error, 80 file exists, 100 read past end, 101 disk
// write error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Closes every handle and takes the start directory as the current one: the
// process's current directory, or the one set by SetStartDirectory. False
// when the process's directory cannot be named (getcwd fails, as for a path
// longer than PATH_MAX): there is then no current directory, CurrentDir() is
// "" and every relative name fails with 3 (path not found).
bool InitFiles();
// The directory InitFiles starts in ("" for the process's own): the headless
// driver runs each program in a directory of its own this way.
void SetStartDirectory(const std::string& absolute_dir);

// --- Confinement ------------------------------------------------------------
// A root directory confines the program to it: every name whose file lies
// outside the root is refused as a name that cannot be found (error 3,
// FileExists false), "..", case lookup and every symbolic link (also one that
// leads nowhere yet) taken into account, for the file itself and for the
// directory that holds its entry. The root has no parent entry (FindFiles)
// and cannot be left (ChangeDir). Files below the readable directories may
// still be read (the program's own help file and title picture), nothing
// there is written, listed or entered. An empty root confines nothing; false
// (and nothing confined) when root is no directory.
bool SetRootDirectory(const std::string& root, const std::vector<std::string>& readable = {});
std::string RootDirectory();  // links followed; "" when not confined
// "/" or the root: a directory without a parent to go up to.
bool IsTopDirectory(const std::string& dir);

// --- Handles ----------------------------------------------------------------
using FileHandle = int;  // -1 is no file
enum OpenMode : int { kOpenRead = 0, kOpenWrite = 1, kOpenReadWrite = 2 };
// Both open only a regular file (or create a new one): a directory, device,
// FIFO or socket is refused with 5 without waiting for it.
int FileCreate(const std::string& name, FileHandle& handle);  // truncates an existing file
int FileOpen(const std::string& name, int mode, FileHandle& handle);
int FileRead(FileHandle handle, void* buffer, size_t count, size_t& read);
int FileWrite(FileHandle handle, const void* buffer, size_t count, size_t& written);
int FileSeek(FileHandle handle, int64_t offset);  // from the start
int64_t FileSize(FileHandle handle);
int FileClose(FileHandle handle);
int FileDelete(const std::string& name);
bool FileExists(const std::string& name);  // a regular file (not a directory, FIFO or device)
bool NameTaken(const std::string& name);   // anything of that name, a dangling link too

// The most a text file is read: more than any reader of data files can use.
inline constexpr int64_t kTextFileLimit = int64_t(16) << 20;

// A text file read character by character (with end-of-line and end-of-file
// tests between the characters), or written through a buffer. Open refuses
// (with 5) anything but a regular file and a file longer than kTextFileLimit;
// reading ends there too (LastError 5) should the file grow.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  int Open(const std::string& name);    // for reading
  int Create(const std::string& name);  // for writing
  // Reads the bytes (which must outlive the reading) as a file's content, a
  // buffer at a time as from a file (or `chunk` bytes at a time, so that
  // short texts cross refills too): the parsers of data files take them so
  // in their tests and fuzz targets.
  void OpenBytes(std::string_view bytes, size_t chunk = 0);
  void Close();
  bool IsOpen() const { return handle_ >= 0 || memory_; }
  bool Eof();  // no more characters
  // Reads one character; false at end of file (the error of the last read in
  // LastError(): 0 at a plain end of file, 6 when not open). Writes go through a
  // buffer that Close empties; Write and Close report errors through LastError() too.
  bool ReadChar(char& c) {
    // The next character of the buffer at once (the readers ask for every
    // character); refills and the end out of line.
    if (pos_ < len_ && !writing_) {
      c = buffer_[pos_++];
      return true;
    }
    return ReadNext(c);
  }
  bool PeekChar(char& c);
  int Write(const std::string& bytes);
  int LastError() const { return error_; }

 private:
  bool Fill();
  bool ReadNext(char& c);  // ReadChar once the buffer is used up
  FileHandle handle_ = -1;
  bool writing_ = false;
  bool memory_ = false;  // reading bytes_ (OpenBytes), chunk_ at a time
  std::string_view bytes_;
  size_t chunk_ = 0;
  std::vector<char> buffer_;
  size_t pos_ = 0, len_ = 0;
  int64_t taken_ = 0;  // bytes read from the file so far
  int error_ = 0;
};

// --- Directories ------------------------------------------------------------
enum FileAttr : uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20
};
struct FoundFile {
  std::string name;  // as on disk
  uint8_t attr = 0;
  int64_t size = 0;
};
// Entries of the directory of mask (a path whose last part may hold * and ?,
// compared without regard to case) whose attributes fit: directories only
// when attr has kAttrDirectory; files always; names starting with a point
// (other than "..") only when attr has kAttrHidden. A file without the owner's
// write permission has kAttrReadOnly. Sorted by name (byte order); "." omitted,
// ".." kept except in a top directory (IsTopDirectory). Error 3 when the directory does not exist;
// no match is no error (found stays empty).
int FindFiles(const std::string& mask, uint8_t attr, std::vector<FoundFile>& found);

std::string CurrentDir();                       // absolute path
int ChangeDir(const std::string& path);         // relative to CurrentDir()
std::string FullPath(const std::string& name);  // absolute, normalised ("." and ".." removed)
// The host path of the file a name stands for: found without regard to case,
// with symbolic links followed to the file they name (which may not exist
// yet); "" for a loop of links or a link into a directory that does not exist.
std::string LinkedPath(const std::string& name);
std::string ProgramDir();  // directory of the running executable ("" if unknown)

// --- Replacing files and disk faults ---------------------------------------------
// Renames from to to, replacing a file of that name in one step (both names
// found without regard to case as FileOpen finds them).
int FileRename(const std::string& from, const std::string& to);
// The same, but only to a free name: 80 (file exists) when anything has that
// name, whatever its case, and nothing is moved.
int FileRenameToFreeName(const std::string& from, const std::string& to);
// Writes bytes as the whole new content of the file name: into a temporary
// file beside it (".talx1-PID-XXXXXX", hidden), flushed to the disk and closed
// (a failure at either counts as a write error, as a full disk usually shows
// there), then renamed over it, and the directory flushed. Only a regular file
// or a new name is written: a symbolic link is followed (the file it names is
// replaced, the link stays), and a directory, device, FIFO or socket is
// refused with 5. A new file gets 0666 less the umask, a replaced one keeps its
// own permissions. On any error the temporary file is removed and an existing
// file stays as it was.
int WriteFileReplacing(const std::string& name, const std::string& bytes);
// Removes from the current directory the temporaries of saves that never
// ended: those of processes that no longer run (and this one's, which saves
// nothing while it starts), and those of the earlier form without a process
// id once they are an hour old. The number removed.
int RemoveLeftoverTemporaries();

// Faults of the disk made to happen on purpose (tests run as root, which
// ignores permissions). Before each such operation the hook is asked with the
// host path of the file or directory; true makes the operation fail as the
// disk would: a write, a flush to the disk or a close with 101, a rename with
// 5, reading a directory (FindFiles) with 5.
enum class FileFault { kWrite, kClose, kRename, kReadDirectory, kSync };
using FileFaultHook = std::function<bool(FileFault, const std::string& path)>;
void SetFileFaultHook(FileFaultHook hook);  // an empty hook: no faults

// --- Time ---------------------------------------------------------------------
struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};
TimeOfDay GetTimeOfDay();

}  // namespace platform
