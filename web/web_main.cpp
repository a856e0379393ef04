// The program in a web page: the browser backend, the command-line words from
// the page (its query string), and the page's texts from the catalogue.
#include <emscripten.h>

#include <string>

#include "platform/web_backend.h"
#include "shell/program.h"
#include "ui/messages.h"

extern "C" {

// The page's own texts in UTF-8: 0 download, 1 upload, 2 no desktop file yet,
// 3 the program has ended, 4 no storage; "" for others.
EMSCRIPTEN_KEEPALIVE const char* talx1_page_text(int which) {
  static constexpr ui::MsgId kTexts[] = {ui::MsgId::kPageDownload, ui::MsgId::kPageUpload,
                                         ui::MsgId::kPageNoDesktop, ui::MsgId::kPageEnded,
                                         ui::MsgId::kPageNoStorage};
  static std::string text;
  if (which < 0 || which >= int(sizeof kTexts / sizeof kTexts[0])) return "";
  text = std::string(ui::MsgUtf8(kTexts[which]));
  return text.c_str();
}
}

int main(int argc, char** argv) {
  platform::SetBackend(&platform::WebBackend());
  shell::ProgramOptions options;
  for (int i = 1; i < argc; ++i) options.words.emplace_back(argv[i]);
  const int code = shell::RunProgram(options);
  // The desktop written at shutdown goes to the storage too.
  platform::SyncBrowserStorage();
  EM_ASM(
      {
        if (Module['talx1Ended']) Module['talx1Ended']($0);
      },
      code);
  return code;
}
