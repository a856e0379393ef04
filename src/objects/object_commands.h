// The commands of the object slots: new, edit, edit parameters, delete,
// choose, and the slot and mark keys and clicks. Each works on the current
// slot or the slot it names, redraws the status table and the object panel,
// and redraws the picture when a plotted object changed or went away.
#pragma once

namespace objects {

// F4: a new object of the current kind in the current slot, or in the first
// empty one when the current slot is taken; nothing when all are taken or
// the kind has no constructors registered. A cancelled definition removes it
// again.
void NewObjectCommand();
// "Изменить объект": the current object's definition.
void EditObjectCommand();
// "Изменить...": the current object's parameters.
void EditParametersCommand();
// F8: deletes the current object.
void DeleteObjectCommand();
// "Выбор": moving over the slot row with the arrows, Space marks, Enter or Esc ends.
void ChooseObjectsCommand();

// The slot under a click at screen column x of the slot or mark row.
int SlotUnderMouse(int x);
// Alt-1..Alt-5 and a click on the slot row.
void SelectSlotCommand(int n);
// Alt-F1..Alt-F5 and a click on the mark row.
void ToggleMarkCommand(int n);

}  // namespace objects
