// talx1-replay [--edition ru|uk] [--words "VGA"] [--dir D] SCRIPT
//
// Runs the program headless through a script of keys, typed texts and clicks,
// writing screenshots, drawn texts and state dumps where the script says (see
// driver/script.h and the README). Exit code 0 when the script ran to its
// end, 1 when the program did not respond in time or a file could not be
// written, 2 for a malformed command line or script (nothing is run then).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "driver/script.h"
#include "platform/files.h"
#include "ui/messages.h"

namespace {

constexpr const char* kUsage =
    "usage: talx1-replay [--edition ru|uk] [--words \"WORDS\"] [--dir DIR] SCRIPT\n";

struct Args {
  std::string edition;
  std::vector<std::string> words;
  std::string dir;
  std::string script;
};

bool ParseArgs(int argc, char** argv, Args& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--edition" || a == "--words" || a == "--dir") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (a == "--edition") {
        if (value != "ru" && value != "uk") return false;
        args.edition = value;
      } else if (a == "--words") {
        std::istringstream in(value);
        for (std::string w; in >> w;) args.words.push_back(w);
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

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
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

  std::string script;
  if (!ReadFile(args.script, script)) {
    std::fprintf(stderr, "talx1-replay: cannot read %s\n", args.script.c_str());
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
  driver::Driver d;
  if (!d.Start(options)) {
    std::fprintf(stderr, "talx1-replay: the program did not start (directory %s)\n",
                 args.dir.empty() ? "." : args.dir.c_str());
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
      case driver::StepKind::kWait:
        ok = d.WaitIdle();
        break;
      case driver::StepKind::kShot:
        ok = d.Shot(step.text);
        what = "cannot write the screenshot";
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
