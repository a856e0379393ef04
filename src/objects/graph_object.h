// GraphObject: the common base of the seven object kinds, with the fields of
// the common part of the stored record and the operations every kind answers
// (declared here in the order of their slots). One class per kind derives
// from it; each kind writes and reads its record field by field with the
// primitives of formula/records.h.
//
// The kinds this layer does not build itself (samples, tables, polylines)
// register their constructors with RegisterKind at start-up; CreateKind and
// LoadKind give nullptr for a kind nobody registered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "formula/formula_code.h"
#include "formula/records.h"
#include "objects/kinds.h"

namespace platform {
class JsonWriter;
}

namespace objects {

using formula::FormulaCode;
using formula::Real;
using formula::ValuedFormula;

// The bounds of an object's points, as Recompute finds them.
struct Extent {
  Real MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

// Larger than any computed value: the starting bounds of an extent, kept
// by an object whose interval holds no defined point.
inline constexpr Real kNoExtent = 4e400L;

class GraphObject {
 public:
  virtual ~GraphObject() = default;

  // The stored record (and whatever arrays the kind writes behind it).
  virtual void Save(formula::RecordWriter& out) const = 0;
  // The object's point for parameter t.
  virtual Real PointX(Real t) const { return t; }
  virtual Real PointY(const Real& t) const = 0;
  // PointX and PointY at every parameter of t, into x and y (at
  // least as long as t), with the bits of one call per point. For the fixed
  // grids (extents, scans, passes); the kinds whose points are formulas'
  // values answer with batch evaluations (curve_points.h).
  virtual void PointsXY(std::span<const Real> t, std::span<Real> x, std::span<Real> y) const {
    for (size_t i = 0; i < t.size(); ++i) {
      x[i] = PointX(t[i]);
      y[i] = PointY(t[i]);
    }
  }
  virtual int KindCode() const = 0;         // kKindExplicit .. kKindPolyline
  virtual std::string Caption() const = 0;  // code page 1125
  // Whether the learner may mark it.
  virtual bool CanBeMarked() const { return true; }
  // A function y of x (y(x), the sample's chart, the value table's fit):
  // integrals, inequalities and the Pearson test take it.
  virtual bool IsFunctionOfX() const { return false; }
  // Plots the object in the current scale; Plotted is set when the plot was
  // not stopped.
  virtual void Draw() = 0;
  virtual void Recompute() = 0;  // derived data, at least the extent
  // The kind's dialogs; true when the user accepted.
  virtual bool EditParameters() = 0;
  virtual bool EditDefinition() = 0;
  // The caption cut to two screen lines of `width` characters.
  virtual std::string Describe(int width) const;
  virtual void ShowInfo() = 0;  // the object panel

  // A closed polyline (the polygon-area command asks it).
  virtual bool IsClosed() const { return false; }
  // True while PointX(t) is t itself, so that the plotter need not
  // ask for it point by point. Kinds that replace PointX answer false.
  virtual bool PointXIsParameter() const { return true; }
  // The formula when PointY(t) is nothing but its value at (t, 0),
  // so that the plotter may evaluate it directly; else nullptr. A class that
  // replaces PointY answers for itself.
  virtual const FormulaCode* PointYFormula() const { return nullptr; }
  // Whether PointsXY may run on several threads at once, each over its own
  // points: it reads the object and evaluates its formulas, nothing else.
  virtual bool PointsOnAnyThread() const { return false; }
  // The kind's own fields for the state dump, as keys and values
  // of the object being written.
  virtual void StateFields(platform::JsonWriter&) const {}
  // The full path of the scratch file the object keeps its data lines in
  // ("" for the kinds without one).
  virtual std::string ScratchName() const { return {}; }
  // An object read back from its record takes a fresh scratch name; called
  // on such an object before anything wrote its file, this gives it back the
  // name it had in place of the fresh one, when no live object holds that
  // name and no file lies there. False when it kept its own.
  virtual bool TakeScratchName(const std::string&) { return false; }

  Real DomainMin() const { return DomainMinExpr.value; }
  Real DomainMax() const { return DomainMaxExpr.value; }
  Extent GetExtent() const { return {ExtentMinX, ExtentMaxX, ExtentMinY, ExtentMaxY}; }
  void SetExtent(const Extent& e);

  // The common part of the record, in stored order.
  FormulaCode Formula;
  uint8_t ArgLetter = 'X';
  Real ExtentMinX = 0, ExtentMaxX = 0, ExtentMinY = 0, ExtentMaxY = 0;
  ValuedFormula DomainMinExpr, DomainMaxExpr;
  bool Marked = false;
  uint8_t Color = 0;
  bool Plotted = false;

 protected:
  GraphObject() = default;
  // The base Init: the main formula copied, both interval ends copied with
  // their values, not marked, not plotted, the colour, the letter 'X'.
  GraphObject(const FormulaCode& main, const FormulaCode& start, const FormulaCode& end,
              uint8_t colour);
};

// The text as it fits `rows` screen lines of `width` characters: whole, or
// its first rows * width - 3 characters and "...".
std::string FitRows(std::string text, int width, int rows);

// The 2474 bytes of the common part of every record, in stored order, the
// marker word of `kind` last (written; on reading it is skipped, since the
// kind comes from the desktop header). Any byte but 0 in Marked and Plotted
// reads as 1. Each kind's own description starts with this one.
template <class Io, class Object>
void DescribeBaseRecord(Io& io, Object& o, int kind) {
  io.Formula(o.Formula);
  io.U8(o.ArgLetter);
  io.Real(o.ExtentMinX);
  io.Real(o.ExtentMaxX);
  io.Real(o.ExtentMinY);
  io.Real(o.ExtentMaxY);
  io.Valued(o.DomainMinExpr);
  io.Valued(o.DomainMaxExpr);
  io.Bool(o.Marked);
  io.U8(o.Color);
  io.Bool(o.Plotted);
  io.Marker(ValidKind(kind) ? kKindMarker[static_cast<size_t>(kind)] : 0);
}

// Where the mark and the plotted flag lie in every record (the common part's
// Marked and Plotted above).
inline constexpr size_t kMarkedOffset = 2469;
inline constexpr size_t kPlottedOffset = 2471;

// Writes an object's record through its kind's description `DescribeRecord`
// (a static member template of the kind), and reads it back.
template <class Kind>
void SaveRecord(formula::RecordWriter& out, const Kind& object) {
  formula::RecordSaver saver(out);
  Kind::DescribeRecord(saver, object);
}
template <class Kind>
bool LoadRecord(formula::RecordReader& in, Kind& object) {
  formula::RecordLoader loader(in);
  Kind::DescribeRecord(loader, object);
  return !in.Failed();
}

// The constructors of a kind: a new object from the default records in a
// colour, and an object read from a stored record (nullptr when the record
// is cut short or unusable).
struct KindConstructors {
  std::unique_ptr<GraphObject> (*create)(uint8_t colour) = nullptr;
  std::unique_ptr<GraphObject> (*load)(formula::RecordReader& in) = nullptr;
};

// Sets the constructors of a kind (0..6); the kinds of this layer are there
// from the start, the stats layer registers its own at start-up.
void RegisterKind(int kind, KindConstructors constructors);
// Whether kind (any number) has constructors.
bool KindRegistered(int kind);
std::unique_ptr<GraphObject> CreateKind(int kind, uint8_t colour);
std::unique_ptr<GraphObject> LoadKind(int kind, formula::RecordReader& in);

// Sets a ValuedFormula from a formula and caches its value at x = 0.
void SetValued(ValuedFormula& target, const FormulaCode& source);

}  // namespace objects
