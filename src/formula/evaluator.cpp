// The formula evaluator: the per-thread translations and their look-up, the
// one-point call's way out of line and the batch calls, and the companions
// (the one-point call itself is inline in evaluator.h). Its other files:
//
//   evaluator_faults.h       module state, fault flags and the final check,
//                            the operations both ways of running code share
//   evaluator_direct.cpp     EvaluateFormulaDirect: the stored code, byte by byte
//   evaluator_program.h      the translated program and the cache entry
//   evaluator_translate.cpp  code -> expression tree -> accumulator program
//   evaluator_tiny.cpp       the small functions of the common short shapes
//   evaluator_run.h          the general runner of a program
//
// This file:
//   1. The per-thread translations and their look-up
//   2. How an entry runs
//   3. EvaluateFormula: a formula not evaluated last, many points
//   4. Companions: derivative, sign class, number fields, copies
#include "formula/evaluator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formula/compiler.h"
#include "platform/files.h"
#include "platform/input.h"

// The evaluator's own headers come last (see evaluator_faults.h).
#include "formula/evaluator_run.h"

namespace formula {

// Where code and constants lie in a FormulaCode: a translation keeps the
// bytes it was made from as 16-byte pieces of the object.
struct detail::FormulaLayout {
  static constexpr size_t kCode = offsetof(FormulaCode, code_);
  static constexpr size_t kConstants = offsetof(FormulaCode, constants_);
};

EvaluatorState g_evaluator;

namespace {

// ---------------------------------------------------------------------------
// 1. The per-thread translations

constexpr int kCacheEntries = 8;
struct EvaluatorCache {
  CacheEntry entries[kCacheEntries];
  uint8_t victim;
};
// Zero-initialised (no key), trivially constructed: no guard on access.
thread_local EvaluatorCache t_cache;

// Stands for "no entry used yet": its generation is one that no formula
// reaches and it has no key, so no formula is held by it.
constinit const TranslationHead g_no_entry{kNoGeneration, nullptr};
}  // namespace
// The entry used last (g_no_entry before the first).
constinit thread_local const TranslationHead* detail::t_last = &g_no_entry;
namespace {
using detail::t_last;

void AddPiece(CacheEntry& e, const FormulaCode& f, size_t offset, int bytes) {
  Piece& piece = e.pieces[e.piece_count];
  piece.offset = uint16_t(offset);
  piece.mask = uint16_t((1u << bytes) - 1);
  std::memcpy(e.expected[e.piece_count], reinterpret_cast<const unsigned char*>(&f) + offset, 16);
  ++e.piece_count;
}

// The pieces of a formula just translated into e.program.
void TakePieces(CacheEntry& e, const FormulaCode& f) {
  using Layout = detail::FormulaLayout;
  static_assert(sizeof(ShortString) == 256 && offsetof(ShortString, bytes) == 1);
  static_assert(Layout::kConstants + sizeof(f.Constants()) <= sizeof(FormulaCode));
  e.piece_count = 0;
  const int n = 1 + f.Code().length;
  for (int at = 0; at < n; at += 16) {
    AddPiece(e, f, Layout::kCode + at, std::min(16, n - at));
  }
  for (int i = 0; i < e.program.used_count; ++i) {
    AddPiece(e, f, Layout::kConstants + e.program.used[i] * sizeof(Real), int(kRealBytes));
  }
}

inline bool SamePieces(const CacheEntry& e, const FormulaCode& f) {
  const auto* base = reinterpret_cast<const unsigned char*>(&f);
  unsigned bad = 0;
  for (int i = 0; i < e.piece_count; ++i) {
    const Piece piece = e.pieces[i];
#if defined(__SSE2__)
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + piece.offset));
    const __m128i then = _mm_load_si128(reinterpret_cast<const __m128i*>(e.expected[i]));
    bad |= ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(now, then))) & piece.mask;
#else
    for (int b = 0; b < 16; ++b) {
      if ((piece.mask >> b) & 1) bad |= base[piece.offset + b] ^ e.expected[i][b];
    }
#endif
  }
  return bad == 0;
}

// Whether the entry holds the translation of the formula as it is now.
inline bool Holds(const CacheEntry& e, const FormulaCode& f) {
  if (f.Generation() != 0) return e.generation == f.Generation();
  return e.generation == kNoGeneration && e.key == &f && SamePieces(e, f);
}

// The entry used last, if any.
inline const CacheEntry* LastEntry() {
  const TranslationHead* last = t_last;
  return last == &g_no_entry ? nullptr : static_cast<const CacheEntry*>(last);
}
inline void SetLast(const CacheEntry& e) {
  t_last = &e;
}

decltype(TranslationHead::run) ChooseRun(CacheEntry& e);

[[gnu::noinline]] CacheEntry* FindOrTranslate(const FormulaCode& formula) {
  EvaluatorCache& cache = t_cache;
  for (int i = 0; i < kCacheEntries; ++i) {
    CacheEntry& e = cache.entries[i];
    if (Holds(e, formula)) {
      SetLast(e);
      return &e;
    }
  }
  // The entry of an older contents of the same formula is taken first.
  int i = 0;
  while (i < kCacheEntries && cache.entries[i].key != &formula) ++i;
  if (i == kCacheEntries) {
    i = cache.victim;
    if (&cache.entries[i] == LastEntry()) i = (i + 1) % kCacheEntries;
    cache.victim = uint8_t((i + 1) % kCacheEntries);
  }
  CacheEntry& e = cache.entries[i];
  e.key = &formula;
  e.generation = formula.Generation() != 0 ? formula.Generation() : kNoGeneration;
  Translate(formula, e.program);
  TakePieces(e, formula);
  e.run = ChooseRun(e);
  SetLast(e);
  return &e;
}

// The translation of the formula as it is now. (In the sanitizer builds a
// translation found by its generation is also held against the bytes: bytes
// changed other than through a FormulaWriter stop the tests there.)
inline const CacheEntry& Lookup(const FormulaCode& f) {
  const CacheEntry* e = LastEntry();
  if (e == nullptr || !Holds(*e, f)) [[unlikely]]
    e = FindOrTranslate(f);
#if defined(TALX1_CHECK_GENERATIONS)
  if (f.Generation() != 0 && !SamePieces(*e, f)) {
    std::fprintf(stderr, "a formula's bytes changed under its generation: it is stale\n");
    std::abort();
  }
#endif
  return *e;
}

}  // namespace

void InitEvaluator() {
  g_evaluator = EvaluatorState{};
  g_evaluator.ln10 = std::log(static_cast<Real>(10.0f));
  for (CacheEntry& e : t_cache.entries) {
    e.key = nullptr;
    e.generation = 0;  // no formula's: theirs are never 0 here
  }
  t_last = &g_no_entry;
  t_cache.victim = 0;
}

// ---------------------------------------------------------------------------
// 2. How an entry runs

namespace {
Real RunUndefined(const Real&, const Real&, const FormulaCode&, const TranslationHead&) {
  return UndefinedResult;
}
Real RunDirect(const Real& x, const Real& y, const FormulaCode& formula, const TranslationHead&) {
  return EvaluateFormulaDirect(x, y, formula);
}

RunFunction ChooseRun(CacheEntry& e) {
  const Program& p = e.program;
  e.tiny.many = nullptr;
  if (p.mode == kModeUndefined) return RunUndefined;
  if (p.mode != kModeRun) return RunDirect;
  const RunFunction tiny = MatchTiny(p, e.tiny);
  if (tiny != nullptr) return tiny;
  if (p.uses_shared) return p.uses_y ? RunOne<true, true> : RunOne<false, true>;
  return p.uses_y ? RunOne<true, false> : RunOne<false, false>;
}

}  // namespace

// ---------------------------------------------------------------------------
// 3. EvaluateFormula

// A formula other than the one evaluated last (evaluator.h's inline call).
Real detail::LookUpAndRun(const Real& x, const Real& y, const FormulaCode& formula) {
  const CacheEntry& e = Lookup(formula);
  return e.run(x, y, formula, e);
}

namespace {

// Points in groups of kLanes, the rest one by one. ys is one y for all
// points when kOneY. One point per run of the program: with two or four, g++
// keeps the points' tops in memory between instructions, and every group
// then costs about twice what the same points cost one by one.
constexpr int kLanes = 1;

template <bool kOneY>
void EvaluateMany(const Real* xs, const Real* ys, size_t n, const FormulaCode& formula, Real* out) {
  if (n == 0) return;
  const CacheEntry& entry = Lookup(formula);
  const Program& p = entry.program;
  if (entry.tiny.many != nullptr) {
    // A short program's own function, in a loop of its own.
    entry.tiny.many(xs, ys, kOneY ? 0 : 1, n, formula, entry, out);
    return;
  }
  if (p.mode == kModeUndefined) {
    for (size_t i = 0; i < n; ++i) out[i] = UndefinedResult;
    return;
  }
  if (p.mode != kModeRun) {
    for (size_t i = 0; i < n; ++i)
      out[i] = EvaluateFormulaDirect(xs[i], ys[kOneY ? 0 : i], formula);
    return;
  }
  const size_t groups = n / kLanes, done = groups * kLanes;
  const size_t y_done = kOneY ? 0 : done;
  if (p.uses_y) {
    RunProgram<kLanes, true, kOneY>(p, xs, ys, out, groups);
    RunProgram<1, true, kOneY>(p, xs + done, ys + y_done, out + done, n - done);
  } else {
    RunProgram<kLanes, false, kOneY>(p, xs, ys, out, groups);
    RunProgram<1, false, kOneY>(p, xs + done, ys, out + done, n - done);
  }
}

}  // namespace

void EvaluateFormula(std::span<const Real> xs, std::span<const Real> ys, const FormulaCode& formula,
                     std::span<Real> out) {
  const size_t n = std::min({xs.size(), ys.size(), out.size()});
  EvaluateMany<false>(xs.data(), ys.data(), n, formula, out.data());
}

void EvaluateFormula(std::span<const Real> xs, Real y, const FormulaCode& formula,
                     std::span<Real> out) {
  const size_t n = std::min(xs.size(), out.size());
  EvaluateMany<true>(xs.data(), &y, n, formula, out.data());
}

// ---------------------------------------------------------------------------
// 4. Companions

// Pure: the keyboard is the business of the command that calls it.
Real FormulaDerivative(Real x, const FormulaCode& formula) {
  const Real h = 0.0001L;
  const Real f1 = EvaluateFormula(x - h, 0, formula);
  const Real f2 = EvaluateFormula(x + h, 0, formula);
  if (std::fabs(f1) < UndefinedValue && std::fabs(f2) < UndefinedValue) {
    const Real d = (f2 - f1) / 2 / h;
    if (std::fabs(d) < UndefinedValue) return d;
  }
  return UndefinedValue;
}

namespace {
bool InNumberSet(char c) {
  return (c >= '0' && c <= '9') || c == '*' || c == '+' || c == '-' || c == '.' || c == '/' ||
         c == 'E' || c == 'e';
}
}  // namespace

int ReadNumberField(platform::TextFile& file, Real& value) {
  value = UndefinedValue;
  char c = 0;
  bool found = false;
  while (!found && file.ReadChar(c)) found = InNumberSet(c);
  if (!found) return file.LastError();
  // A field is at most 255 characters, the length of a formula: what passes them is dropped.
  std::string field(1, c);
  while (file.ReadChar(c) && InNumberSet(c)) {
    if (field.size() < 255) field += c;
  }
  // Run once: not worth a translation.
  FormulaCode f;
  if (CompileText(field, f)) value = EvaluateFormulaDirect(0, 0, f);
  return file.LastError();
}

void CopyFormula(const FormulaCode& source, FormulaCode& destination) {
  destination = source;
}

void CopyFormula(const FormulaCode& source, ValuedFormula& destination) {
  destination.formula = source;
  destination.spare = 0;
}

void EvaluateConstant(const FormulaCode& source, ValuedFormula& destination) {
  CopyFormula(source, destination);
  destination.value = EvaluateFormulaDirect(0, 0, source);
}

}  // namespace formula
