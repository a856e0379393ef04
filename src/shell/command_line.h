// The two command-line words that answer instead of starting the program:
// --help (what the program is, its words, its files and keys) and --version,
// both in the edition's language on standard output. Every other word keeps
// its meaning: a display mode, or nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

// The texts (UTF-8) that the words print.
std::string HelpText();
std::string VersionText();

// When the words hold --help or --version (the first of them counts), prints
// its text and gives the exit code: 0, or 1 when standard output refused the
// text. Nothing otherwise: the program is to start.
std::optional<int> AnswerInformationWords(const std::vector<std::string>& words);

}  // namespace shell
