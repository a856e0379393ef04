// Any bytes as the stored record of an object, as a damaged desktop file may
// hold them: the first byte picks the kind (from the list below), the rest is
// the record. A record either loads or is refused; a loaded object answers
// its caption, recomputes its extent and saves. Saved at once it gives back
// the bytes it was read from, except for the fields a load normalises; saved
// after the recompute, loaded and saved again it gives the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "formula/evaluator.h"
#include "formula/records.h"
#include "objects/default_formulas.h"
#include "objects/graph_object.h"
#include "objects/kinds.h"
#include "objects/scale.h"
#include "stats/sample.h"
#include "stats/value_table.h"

namespace {

using formula::Real;

// The kinds with a stored record built so far: a kind joins by adding its code
// here (and a seed record under corpus/fuzz_records/).
constexpr int kKinds[] = {objects::kKindExplicit, objects::kKindPolar,    objects::kKindParametric,
                          objects::kKindTable,    objects::kKindRelation, objects::kKindPolyline,
                          objects::kKindSample};

[[noreturn]] void Fail(const char* what, int kind) {
  std::fprintf(stderr, "kind %d: %s\n", kind, what);
  std::abort();
}

// Samples, value tables and polylines take a fresh scratch-file name on every
// load: the stored one is never compared.
constexpr size_t kScratchName = 2818, kHasData = 2561;
constexpr size_t kSampleScratchName = 2743, kSampleHasData = 3146;
std::vector<uint8_t> MaskScratchName(int kind, std::vector<uint8_t> bytes) {
  size_t at = 0;
  if (kind == objects::kKindTable || kind == objects::kKindPolyline) at = kScratchName;
  if (kind == objects::kKindSample) at = kSampleScratchName;
  if (at != 0)
    for (size_t i = at; i < at + 256 && i < bytes.size(); ++i) bytes[i] = 0;
  return bytes;
}

// The input as a load normalises it: in the common part every kind starts
// with, Marked and Plotted read any byte but 0 as 1, and the kind marker is
// written anew.
std::vector<uint8_t> Normalised(int kind, std::span<const uint8_t> record) {
  std::vector<uint8_t> out(record.begin(), record.end());
  if (out.size() >= objects::kBaseRecordSize) {
    constexpr size_t kMarked = 2469, kPlotted = 2471, kMarker = 2472;
    out[kMarked] = out[kMarked] != 0;
    out[kPlotted] = out[kPlotted] != 0;
    out[kMarker] = static_cast<uint8_t>(objects::kKindMarker[kind]);
    out[kMarker + 1] = static_cast<uint8_t>(objects::kKindMarker[kind] >> 8);
  }
  // Value tables and polylines write their reference as zeros, and hasData
  // as 0 or 1.
  if ((kind == objects::kKindTable || kind == objects::kKindPolyline) &&
      out.size() >= kScratchName) {
    for (size_t i = objects::kBaseRecordSize; i < objects::kBaseRecordSize + 4; ++i) out[i] = 0;
    out[kHasData] = out[kHasData] != 0;
  }
  // A sample writes its three array references and the reserved byte as 0,
  // its flag as 0 or 1.
  if (kind == objects::kKindSample && out.size() >= objects::kStoredRecordSize[kind]) {
    for (size_t i = objects::kBaseRecordSize; i < objects::kBaseRecordSize + 12; ++i) out[i] = 0;
    out[kSampleHasData] = out[kSampleHasData] != 0;
    out[kSampleHasData + 1] = 0;
  }
  return MaskScratchName(kind, out);
}

std::vector<uint8_t> Saved(const objects::GraphObject& o) {
  formula::RecordWriter out;
  o.Save(out);
  return out.Take();
}

bool Defined(Real v) {
  return std::fabs(v) < formula::UndefinedValue;
}

// Each axis of an extent is either the empty one or a defined range.
void CheckExtent(const objects::Extent& e, int kind) {
  const auto axis = [&](Real lo, Real hi) {
    if (lo == objects::kNoExtent && hi == -objects::kNoExtent) return;
    if (!(Defined(lo) && Defined(hi) && lo <= hi)) Fail("extent neither empty nor a range", kind);
  };
  axis(e.MinX, e.MaxX);
  axis(e.MinY, e.MaxY);
}

std::vector<uint8_t> MaskSampleTop(int kind, std::vector<uint8_t> bytes) {
  constexpr size_t kExtentMaxY = 833;
  if (kind == objects::kKindSample && bytes.size() >= kExtentMaxY + formula::kRealSize)
    for (size_t i = kExtentMaxY; i < kExtentMaxY + formula::kRealSize; ++i) bytes[i] = 0;
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    formula::InitEvaluator();
    objects::InitScale();
    objects::InitDefaultFormulas();
    stats::InitStats();
    stats::RegisterTableKinds();
    for (int kind : kKinds) {
      if (!objects::KindRegistered(kind)) Fail("listed but not registered", kind);
    }
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const int kind = kKinds[data[0] % std::size(kKinds)];
  const std::span<const uint8_t> record(data + 1, size - 1);

  formula::RecordReader in(record);
  std::unique_ptr<objects::GraphObject> o = objects::LoadKind(kind, in);
  if (!o) return 0;
  if (o->KindCode() != kind) Fail("loaded as another kind", kind);

  const std::vector<uint8_t> first = MaskScratchName(kind, Saved(*o));
  if (first.size() != in.Position()) Fail("saves another length than it read", kind);
  // A sample computes what it derives from its values anew on loading, so
  // only its round trip below is compared.
  if (kind != objects::kKindSample && first != Normalised(kind, record.first(in.Position()))) {
    Fail("saves other bytes than it read", kind);
  }

  (void)o->Caption();
  (void)o->Describe(20);
  o->Recompute();
  CheckExtent(o->GetExtent(), kind);

  const std::vector<uint8_t> second = Saved(*o);
  formula::RecordReader again(second);
  std::unique_ptr<objects::GraphObject> reloaded = objects::LoadKind(kind, again);
  if (!reloaded) Fail("refuses its own record", kind);
  // A loaded sample takes the top of its extent from its chart type, which a
  // plain recompute leaves at the histogram's.
  if (MaskSampleTop(kind, MaskScratchName(kind, Saved(*reloaded))) !=
      MaskSampleTop(kind, MaskScratchName(kind, second)))
    Fail("its own record does not survive a round trip", kind);
  return 0;
}
