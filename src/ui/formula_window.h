// The formula window: a one-line editor with an on-screen keypad of 40 keys,
// usable with the keyboard, the mouse or both. Every formula and every number
// is typed here; EditFormula hands back only formulas that compile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formula/formula_code.h"

namespace ui {

inline constexpr int kKeypadColumns = 8;
inline constexpr int kKeypadRows = 5;
inline constexpr int kEditVisible = 30;  // characters visible in the edit line
inline constexpr int kMaxFormulaText = 255;

// Argument key 'x', keypad cursor at the first key.
void InitFormulaWindow();

// The text of keypad key (column, row); the argument key holds the letter set
// by OpenFormulaWindow ("Ввод" and "Bs" are the accept and delete keys).
std::string KeypadKey(int column, int row);

// The key in row 0, column 7 ("E" normally): formulas in x and y put "Y"
// there while they are typed. Returns the label it had.
inline constexpr int kSecondKeyColumn = 7, kSecondKeyRow = 0;
std::string SetSecondKey(std::string_view label);

// Sets the argument key (a blank for plain numbers), shows the editing hint,
// opens the window titled title ("Введите виражение" when empty) and draws
// the keypad. The caller closes the window with CloseWindow. While it edits,
// F1 shows the formula editor's topic for an object's formula (a letter and
// no title), and for any other question (a number, limits, a weight) the
// topic of the command that asks (the help context in force now).
void OpenFormulaWindow(char argument_letter, std::string_view title);

// Edits text in the open formula window. Returns key 27 (Esc or a right click)
// with text unchanged, or another key (Enter, or the key that pressed "Ввод")
// with the edited text.
void FormulaLineEditor(std::string& text, uint8_t& key);

// Writes label into the label box and edits the formula's text until it
// compiles (and, with check_value, until its value at x = 0, y = 0 is
// defined). On Esc ok is false; the formula's text may then hold the edited text.
void EditFormula(std::string_view label, formula::FormulaCode& formula, bool check_value,
                 uint8_t& key, bool& ok);
// EditFormula on a copy; the formula is written back only when ok.
void EditFormulaCopy(std::string_view label, bool check_value, bool& ok,
                     formula::FormulaCode& formula);

}  // namespace ui
