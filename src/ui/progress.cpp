/*
 * Draws a computation's progress over the hint panel and puts the panel back afterwards. Report
 * passes two time gates and a check that the panel exists, copies the pixels beneath on its first
 * drawing, then writes the text through DrawHintText. Finish pastes the copy back, and since the
 * destructor calls it, leaving the scope early restores the panel too.
 */
#include "ui/progress.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace ui {
namespace {

// A count as a text, in whole units (0 for what is not a number).
std::string Whole(double v) {
  // Written as a negation so that NaN fails it as well; the cap below keeps the cast to long long
  // in range, infinity included.
  if (!(v > 0)) return "0";
  return std::to_string(static_cast<long long>(std::floor(std::min(v, 1e15))));
}

}  // namespace

std::string ProgressText(ProgressUnit unit, double done, double total) {
  std::string text;
  switch (unit) {
    case ProgressUnit::kShare: {
      // A total of zero or less counts as no progress; 5 of 8 gives 0.625, shown as 62 because
      // Whole rounds down.
      const double share = total > 0 ? std::clamp(done / total, 0.0, 1.0) : 0.0;
      text = std::string(Msg(MsgId::kProgressDone)) + Whole(100 * share) + " %";
      break;
    }
    case ProgressUnit::kRows:
    case ProgressUnit::kPasses:
      text = std::string(
                 Msg(unit == ProgressUnit::kRows ? MsgId::kProgressRows : MsgId::kProgressPasses)) +
             Whole(done) + std::string(Msg(MsgId::kProgressOf)) + Whole(total);
      break;
  }
  return text + "\r" + std::string(Msg(MsgId::kProgressEsc));
}

ProgressHint::ProgressHint(ProgressUnit unit) : unit_(unit), start_ms_(platform::TicksMs()) {}

ProgressHint::~ProgressHint() {
  Finish();
}

void ProgressHint::Report(double done, double total) {
  const uint32_t now = platform::TicksMs();
  // Unsigned subtraction keeps the elapsed time right across a wrap of the 32-bit count.
  if (now - start_ms_ < kProgressDelayMs) return;
  if (shown_ && now - drawn_ms_ < kProgressIntervalMs) return;
  if (!platform::GraphActive() || HintRows() == 0) return;
  drawn_ms_ = now;
  std::string text = ProgressText(unit_, done, total);
  if (shown_ && text == text_) return;  // nothing new to show
  const platform::ScopedDrawState saved;
  if (!shown_) {
    SetHintViewPort();
    // Exactly the area DrawHintText clears, taken before the first drawing covers it.
    platform::GetImage(0, 0, ViewportWidth() - 1, HintRows() * CellHeight() - 1, under_);
    shown_ = true;
  }
  DrawHintText(text);
  text_ = std::move(text);
}

void ProgressHint::Finish() {
  if (!shown_) return;
  shown_ = false;
  text_.clear();
  if (!platform::GraphActive()) return;
  const platform::ScopedDrawState saved;
  SetHintViewPort();
  platform::PutImage(0, 0, under_, platform::kCopyImage);
}

}  // namespace ui
