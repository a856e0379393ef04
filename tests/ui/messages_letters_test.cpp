// The letters of the catalogue: a Cyrillic word is written in Cyrillic
// letters. The one exception is the Latin i (and I) that the Ukrainian
// edition's own listing of its menus and messages uses for і (and І): those
// entries keep it as listed; every other text uses the letters of code page
// 1125 (і at 0xF7, І at 0xF6).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Entry {
  const char* name;
  const char* ru;
  const char* uk;
};

constexpr Entry kEntries[] = {
#define TALX1_MSG(name, ru, uk) {#name, ru, uk},
// clang-format off
#include "ui/messages_ui.def"
#include "ui/messages_shell.def"
#include "ui/messages_objects.def"
// clang-format on
#undef TALX1_MSG
};

// Ukrainian texts taken as the edition lists them, with the Latin i or I.
const std::set<std::string> kListedWithLatinI = {
    "kPressEnterOrEsc", "kFormulaError",       "kFormulaHint",       "kFormulaTitle",
    "kAnswerTitle",     "kMenuBarGraph",       "kMenuBarOperations", "kMenuBarIntegrals",
    "kMenuBarSettings", "kMenuBarOther",       "kMenuEditObject",    "kMenuEditParams",
    "kMenuChoose",      "kMenuZoom",           "kMenuArithmetic",    "kMenuInequality",
    "kMenuDistance",    "kMenuIntegral",       "kMenuV2Ox",          "kMenuV2Oy",
    "kMenuVolumeOx",    "kMenuVolumeOy",       "kMenuChartType",     "kMenuStatInfo",
    "kMenuPearson",     "kMenuExit",           "kMenuNewSample",     "kMenuNewFunction",
    "kMenuEditSample",  "kMenuEditGrouping",   "kMenuEditPolyline",  "kMenuEditFunction",
    "kMenuEditDegree",  "kMenuEditInterval",   "kMenuHintBar",       "kMainTitleGraph",
    "kMainTitleObject", "kMainTitleSelection", "kChooseHint",        "kIntervalTitle",
    "kChooserTitle",    "kChooserHint",        "kChooserNameEntry",
};

bool IsLatin(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsCyrillic(char32_t c) {
  return c >= 0x400 && c <= 0x4FF;
}

std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
    for (int k = 1; k < n && i + k < utf8.size(); ++k) c = c << 6 | (utf8[i + k] & 0x3F);
    out.push_back(c);
    i += size_t(n);
  }
  return out;
}

// The Latin letters of the words that hold Cyrillic letters too (an
// apostrophe belongs to the word: об'єкт).
std::u32string LatinInCyrillicWords(std::string_view utf8) {
  std::u32string found, word;
  auto end_word = [&] {
    bool cyrillic = false;
    for (char32_t c : word) cyrillic = cyrillic || IsCyrillic(c);
    if (cyrillic)
      for (char32_t c : word)
        if (IsLatin(c)) found.push_back(c);
    word.clear();
  };
  for (char32_t c : Decode(utf8)) {
    if (IsLatin(c) || IsCyrillic(c) || c == '\'') {
      word.push_back(c);
    } else {
      end_word();
    }
  }
  end_word();
  return found;
}

TEST(CatalogueLetters, CyrillicWordsAreWrittenInCyrillicLetters) {
  EXPECT_EQ(LatinInCyrillicWords("Вибiр і Ok"), U"i");  // the check itself
  EXPECT_EQ(LatinInCyrillicWords("Iм'я"), U"I");
  std::set<std::string> seen;
  for (const Entry& e : kEntries) {
    EXPECT_EQ(LatinInCyrillicWords(e.ru), U"") << e.name << ": " << e.ru;
    const std::u32string latin = LatinInCyrillicWords(e.uk);
    if (kListedWithLatinI.count(e.name)) {
      seen.insert(e.name);
      EXPECT_FALSE(latin.empty()) << e.name << " has no Latin i left: drop it from the list";
      for (char32_t c : latin) EXPECT_TRUE(c == 'i' || c == 'I') << e.name << ": " << e.uk;
    } else {
      EXPECT_EQ(latin, U"") << e.name << ": " << e.uk << " (і is 0xF7, І 0xF6)";
    }
  }
  EXPECT_EQ(seen.size(), kListedWithLatinI.size()) << "a listed name is no entry";
}

}  // namespace
