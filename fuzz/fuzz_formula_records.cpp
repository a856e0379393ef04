// Any bytes through the readers of the stored primitives and the two formula
// records. A run of reads driven by the input keeps the reader's promises
// (a read past the end fails it, reads zero, and leaves it at the end), a
// full-length formula record writes back to the very bytes it was read from,
// and its code evaluates safely. A real keeps its 10 bytes through a round
// trip, and the portable conversion agrees with the native one on every
// value that is a number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "formula/evaluator.h"
#include "formula/records.h"

namespace {

using formula::Real;
using formula::RecordReader;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool SameValue(Real a, Real b) {
  return a == b && std::signbit(a) == std::signbit(b);
}

void CheckReal(const formula::RealBytes& bytes) {
  const Real native = formula::DecodeReal(bytes);
  if (formula::EncodeReal(native) != bytes) Fail("a real does not keep its bytes");
  const Real portable = formula::DecodeRealPortable(bytes);
  if (std::isnan(native) != std::isnan(portable)) Fail("the conversions disagree on NaN");
  if (!std::isnan(native)) {
    if (!SameValue(native, portable)) Fail("the conversions disagree on a value");
    if (!SameValue(formula::DecodeRealPortable(formula::EncodeRealPortable(native)), native)) {
      Fail("a value does not survive the portable round trip");
    }
  }
}

void CheckEvaluates(const formula::FormulaCode& f) {
  const Real v = formula::EvaluateFormula(1.5L, -2, f);
  if (!(std::fabs(v) < formula::UndefinedValue) && v != formula::UndefinedResult) {
    Fail("a stored formula evaluates to neither a value nor UndefinedResult");
  }
}

// Reads the input as a sequence of fields whose kinds the input picks itself.
void ReadFields(std::span<const uint8_t> data) {
  RecordReader in(data);
  size_t op = 0;
  while (!in.Failed() && op < data.size()) {
    const size_t before = in.Position();
    size_t width = 0;
    bool zero = false;
    switch (data[op++] % 8) {
      case 0:
        width = 1, zero = in.ReadU8() == 0;
        break;
      case 1:
        width = 2, zero = in.ReadU16() == 0;
        break;
      case 2:
        width = 4, zero = in.ReadU32() == 0;
        break;
      case 3:
        width = 2, zero = in.ReadI16() == 0;
        break;
      case 4:
        width = formula::kRealSize, zero = SameValue(in.ReadReal(), 0);
        break;
      case 5: {
        width = formula::kShortStringSize;
        const formula::ShortString s = in.ReadString();
        zero = s == formula::ShortString{};
        break;
      }
      case 6:
        width = 1, zero = !in.ReadBool();
        break;
      default: {
        std::vector<uint8_t> out(data.size() > op ? data[op] % 64 : 3, 0xAA);
        width = out.size();
        in.ReadBytes(out);
        zero = true;
        for (uint8_t b : out) zero = zero && b == 0;
        break;
      }
    }
    const bool fits = data.size() - before >= width;
    if (fits == in.Failed()) Fail("a read failed though it fit, or fit though it failed");
    if (fits && in.Position() != before + width) Fail("a read moved by another width");
    if (!fits && (!zero || in.Position() != data.size() || in.Remaining() != 0)) {
      Fail("a failed read is not zero at the end");
    }
  }
  if (in.Failed() && in.ReadU8() != 0) Fail("a read after a failure is not zero");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (formula::InitEvaluator(), true);
  (void)ready;
  const std::span<const uint8_t> bytes(data, size);

  for (size_t i = 0; i + formula::kRealSize <= size && i < 20 * formula::kRealSize;
       i += formula::kRealSize) {
    formula::RealBytes b;
    std::memcpy(b.data(), data + i, b.size());
    CheckReal(b);
  }

  ReadFields(bytes);

  {
    RecordReader in(bytes);
    formula::FormulaCode f;
    formula::ReadFormulaCode(in, f);
    if (in.Failed() != (size < formula::kFormulaCodeSize)) Fail("formula record length");
    if (!in.Failed()) {
      formula::RecordWriter out;
      formula::WriteFormulaCode(out, f);
      if (out.Bytes() != std::vector<uint8_t>(data, data + formula::kFormulaCodeSize)) {
        Fail("a formula record does not write back its bytes");
      }
      CheckEvaluates(f);
    }
  }
  {
    RecordReader in(bytes);
    formula::ValuedFormula v;
    formula::ReadValuedFormula(in, v);
    if (in.Failed() != (size < formula::kValuedFormulaSize)) Fail("valued formula length");
    if (!in.Failed()) {
      formula::RecordWriter out;
      formula::WriteValuedFormula(out, v);
      if (out.Bytes() != std::vector<uint8_t>(data, data + formula::kValuedFormulaSize)) {
        Fail("a valued formula record does not write back its bytes");
      }
      CheckEvaluates(v.formula);
    }
  }
  return 0;
}
