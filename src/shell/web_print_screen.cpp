#include "shell/web_print_screen.h"

#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/svg_picture.h"
#include "platform/web_backend.h"
#include "platform/window_title.h"
#include "shell/data_files.h"
#include "ui/messages.h"

namespace shell {
namespace {

// As long as the desktop's note after a dump.
constexpr uint32_t kTitleShownMs = 5000;
// The pictures are written in the page's memory, outside the stored
// directory, and removed once offered.
constexpr const char* kScratchDir = "/tmp/";

// The page's file layer is kept to the stored directory, so that no name the
// learner types leads out of it; the pictures' scratch names are the
// program's own and are written while that rule is lifted.
class ScratchAccess {
 public:
  ScratchAccess() : root_(platform::RootDirectory()) { platform::SetRootDirectory(""); }
  ~ScratchAccess() {
    if (!root_.empty()) platform::SetRootDirectory(root_, DataDirectories());
  }
  ScratchAccess(const ScratchAccess&) = delete;
  ScratchAccess& operator=(const ScratchAccess&) = delete;

 private:
  std::string root_;
};

}  // namespace

PrintScreenResult OfferPrintScreenDownloads(const std::string& base) {
  PrintScreenResult r;
  std::vector<std::string> offered;
  const ScratchAccess scratch;
  const std::string png = base + ".png";
  if (platform::SavePng(kScratchDir + png) && platform::OfferDownload(kScratchDir + png, png)) {
    r.png_file = png;
    offered.push_back(png);
  }
  const std::string svg = base + ".svg";
  const std::string text = platform::RecordedSvg();
  if (!text.empty() && platform::WriteFileReplacing(kScratchDir + svg, text) == 0 &&
      platform::OfferDownload(kScratchDir + svg, svg)) {
    r.svg_file = svg;
    offered.push_back(svg);
  }

  std::string title;
  if (offered.empty()) {
    title = std::string(ui::MsgUtf8(ui::MsgId::kPrintFailed));
  } else {
    title = std::string(ui::MsgUtf8(ui::MsgId::kPrintOfferedAsDownload));
    for (size_t i = 0; i < offered.size(); ++i) title += (i ? ", " : "") + offered[i];
  }
  platform::ShowWindowTitle(title, kTitleShownMs);
  return r;
}

}  // namespace shell
