/*
 * Builds the help and version texts from the edition's messages and answers --help and --version
 * with them on standard output. AnswerInformationWords picks the text, writes it and turns the
 * outcome into an exit code, or gives nothing when neither word is present.
 */
#include "shell/command_line.h"

#include <cstdio>

#include "shell/data_files.h"
#include "ui/messages.h"

#ifndef TALX1_VERSION
// A build that defines no version still compiles, and --version then prints a question mark in its
// place.
#define TALX1_VERSION "?"
#endif

namespace shell {
namespace {

std::string Text(ui::MsgId id) {
  return std::string(ui::MsgUtf8(id));
}

// Where a shipped file is read from now: the first copy found, else the
// place it was installed for.
std::string ShippedFile(const std::string& name, bool current_first) {
  const std::string found = FindDataFile(name, current_first);
  if (!found.empty()) return found;
  const std::vector<std::string> dirs = DataDirectories();
  // With no data directories the bare name is returned; the emptiness test also keeps back() from
  // being called on an empty vector.
  return dirs.empty() ? name : dirs.back() + "/" + name;
}

}  // namespace

std::string HelpText() {
  using ui::MsgId;
  const std::string help_file = Text(MsgId::kHelpFileName);
  std::string t = Text(MsgId::kCliIntro);
  t += Text(MsgId::kCliUsage) + Text(MsgId::kCliCommand) + " [EGA|CGA|VGA|HERC]\n";
  t += Text(MsgId::kCliWords);
  t += Text(MsgId::kCliFiles);
  t += "  " + ShippedFile(help_file, false) + "\n    " + Text(MsgId::kCliFileHelp) + "\n";
  t += "  " + ShippedFile("G.PCX", false) + "\n    " + Text(MsgId::kCliFilePicture) + "\n";
  t += Text(MsgId::kCliKeys);
  t += Text(MsgId::kCliGraph);
  return t;
}

std::string VersionText() {
  return Text(ui::MsgId::kCliCommand) + " (TALX1) " + TALX1_VERSION + ", " +
         Text(ui::MsgId::kCliEdition) + "\n";
}

std::optional<int> AnswerInformationWords(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word != "--help" && word != "--version") continue;
    const std::string text = word == "--help" ? HelpText() : VersionText();
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // fwrite may only fill the buffer, so a full disk can show first at the flush; both must
    // succeed for exit code 0.
    return written && std::fflush(stdout) == 0 ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace shell
