// The progress of a computation that may run long (a plot, the scan of a
// relation or a region, the passes of an integral, the scan of an
// inequality), in the hint panel. The computation tells how far it has come
// between its blocks, rows or passes; for its first half second nothing
// shows, then what is done and that Esc stops it, drawn again at most every
// 100 ms; once it ends the panel is as it was. Time is the backend's clock
// (virtual under the headless driver, so a run shows the same every time).
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace ui {

inline constexpr uint32_t kProgressDelayMs = 500;
inline constexpr uint32_t kProgressIntervalMs = 100;

enum class ProgressUnit : uint8_t {
  kShare,   // the share of an interval walked
  kRows,    // rows of a scan
  kPasses,  // passes of an integration
};

// The panel's text (code page 1125) for `done` of `total`: the share in
// whole percent, or the rows or passes done of how many, then Esc's line.
std::string ProgressText(ProgressUnit unit, double done, double total);

class ProgressHint {
 public:
  explicit ProgressHint(ProgressUnit unit);  // the computation starts now
  ~ProgressHint();                           // Finish()
  ProgressHint(const ProgressHint&) = delete;
  ProgressHint& operator=(const ProgressHint&) = delete;

  // How far the computation has come; draws when it is due and the text
  // has changed.
  void Report(double done, double total);
  // Puts back what the panel showed before the progress, if it was shown.
  void Finish();
  bool Shown() const { return shown_; }

 private:
  ProgressUnit unit_;
  uint32_t start_ms_ = 0, drawn_ms_ = 0;
  bool shown_ = false;
  std::string text_;       // shown now
  platform::Image under_;  // the panel's rows before the first drawing
};

}  // namespace ui
