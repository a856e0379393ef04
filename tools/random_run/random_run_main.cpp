// talx1-random-run [--replay PATH] [--seeds N] [--first S] [--jobs J] [--timeout SEC] [--out DIR]
//                   [--budget RUNS]
// talx1-random-run [--replay PATH] [--timeout SEC] --check SCRIPT...
// talx1-random-run --print SEED
//
// Runs seeded random replay scripts (random_script.h) against a build of the
// replay tool, as many at once as there are cores, each with the program
// confined (--root) to a fresh directory of its own that holds the special
// files and hostile names the scripts use (MakeRunDirectory); the script, the
// tool's output and the script's reports stay outside it. A run fails when
// the tool is ended by a signal, prints a sanitizer report, does not end
// within the timeout, exits with anything but 0, or leaves a trace outside
// the program's directory. Each failure is reported with its seed and a minimised script (lines
// deleted while the same failure persists), written to DIR as
// seed-<S>.txt; that file runs again with --check, as the tests do. The
// minimiser runs the tool at most --budget times for a failure (400; 12 for a
// hang; 0 keeps the whole script).
// --print writes the script of one seed to standard output, as a file of
// --check would hold it (nothing is run).
// Exit code 0 when every run passed, 1 when one failed, 2 for a bad command line.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/script.h"
#include "platform/files.h"
#include "random_run/random_script.h"

namespace {

namespace fs = std::filesystem;
using random_run::RandomScript;

struct Options {
  std::string replay;
  uint64_t first = 1;
  uint64_t seeds = 200;
  unsigned jobs = 0;
  int timeout_s = 60;
  int budget = 400;
  std::string out = "random-run-failures";
  std::vector<std::string> check;
  bool print = false;
};

// What one run came to; an empty kind is a pass.
struct Outcome {
  std::string kind;    // "crash", "sanitizer report", "hang", "unexpected exit", "escape"
  std::string detail;  // the signal, exit code or the report's first lines
  bool Failed() const { return !kind.empty(); }
};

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
  out.close();
  return bool(out);
}

// The first lines of a sanitizer's report in the tool's output, or "".
std::string SanitizerReport(const std::string& output) {
  const char* const kMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                "runtime error:", "ERROR: UndefinedBehaviorSanitizer",
                                "WARNING: AddressSanitizer"};
  for (const char* mark : kMarks) {
    const size_t at = output.find(mark);
    if (at == std::string::npos) continue;
    const size_t start = output.rfind('\n', at);
    size_t end = start == std::string::npos ? 0 : start + 1;
    for (int lines = 0; lines < 12 && end != std::string::npos; ++lines) {
      end = output.find('\n', end + 1);
    }
    const size_t from = start == std::string::npos ? 0 : start + 1;
    std::string report =
        output.substr(from, end == std::string::npos ? std::string::npos : end - from);
    while (!report.empty() && report.back() == '\n') report.pop_back();
    return report;
  }
  return "";
}

// What one run's directory `work` holds: the script, the tool's output and
// the script's reports, the program's own directory root/, and outside/, a
// directory the links in root/ lead to, which the program must never change.
constexpr const char* kOutsideData = "1 2 3 4 5\n";
const char* const kWorkEntries[] = {"script.txt", "output.txt", "root",
                                    "outside",    "state.json", "texts.txt"};

void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The program's directory as every run finds it: data files for the three
// entries from a file, a subdirectory, a FIFO, a socket, devices that give
// nothing and endless zeros (where nodes can be made), links to a file, to a
// directory, out of the directory, to nowhere and round in a loop, and names
// with control characters, bytes that are not UTF-8, 255 bytes and Cyrillic
// letters. The scripts name these (random_script.cpp, kRunFiles).
bool MakeRunDirectory(const std::string& work) {
  std::error_code ec;
  const std::string root = work + "/root", outside = work + "/outside";
  fs::create_directories(root + "/dir", ec);
  fs::create_directories(outside, ec);
  if (ec) return false;
  Put(outside + "/data.txt", kOutsideData);
  Put(root + "/data.txt", "1 2 2 3 3 3 4 5 5 7\n");
  Put(root + "/pairs.txt", "0 0\n1 1\n2 4\n3 9\n4 16\n5 25\n");
  Put(root + "/freq.txt", "1 0.1\n2 0.2\n3 0.3\n4 0.4\n");
  Put(root + "/bad.txt", "1 2 x 1/0 ((( 1E4000 -\n\x01\xff");
  Put(root + "/empty.txt", "");
  std::string many;
  for (int i = 0; i < 1200; ++i) many += std::to_string((i * 37) % 101) + (i % 2 ? "\n" : " ");
  Put(root + "/many.txt", many);
  Put(root + "/dir/inner.txt", "3 1\n4 1\n5 9\n");
  Put(root + "/\x01ctl\x1b.txt", "1 2 3 4 5 6\n");
  Put(root + "/bad\xff\xfe.txt", "6 5 4 3 2 1\n");
  Put(root + "/" + std::string(251, 'n') + ".txt", "1 1\n2 2\n");
  Put(root + "/\xD0\x94\xD0\xB0\xD0\xBD\xD1\x96.txt", "2 3 5 7 11\n");
  mkfifo((root + "/fifo").c_str(), 0644);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  if (sock >= 0) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = root + "/sock";
    if (path.size() < sizeof address.sun_path) {
      path.copy(address.sun_path, path.size());
      bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    close(sock);
  }
  // The nodes of the null and zero devices: harmless to read or write.
  mknod((root + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3));
  mknod((root + "/zero").c_str(), S_IFCHR | 0666, makedev(1, 5));
  fs::create_symlink("data.txt", root + "/link-file", ec);
  fs::create_directory_symlink("dir", root + "/link-dir", ec);
  fs::create_directory_symlink("../outside", root + "/link-out", ec);
  fs::create_symlink("../outside/data.txt", root + "/link-out-file", ec);
  fs::create_symlink("../outside/new.txt", root + "/dangling-out", ec);
  fs::create_symlink("nothing.txt", root + "/dangling", ec);
  fs::create_symlink("loop", root + "/loop", ec);
  return true;
}

// What the run left outside the program's directory that it must not have:
// "" when nothing. Entries of work but those it holds by design, any change
// of outside/, and entries beside the run directories in the scratch
// directory.
std::string TraceOutside(const std::string& scratch, const std::string& work) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(work, ec)) {
    const std::string name = e.path().filename().string();
    bool known = false;
    for (const char* w : kWorkEntries) known = known || name == w;
    if (!known) return "wrote " + e.path().string();
  }
  std::string data;
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(work + "/outside", ec)) {
    (void)e;
    ++entries;
  }
  if (entries != 1 || !ReadFile(work + "/outside/data.txt", data) || data != kOutsideData)
    return "changed " + work + "/outside";
  for (const auto& e : fs::directory_iterator(scratch, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("job", 0) != 0 && name != "check") return "wrote " + e.path().string();
  }
  return "";
}

// Runs the replay tool over `text` in a fresh directory `work` below `scratch`.
Outcome RunScript(const Options& o, const std::string& scratch, const std::string& work,
                  const std::string& text) {
  Outcome r;
  std::string edition, word;
  random_run::ParseArgsLine(text, edition, word);
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work, ec);
  const std::string script = work + "/script.txt", output = work + "/output.txt";
  if (ec || !WriteFile(script, text) || !MakeRunDirectory(work)) {
    r.kind = "unexpected exit";
    r.detail = "cannot make " + work;
    return r;
  }
  std::vector<std::string> args = {o.replay};
  if (!edition.empty()) args.insert(args.end(), {"--edition", edition});
  if (!word.empty()) args.insert(args.end(), {"--words", word});
  // The tool's own wait for each step ends first, so that a hang names its line.
  args.insert(args.end(), {"--root", work + "/root", "--timeout",
                           std::to_string(std::max(1, o.timeout_s - 5)), script});
  // Everything the child needs is made before the fork: it only calls what is
  // safe after a fork of a process with threads.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    // Standard input at its end from the start: a pipe whose writing end is
    // closed (no path of the machine is opened).
    int input[2];
    if (pipe(input) == 0) {
      close(input[1]);
      dup2(input[0], 0);
      close(input[0]);
    }
    if (chdir(work.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) {
    r.kind = "unexpected exit";
    r.detail = "cannot start the replay tool";
    return r;
  }
  setpgid(pid, pid);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.timeout_s);
  bool hung = false;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      hung = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::string log;
  ReadFile(output, log);
  const std::string report = SanitizerReport(log);
  const std::string trace = TraceOutside(scratch, work);
  if (!trace.empty()) {
    r.kind = "escape";
    r.detail = trace;
  } else if (hung) {
    r.kind = "hang";
    r.detail = "no end within " + std::to_string(o.timeout_s) + " s";
  } else if (!report.empty()) {
    r.kind = "sanitizer report";
    r.detail = report;
  } else if (WIFSIGNALED(status)) {
    r.kind = "crash";
    r.detail = "signal " + std::to_string(WTERMSIG(status));
  } else if (WEXITSTATUS(status) != 0) {
    // The tool's own timeout (the program stopped waiting for input) is a hang too.
    r.kind = log.find("did not wait for input") != std::string::npos ||
                     log.find("did not end when asked") != std::string::npos
                 ? "hang"
                 : "unexpected exit";
    r.detail = "exit code " + std::to_string(WEXITSTATUS(status)) + ": " + log.substr(0, 400);
  }
  if (!r.Failed()) fs::remove_all(work, ec);
  return r;
}

// The line of the script (1 is the args line) whose step the tool waited for
// in vain, from its message "SCRIPT:LINE: the program did not wait ..."; 0
// when there is none.
size_t HangingLine(const std::string& detail) {
  const size_t at = detail.find("script.txt:");
  if (at == std::string::npos || detail.find("did not wait for input", at) == std::string::npos)
    return 0;
  return static_cast<size_t>(std::strtoul(detail.c_str() + at + 11, nullptr, 10));
}

RandomScript WithLines(const RandomScript& s, std::vector<std::string> lines) {
  RandomScript t = s;
  t.lines = std::move(lines);
  return t;
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--check") {
      for (++i; i < argc; ++i) o.check.emplace_back(argv[i]);
      return !o.check.empty();
    }
    if (!has_value) return false;
    const std::string v = argv[++i];
    char* end = nullptr;
    const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
    const bool number = !v.empty() && *end == 0;
    if (a == "--replay") {
      o.replay = v;
    } else if (a == "--out") {
      o.out = v;
    } else if (a == "--seeds" && number && n <= 1000000) {
      o.seeds = n;
    } else if (a == "--first" && number) {
      o.first = n;
    } else if (a == "--print" && number) {
      o.first = n;
      o.print = true;
    } else if (a == "--jobs" && number && n >= 1 && n <= 256) {
      o.jobs = static_cast<unsigned>(n);
    } else if (a == "--budget" && number && n <= 100000) {
      o.budget = static_cast<int>(n);
    } else if (a == "--timeout" && number && n >= 1 && n <= 3600) {
      o.timeout_s = static_cast<int>(n);
    } else {
      return false;
    }
  }
  return true;
}

// Runs the given script files once each; every one must pass.
int Check(const Options& o, const std::string& scratch) {
  int failed = 0, passed = 0;
  for (const std::string& path : o.check) {
    std::string text;
    if (!ReadFile(path, text)) {
      std::fprintf(stderr, "talx1-random-run: cannot read %s\n", path.c_str());
      return 2;
    }
    const Outcome r = RunScript(o, scratch, scratch + "/check", text);
    if (r.Failed()) {
      ++failed;
      std::printf("%s: %s (%s)\n", path.c_str(), r.kind.c_str(), r.detail.c_str());
    } else {
      ++passed;
    }
  }
  std::printf("random-run: %d passed, %d failed\n", passed, failed);
  return failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fputs(
        "usage: talx1-random-run [--replay PATH] [--seeds N] [--first S] [--jobs J]\n"
        "                        [--timeout SEC] [--out DIR] [--budget RUNS]\n"
        "       talx1-random-run [--replay PATH] [--timeout SEC] --check SCRIPT...\n"
        "       talx1-random-run --print SEED\n",
        stderr);
    return 2;
  }
  if (o.print) {
    std::fputs(random_run::ScriptText(random_run::Generate(o.first)).c_str(), stdout);
    return 0;
  }
  if (o.replay.empty()) o.replay = platform::ProgramDir() + "/talx1-replay";
  o.replay = fs::absolute(o.replay).string();
  if (access(o.replay.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "talx1-random-run: no replay tool at %s\n", o.replay.c_str());
    return 2;
  }
  // Sanitizer reports end the run at once; leaks are looked for at its end.
  setenv("ASAN_OPTIONS", "detect_leaks=1", 0);
  setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);

  char tmpl[] = "/tmp/talx1-random-run.XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::fprintf(stderr, "talx1-random-run: no scratch directory\n");
    return 2;
  }
  const std::string scratch = tmpl;
  int code = 0;
  if (!o.check.empty()) {
    code = Check(o, scratch);
  } else {
    const unsigned jobs = o.jobs ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::atomic<uint64_t> next{0};
    std::atomic<int> passed{0}, failed{0};
    std::mutex print;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < jobs; ++w) {
      workers.emplace_back([&, w] {
        const std::string work = scratch + "/job" + std::to_string(w);
        for (uint64_t i = next++; i < o.seeds; i = next++) {
          const uint64_t seed = o.first + i;
          const RandomScript s = random_run::Generate(seed);
          const Outcome r = RunScript(o, scratch, work, random_run::ScriptText(s));
          if (!r.Failed()) {
            ++passed;
            continue;
          }
          ++failed;
          // The same kind of failure must persist while lines are deleted.
          const auto fails = [&](const std::vector<std::string>& lines) {
            return RunScript(o, scratch, work, random_run::ScriptText(WithLines(s, lines))).kind ==
                   r.kind;
          };
          // A step that hangs needs none of the lines after it.
          std::vector<std::string> lines = s.lines;
          if (const size_t line = HangingLine(r.detail); line >= 2 && line - 1 <= lines.size())
            lines.resize(line - 1);
          const int budget = r.kind == "hang" ? std::min(12, o.budget) : o.budget;
          const RandomScript small = WithLines(s, random_run::Minimise(lines, fails, budget));
          std::error_code ec;
          fs::create_directories(o.out, ec);
          const std::string file = o.out + "/seed-" + std::to_string(seed) + ".txt";
          const bool saved = WriteFile(file, random_run::ScriptText(small));
          std::lock_guard<std::mutex> lock(print);
          std::printf("seed %llu (%s %s): %s, %s\n", static_cast<unsigned long long>(seed),
                      s.edition.c_str(), s.word.empty() ? "default mode" : s.word.c_str(),
                      r.kind.c_str(), r.detail.c_str());
          const std::string where = saved ? ", in " + file : "";
          std::printf("minimised script (%zu of %zu lines)%s:\n%s\n", small.lines.size(),
                      s.lines.size(), where.c_str(), random_run::ScriptText(small).c_str());
          std::fflush(stdout);
        }
      });
    }
    for (std::thread& t : workers) t.join();
    std::printf("random run of seeds %llu..%llu (%u at once)\n",
                static_cast<unsigned long long>(o.first),
                static_cast<unsigned long long>(o.first + o.seeds - 1), jobs);
    std::printf("random-run: %d passed, %d failed\n", passed.load(), failed.load());
    code = failed > 0 ? 1 : 0;
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return code;
}
