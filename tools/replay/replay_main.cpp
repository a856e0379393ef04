// talx1-replay [--edition ru|uk] [--words "VGA"] [--root R] [--dir D] [--timeout SEC] SCRIPT
//
// Runs the program headless through a script of keys, typed texts, clicks,
// wheel turns and drags, writing screenshots, drawn texts and state dumps
// where the script says (see driver/script.h and the README), relative to the
// tool's own directory. With --root the program is confined to R (it starts
// there unless --dir names a directory inside it): it reads and writes nothing
// outside R but its own help file and title picture, and prints to no
// printer. --timeout is the longest wait for the program to wait for input
// again (60 s). Exit code 0 when the script ran to its end, 1 when the program
// did not respond in time, a file could not be written (to its last byte) or a
// shot came after the program had ended, 2 for a malformed command line or a
// script that cannot be read or parsed (nothing is run then).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/script.h"
#include "platform/files.h"
#include "ui/messages.h"

namespace {

constexpr const char* kUsage =
    "usage: talx1-replay [--edition ru|uk] [--words \"WORDS\"] [--root DIR] [--dir DIR]\n"
    "                    [--timeout SEC] SCRIPT\n";

struct Args {
  std::string edition;
  std::vector<std::string> words;
  std::string dir;
  std::string root;
  int timeout_s = 60;
  std::string script;
};

bool ParseArgs(int argc, char** argv, Args& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--edition" || a == "--words" || a == "--dir" || a == "--root" || a == "--timeout") &&
        i + 1 < argc) {
      const std::string value = argv[++i];
      if (a == "--timeout") {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != 0 || n < 1 || n > 3600) return false;
        args.timeout_s = static_cast<int>(n);
      } else if (a == "--edition") {
        if (value != "ru" && value != "uk") return false;
        args.edition = value;
      } else if (a == "--words") {
        std::istringstream in(value);
        for (std::string w; in >> w;) args.words.push_back(w);
      } else if (a == "--root") {
        args.root = value;
      } else {
        args.dir = value;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else if (args.script.empty()) {
      args.script = a;
    } else {
      return false;
    }
  }
  return !args.script.empty();
}

// The other edition's tool lives beside this one.
[[noreturn]] void ExecOtherEdition(const std::string& edition, char** argv) {
  const std::string path =
      platform::ProgramDir() + (edition == "uk" ? "/talx1-replay-uk" : "/talx1-replay");
  execv(path.c_str(), argv);
  std::fprintf(stderr, "talx1-replay: cannot start %s\n", path.c_str());
  std::exit(2);
}

// The script: a file (or a FIFO, /dev/stdin) to read to its end; a directory is none.
bool ReadFile(const std::string& path, std::string& text, std::string& why) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    why = "is a directory";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = std::strerror(errno);
    return false;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  const bool ok = !std::ferror(f);
  if (!ok) why = "read error";
  std::fclose(f);
  return ok;
}

// The bytes reach the file only with the flush and the close: a full disk
// (or /dev/full) shows there, so both are checked.
bool WriteFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
  const bool closed = std::fclose(f) == 0;
  return written && flushed && closed;
}

std::string TextsReport(const std::vector<platform::DrawnText>& texts) {
  std::string out;
  for (const platform::DrawnText& t : texts) {
    out += std::to_string(t.x) + " " + std::to_string(t.y) + " " + std::to_string(t.color) + " " +
           t.text + "\n";
  }
  return out;
}

// Leaves at once: a program that did not stop still runs on its thread.
[[noreturn]] void Leave(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (!ParseArgs(argc, argv, args)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!args.edition.empty() && args.edition != ui::Edition()) ExecOtherEdition(args.edition, argv);

  std::string script, why;
  if (!ReadFile(args.script, script, why)) {
    std::fprintf(stderr, "talx1-replay: cannot read %s: %s\n", args.script.c_str(), why.c_str());
    return 2;
  }
  std::vector<driver::ScriptStep> steps;
  driver::ScriptError error;
  if (!driver::ParseScript(script, steps, error)) {
    std::fprintf(stderr, "%s:%d: %s\n", args.script.c_str(), error.line, error.message.c_str());
    return 2;
  }

  driver::DriverOptions options;
  options.edition = std::string(ui::Edition());
  options.words = args.words;
  options.dir = args.dir;
  options.root = args.root;
  options.timeout_ms = args.timeout_s * 1000;
  driver::Driver d;
  if (!d.Start(options)) {
    const std::string& dir = args.dir.empty() ? args.root : args.dir;
    std::fprintf(stderr, "talx1-replay: the program did not start (directory %s)\n",
                 dir.empty() ? "." : dir.c_str());
    if (!d.Stop()) Leave(1);
    return 1;
  }

  size_t mark = 0;
  for (const driver::ScriptStep& step : steps) {
    bool ok = true;
    const char* what = "the program did not wait for input in time";
    switch (step.kind) {
      case driver::StepKind::kKey:
        ok = d.Key(step.text);
        break;
      case driver::StepKind::kType:
        ok = d.Type(step.text);
        break;
      case driver::StepKind::kClick:
        ok = d.Click(step.x, step.y);
        break;
      case driver::StepKind::kRightClick:
        ok = d.RightClick(step.x, step.y);
        break;
      case driver::StepKind::kWheel:
        ok = d.Wheel(step.x, step.y, step.notches);
        break;
      case driver::StepKind::kDrag:
        ok = d.Drag(step.x, step.y, step.x2, step.y2);
        break;
      case driver::StepKind::kWait:
        ok = d.WaitIdle();
        break;
      case driver::StepKind::kShot:
        // Once the program has ended there is no screen left to take.
        ok = !d.Finished() && d.Shot(step.text);
        what = d.Finished() ? "the program has ended: no screen to take"
                            : "cannot write the screenshot";
        break;
      case driver::StepKind::kTexts:
        ok = WriteFile(step.text, TextsReport(d.TextsSince(mark)));
        mark = d.Mark();
        what = "cannot write the texts";
        break;
      case driver::StepKind::kState:
        ok = WriteFile(step.text, d.State() + "\n");
        what = "cannot write the state";
        break;
    }
    if (!ok) {
      std::fprintf(stderr, "%s:%d: %s\n", args.script.c_str(), step.line, what);
      if (!d.Stop()) Leave(1);
      return 1;
    }
  }
  if (!d.Stop()) {
    std::fprintf(stderr, "talx1-replay: the program did not end when asked to\n");
    Leave(1);
  }
  return 0;
}
