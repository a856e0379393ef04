// Any bytes as a data text file read number by number with ReadNumberField,
// as samples and value tables are read. The reads end (each takes at least
// one character), every field is a run of number characters as the file
// holds it (across the file's buffer refills too), and every value is a
// number, UndefinedResult, or UndefinedValue for a field that does not
// compile.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/records.h"
#include "platform/files.h"

namespace {

using formula::Real;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool InNumberSet(char c) {
  return std::strchr("*+-./0123456789Ee", c) != nullptr && c != 0;
}

// The fields of the text: its runs of number characters, cut to 255.
std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < text.size()) {
    if (!InNumberSet(text[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && InNumberSet(text[j])) ++j;
    fields.emplace_back(text.substr(i, std::min<size_t>(j - i, 255)));
    i = j + 1;  // the character after a field is consumed with it
  }
  return fields;
}

Real ValueOf(const std::string& field) {
  formula::FormulaCode f;
  if (!formula::CompileText(field, f)) return formula::UndefinedValue;
  return formula::EvaluateFormulaDirect(0, 0, f);
}

bool Same(Real a, Real b) {
  return std::memcmp(&a, &b, formula::kRealSize) == 0;
}

std::string g_dir;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_dir.empty()) {
    char tmpl[] = "/tmp/fuzz_number_field.XXXXXX";
    if (!mkdtemp(tmpl)) Fail("no scratch directory");
    g_dir = tmpl;
    std::atexit([] { rmdir(g_dir.c_str()); });
    platform::SetStartDirectory(g_dir);
    formula::InitEvaluator();
  }
  platform::InitFiles();
  const std::string path = g_dir + "/DATA.TXT";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size) || close(fd) != 0) {
    Fail("cannot write the scratch file");
  }

  platform::TextFile file;
  if (file.Open("data.txt") != 0) Fail("cannot open the scratch file");
  const std::vector<std::string> want = Fields({reinterpret_cast<const char*>(data), size});
  size_t reads = 0;
  for (;;) {
    Real v = 0;
    const int error = formula::ReadNumberField(file, v);
    if (error != 0) Fail("an error reading a readable file");
    if (!(std::fabs(v) < formula::UndefinedValue) && v != formula::UndefinedValue &&
        v != formula::UndefinedResult) {
      Fail("neither a number nor an undefined value");
    }
    if (reads == want.size()) {
      if (v != formula::UndefinedValue || !file.Eof()) Fail("more fields than the text holds");
      break;
    }
    if (!Same(v, ValueOf(want[reads]))) Fail("a field read otherwise than the text holds it");
    ++reads;
  }
  file.Close();
  unlink(path.c_str());
  return 0;
}
