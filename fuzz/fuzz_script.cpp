// Any bytes as a replay script (keys, texts, clicks, wheel turns, drags), as
// a key name and as UTF-8 text typed into the program. A script parses or is
// refused with the number of a line it has; the steps of a parsed one are
// well formed and, written out again one a line, parse to the same steps.
// The code page conversion gives at most one byte per input byte, and turns
// every UTF-8 text it makes back into the bytes it was made from.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "driver/script.h"
#include "platform/codepage.h"

namespace {

using driver::ScriptStep;
using driver::StepKind;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool SameKey(const driver::KeyStroke& a, const driver::KeyStroke& b) {
  return a.word == b.word && a.shift == b.shift && a.print_screen == b.print_screen;
}

// One step as a script line.
std::string Line(const ScriptStep& s) {
  switch (s.kind) {
    case StepKind::kKey:
      return s.text;
    case StepKind::kType:
      return "type " + s.text;
    case StepKind::kClick:
      return "click " + std::to_string(s.x) + " " + std::to_string(s.y);
    case StepKind::kRightClick:
      return "rclick " + std::to_string(s.x) + " " + std::to_string(s.y);
    case StepKind::kWheel:
      return "wheel " + std::to_string(s.x) + " " + std::to_string(s.y) + " " +
             std::to_string(s.notches);
    case StepKind::kDrag:
      return "drag " + std::to_string(s.x) + " " + std::to_string(s.y) + " " +
             std::to_string(s.x2) + " " + std::to_string(s.y2);
    case StepKind::kShot:
      return "shot " + s.text;
    case StepKind::kTexts:
      return "texts " + s.text;
    case StepKind::kState:
      return "state " + s.text;
    case StepKind::kWait:
      return "wait";
  }
  return "";
}

bool SameSteps(const std::vector<ScriptStep>& a, const std::vector<ScriptStep>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].x != b[i].x || a[i].y != b[i].y ||
        a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2 || a[i].notches != b[i].notches ||
        !SameKey(a[i].key, b[i].key)) {
      return false;
    }
  }
  return true;
}

void CheckScript(std::string_view script) {
  std::vector<ScriptStep> steps(1);
  driver::ScriptError error;
  const int lines = 1 + static_cast<int>(std::count(script.begin(), script.end(), '\n'));
  if (!driver::ParseScript(script, steps, error)) {
    if (!steps.empty()) Fail("a refused script left steps");
    if (error.line < 1 || error.line > lines || error.message.empty()) Fail("a bad error line");
    return;
  }
  int previous = 0;
  bool regular = true;  // every step can be written on one line again
  for (const ScriptStep& s : steps) {
    if (s.line <= previous || s.line > lines) Fail("step lines out of order");
    previous = s.line;
    driver::KeyStroke key;
    switch (s.kind) {
      case StepKind::kKey:
        if (!driver::KeyByName(s.text, key) || !SameKey(key, s.key)) Fail("a key step's key");
        break;
      case StepKind::kType:
        if (s.text.empty() || s.text.find('\n') != std::string::npos) Fail("a type step's text");
        // A text ending in a carriage return reads back without it.
        if (s.text.back() == '\r') regular = false;
        break;
      case StepKind::kClick:
      case StepKind::kRightClick:
        if (s.x < 0 || s.y < 0 || s.x > 99999 || s.y > 99999) Fail("a click off the range");
        break;
      case StepKind::kWheel:
        if (s.x < 0 || s.y < 0 || s.x > 99999 || s.y > 99999) Fail("a wheel off the range");
        if (s.notches == 0 || s.notches < -driver::kMaxWheelStep ||
            s.notches > driver::kMaxWheelStep)
          Fail("a wheel step's count");
        break;
      case StepKind::kDrag:
        for (int v : {s.x, s.y, s.x2, s.y2})
          if (v < 0 || v > 99999) Fail("a drag off the range");
        break;
      case StepKind::kShot:
      case StepKind::kTexts:
      case StepKind::kState:
        if (s.text.empty()) Fail("a file step without a file");
        break;
      case StepKind::kWait:
        break;
    }
  }
  if (!regular) return;
  std::string again;
  for (const ScriptStep& s : steps) again += Line(s) + "\n";
  std::vector<ScriptStep> reparsed;
  if (!driver::ParseScript(again, reparsed, error)) Fail("the steps written out do not parse");
  if (!SameSteps(steps, reparsed)) Fail("the steps written out parse otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckScript(text);

  driver::KeyStroke key;
  if (driver::KeyByName(text, key)) {
    bool listed = false;
    for (const std::string& name : driver::KeyNames()) listed = listed || name == text;
    if (!listed) Fail("a key name that is not listed");
  }

  const std::string cp = platform::ToCp1125(text);
  if (cp.size() > size) Fail("more code page bytes than UTF-8 bytes");
  if (platform::ToCp1125(platform::ToUtf8(text)) != text) {
    Fail("code page bytes do not survive UTF-8");
  }
  return 0;
}
