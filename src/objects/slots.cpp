// Index: state and slot access; selection refresh; CreateObject, SelectSlot,
// ToggleMark; the status slots, the object panel and the kind selector; the
// state-dump section.
#include "objects/slots.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "objects/scale.h"
#include "platform/graphics.h"
#include "platform/state_dump.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace objects {
namespace {

using M = ui::MsgId;

// Owns the objects. Other code borrows raw pointers through SlotObject, and those die as soon as
// the slot is replaced or emptied, so none may be kept across that.
SlotsState g_slots;

// Indexed by n - 1, since slots count from 1: slot 3 gets 10.
constexpr uint8_t kSlotColours[5] = {11, 5, 10, 4, 13};
constexpr int kSlotWidth = ui::ScreenLayout::SlotWidth;
constexpr int kKindWidth = ui::ScreenLayout::KindWidth;

bool ValidSlot(int n) {
  return n >= 1 && n <= 5;
}

// Coordinates count from the corner of the current viewport, so the caller selects its viewport
// first. The last pixel is at width - 1 and height - 1.
void FillViewport(int colour) {
  platform::SetFillStyle(platform::kSolidFill, colour);
  platform::Bar(0, 0, ui::ViewportWidth() - 1, ui::ViewportHeight() - 1);
}

void ObjectJson(platform::JsonWriter& j, const GraphObject& o) {
  j.BeginObject().Key("kind").Int(o.KindCode());
  j.Key("letter").String(std::string(1, static_cast<char>(o.ArgLetter)));
  j.Key("formula").String(o.Formula.Text().View());
  j.Key("A").String(o.DomainMinExpr.formula.Text().View());
  j.Key("B").String(o.DomainMaxExpr.formula.Text().View());
  j.Key("DomainMin").Real(o.DomainMin()).Key("DomainMax").Real(o.DomainMax());
  j.Key("extent").BeginArray().Real(o.ExtentMinX).Real(o.ExtentMaxX);
  j.Real(o.ExtentMinY).Real(o.ExtentMaxY).EndArray();
  j.Key("Marked").Flag(o.Marked).Key("Plotted").Flag(o.Plotted).Key("Color").Int(o.Color);
  // The kind adds its own fields to the same JSON object, so this has to come before EndObject.
  o.StateFields(j);
  j.EndObject();
}

std::string StateSection() {
  return ObjectsJson();
}

}  // namespace

// --- State ------------------------------------------------------------------------------
void InitSlots() {
  DestroySlots();
  platform::RegisterStateSection("objects", StateSection);
}

GraphObject* SlotObject(int n) {
  return ValidSlot(n) ? g_slots.objects[static_cast<size_t>(n)].get() : nullptr;
}

GraphObject* CurrentSlotObject() {
  return SlotObject(Selection().CurrentSlot);
}

void PlaceObject(int n, std::unique_ptr<GraphObject> object) {
  assert(ValidSlot(n) && "PlaceObject takes a slot 1..5: the caller finds a free one first");
  // The assignment destroys the former object of the slot. The summaries and counters still
  // describe that one until RefreshSelection has run.
  g_slots.objects[static_cast<size_t>(n)] = std::move(object);
  RefreshSelection();
}

void DestroyObject(int n) {
  assert(ValidSlot(n) && "DestroyObject takes a slot 1..5");
  g_slots.objects[static_cast<size_t>(n)].reset();
  RefreshSelection();
}

void DestroySlots() {
  // The slots are reset directly, not through DestroyObject, so the selection is recomputed once
  // rather than five times.
  for (int n = 1; n <= 5; ++n) g_slots.objects[static_cast<size_t>(n)].reset();
  RefreshSelection();
}

uint8_t SlotColour(int n) {
  return ValidSlot(n) ? kSlotColours[n - 1] : kSlotColours[0];
}

// The summaries are copies and don't follow the objects by themselves: after a change to a mark, a
// plotted flag or a slot this must run before the counters are read.
void RefreshSelection() {
  SelectionState& s = Selection();
  for (int n = 1; n <= 5; ++n) {
    SlotSummary& summary = s.slots[static_cast<size_t>(n)];
    const GraphObject* o = SlotObject(n);
    // Cleared before the test for an object, so that an emptied slot keeps nothing of its former
    // one.
    summary = SlotSummary{};
    if (!o) continue;
    summary.occupied = true;
    summary.kind = o->KindCode();
    summary.marked = o->Marked;
    summary.plotted = o->Plotted;
    summary.closed = o->IsClosed();
  }
  UpdateSelection(s);
}

// --- Slot operations ---------------------------------------------------------------------
bool CreateObject(int n) {
  if (!ValidSlot(n)) return false;
  // The colour follows the current slot, not n: with slot 2 current, an object made in slot 4 gets
  // colour 5, not 4.
  std::unique_ptr<GraphObject> o =
      CreateKind(Selection().CurrentKind, SlotColour(Selection().CurrentSlot));
  // Checked before PlaceObject, which would destroy the old object even for a null one.
  if (!o) return false;
  PlaceObject(n, std::move(o));
  return true;
}

void SelectSlot(int n, bool frame_current) {
  assert(ValidSlot(n) && "SelectSlot takes a slot 1..5");
  Selection().CurrentSlot = n;
  DrawStatusSlots(frame_current);
  ShowObjectPanel();
}

void ToggleMark(int n, bool frame_current) {
  GraphObject* o = SlotObject(n);
  if (!o || !o->CanBeMarked()) return;
  o->Marked = !o->Marked;
  DrawStatusSlots(frame_current);
  ShowObjectPanel();
}

// --- Drawing ------------------------------------------------------------------------------
void DrawStatusSlots(bool frame_current) {
  // Done before the graphics check, so the counters are brought up to date even when nothing can
  // be drawn.
  RefreshSelection();
  if (!platform::GraphActive()) return;
  const platform::ScopedDrawState saved;
  const int h = ui::CellHeight();
  ui::SetSlotAreaViewPort();
  FillViewport(ui::Colours().StatusBack);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(ui::Colours().StatusLines);
  // Every other bit of the pattern is set, which makes the cell outlines and the lines under them
  // dotted.
  platform::SetLineStyle(platform::kUserBitLn, 0xAAAA, platform::kNormWidth);
  for (int i = 1; i <= 5; ++i) {
    // Neighbouring cells share an edge: the right side of cell 1 and the left side of cell 2 are
    // both at kSlotWidth.
    const int left = kSlotWidth * (i - 1), right = kSlotWidth * i;
    platform::Rectangle(left, 0, right, h);
    platform::Line(left + 1, h + 3, right - 1, h + 3);
  }
  // Back to a solid pen, or the marks and the frame would come out dotted too.
  platform::SetSolidPen(ui::Colours().StatusLines, platform::kCopyPut);
  for (int i = 1; i <= 5; ++i) {
    const GraphObject* o = SlotObject(i);
    if (!o) continue;
    const int left = kSlotWidth * (i - 1), right = kSlotWidth * i;
    platform::SetColor(o->Color);
    platform::OutTextXY(left + 12, 2,
                        std::string(1, static_cast<char>(o->ArgLetter)) + std::to_string(i));
    // A mark is a solid double line over the full cell width; its lower row covers the dotted line
    // at h + 3.
    if (o->Marked) {
      platform::Line(left, h + 2, right, h + 2);
      platform::Line(left, h + 3, right, h + 3);
    }
  }
  if (frame_current) {
    const int c = Selection().CurrentSlot;
    platform::SetColor(ui::Colours().Marking);
    platform::Rectangle(kSlotWidth * (c - 1), 0, kSlotWidth * c, h);
  }
}

void ShowObjectPanel() {
  RefreshSelection();
  if (!platform::GraphActive()) return;
  const platform::ScopedDrawState saved;
  const SelectionState& s = Selection();
  ui::SetObjectPanelViewPort();
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  if (s.MarkedCount == 1) {
    if (GraphObject* o = SlotObject(s.MarkedList[1])) o->ShowInfo();
  } else {
    FillViewport(ui::Colours().StatusBack);
    // Eight pixels per character: a viewport 321 wide gives 40 columns for Describe.
    const int columns = (ui::ViewportWidth() - 1) / 8;
    for (int k = 1; k <= s.MarkedCount && s.MarkedCount > 1; ++k) {
      const GraphObject* o = SlotObject(s.MarkedList[static_cast<size_t>(k)]);
      if (!o) continue;
      platform::SetColor(o->Color);
      // Each object takes two text rows: the first starts at row 0, the third at row 4.
      ui::WriteTextAt(0, 2 * (k - 1), o->Describe(columns));
    }
  }
}

void DrawKindSelector() {
  if (!platform::GraphActive()) return;
  // The order has to follow the kind codes, because CurrentKind is used below as the index of the
  // cell to invert.
  static constexpr M kLabels[kKindCount] = {
      M::kKindLabelExplicit, M::kKindLabelPolar,    M::kKindLabelParametric, M::kKindLabelSample,
      M::kKindLabelTable,    M::kKindLabelRelation, M::kKindLabelPolyline};
  const platform::ScopedDrawState saved;
  ui::SetKindSelectorViewPort();
  FillViewport(ui::Colours().Panel);
  platform::SetColor(ui::Colours().PanelText);
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizDir, 4);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  for (int i = 0; i < kKindCount; ++i)
    platform::OutTextXY(kKindWidth * i + 1, 0, ui::Msg(kLabels[i]));
  const int k = Selection().CurrentKind;
  platform::Image cell;
  // Inverts by copying the finished cell and putting it back negated, so the labels must be drawn
  // already. The right edge stops one pixel short of the next cell.
  platform::GetImage(kKindWidth * k, 0, kKindWidth * k + kKindWidth - 1, 8, cell);
  platform::PutImage(kKindWidth * k, 0, cell, platform::kNotImage);
}

std::string ObjectsJson() {
  // Read without RefreshSelection: the counters are those of the last refresh, while the slot
  // entries come from the live objects.
  const SelectionState& s = Selection();
  platform::JsonWriter j;
  j.BeginObject().Key("slots").BeginArray();
  for (int n = 1; n <= 5; ++n) {
    if (const GraphObject* o = SlotObject(n))
      ObjectJson(j, *o);
    else
      j.Raw("");
  }
  j.EndArray().Key("CurrentSlot").Int(s.CurrentSlot).Key("CurrentKind").Int(s.CurrentKind);
  j.Key("MarkedCount").Int(s.MarkedCount).Key("MarkedList").BeginArray();
  for (int i = 1; i <= s.MarkedCount; ++i) j.Int(s.MarkedList[static_cast<size_t>(i)]);
  j.EndArray().Key("MarkedFunctionCount").Int(s.MarkedFunctionCount);
  j.Key("MarkedCurveCount")
      .Int(s.MarkedCurveCount)
      .Key("MarkedSampleCount")
      .Int(s.MarkedSampleCount);
  j.Key("FreeSlotCount").Int(s.FreeSlotCount).Key("scale").Raw(ScaleJson()).EndObject();
  return j.Text();
}

}  // namespace objects
