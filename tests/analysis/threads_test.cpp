// Every scan and pass that computes on the worker threads gives on four
// threads the very pixels and values it gives on one: the relation scan,
// region shading, the area by points with a weight, integrals of every kind
// and arc lengths of the three curve kinds, and the inequality and system
// scans with the commands' row functions.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "analysis/inequality.h"
#include "analysis/regions.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/workers.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/integrate.h"
#include "objects/parametric_curve.h"
#include "objects/plot_relation.h"
#include "objects/polar_function.h"

namespace {

using formula::FormulaCode;
using formula::Real;

constexpr int kW = 361, kH = 401;  // the VGA graph area

// Does not prepare the evaluator itself, so it is meant to be called from the test bodies, after
// SetUp has run.
FormulaCode Compiled(const char* text) {
  FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

// The bytes of a result, so that equal means equal bit for bit.
struct Digest {
  std::vector<unsigned char> bytes;
  // Takes the 10 value bytes of an x87 extended number and leaves out the padding, whose content
  // is not fixed and could make equal results look different.
  void Add(Real v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), p, p + 10);
  }
  // Counts and flags are passed as long{...}: a plain int converts equally well to Real and to
  // long, and the call would be ambiguous.
  void Add(long v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  // The order of the additions counts as well as the values, so the same pixels delivered in
  // another order are a difference.
  bool operator==(const Digest&) const = default;
};

// The digest of `run` on one thread and on four.
void ExpectSameOnFourThreads(const std::function<void(Digest&)>& run) {
  // run is called twice and must start afresh each time, since anything it carried over from the
  // first call could pass for an effect of the threads.
  Digest one, four;
  {
    const formula::ScopedComputeThreads threads(1);
    run(one);
  }
  {
    const formula::ScopedComputeThreads threads(4);
    run(four);
  }
  // Two empty digests are equal, so without this check a run that added nothing would pass.
  EXPECT_FALSE(one.bytes.empty());
  EXPECT_TRUE(one == four);
}

// 1/(X*Y) has no value on the axes, and the SQRT has none where the product of the sines is
// negative, so the scans meet undefined points too.
constexpr const char* kRelations[] = {
    "X^2+Y^2-4", "SIN(X*Y)-0.3", "X", "1/(X*Y)-1", "SQRT(SIN(10.5*Y)*SIN(7*X))", "TG(X+Y)"};
const objects::Window kWindows[] = {{-5, 5, -5, 5}, {-20, 20, -20, 20}, {-1, 3, -2, 0.5L}};

class Threads : public ::testing::Test {
 protected:
  void SetUp() override {
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
  }
};

TEST_F(Threads, RelationScansMarkTheSamePixels) {
  for (const char* g : kRelations)
    for (const objects::Window& w : kWindows)
      for (int n : {500, 50}) {
        SCOPED_TRACE(testing::Message() << g << " on " << double(w.MaxX) << ", " << n);
        const FormulaCode f = Compiled(g);
        ExpectSameOnFourThreads([&](Digest& d) {
          bool completed = false;
          const objects::RelationDomain domain{w.MinX, w.MaxX, w.MinY, w.MaxY};
          for (const auto& p : objects::RelationPixels(f, domain, w, kW, kH, n, {}, &completed)) {
            d.Add(long{p.x});
            d.Add(long{p.y});
          }
          // Added after the loop, when RelationPixels has returned and set the flag. It also keeps
          // the digest from being empty when a scan marks no pixel.
          d.Add(long{completed});
        });
      }
}

TEST_F(Threads, RegionShadingAndWeightedAreasAreTheSame) {
  const FormulaCode a = Compiled("4-X*X-Y*Y"), b = Compiled("X+Y*Y-1"),
                    c = Compiled("SIN(3*X+1)*COS(2.3*Y)-0.2"),
                    holes = Compiled("SQRT(SIN(10.5*Y)*SIN(7*X))");
  const std::vector<const FormulaCode*> lists[] = {{&a, &b}, {&c}, {&holes, &a}};
  for (const auto& list : lists)
    for (const objects::Window& w : kWindows)
      for (int fine : {1, 2}) {
        SCOPED_TRACE(testing::Message() << list.size() << " on " << double(w.MaxX) << ", " << fine);
        ExpectSameOnFourThreads([&](Digest& d) {
          // Cut by 0.3 on the left and 0.1 at the top, so these edges are not the window's: on the
          // first window x runs from -4.7 to 5 and y from -5 to 4.9.
          const analysis::RegionRect rect{w.MinX + 0.3L, w.MaxX, w.MinY, w.MaxY - 0.1L};
          const auto shading = analysis::ScanRegion(list, rect, w, kW, kH, fine, {}, true);
          for (const auto& p : shading.pixels) {
            d.Add(long{p.column});
            d.Add(long{p.row});
          }
          // The batches, asked for by the last argument of the scan, hold the points evaluated;
          // with them the digest covers the work done and not only its pixels.
          for (const auto& batch : shading.batches) {
            d.Add(batch.y);
            for (Real x : batch.xs) d.Add(x);
          }
        });
      }

  // A map with filled and boundary pixels; weights defined, undefined and large.
  analysis::PixelMap map;
  map.width = kW + 1;
  map.height = kH + 1;
  map.pixels.resize(static_cast<size_t>(map.width * map.height));
  // A fixed pattern mixes the three values: column 0 of row 0 gives 0 and is filled; column 12 of
  // row 1 gives 87 % 11 = 10, and 13 % 13 = 0 makes it boundary; column 1 of row 0 gives 7 and 1,
  // and stays 0.
  for (int r = 0; r < map.height; ++r)
    for (int col = 0; col < map.width; ++col)
      map.pixels[static_cast<size_t>(r * map.width + col)] =
          (col * 7 + r * 3) % 11 < 6 ? analysis::kAreaFill
                                     : ((col + r) % 13 == 0 ? analysis::kAreaBoundary : 0);
  for (const char* weight : {"X*Y", "1/X", "SIN(X*Y)+LN(Y)", "10^99*X*X"}) {
    SCOPED_TRACE(weight);
    const FormulaCode f = Compiled(weight);
    ExpectSameOnFourThreads([&](Digest& d) {
      d.Add(analysis::CountArea(map, 3, 350, 2, 399, &f, -5, 5, 10.0L / 362, 10.0L / 402));
      // A small area next to the large one above: 21 columns by 11 rows, with x from -1 to -0.8.
      d.Add(analysis::CountArea(map, 100, 120, 50, 60, &f, -1, 2, 0.01L, 0.02L));
    });
  }
}

TEST_F(Threads, IntegralsAndArcLengthsAreTheSame) {
  const char* functions[] = {"SQRT(X)", "X*X", "SIN(X)", "1/X", "SIN(30*X)*EXP(X)", "10^99*X*X"};
  // The functions are defined on [-20, 20], so the integral up to 3e5 is clipped at 20. The
  // intervals with 0 inside them also take the volume about Oy through its refusal.
  const Real ends[][2] = {{0, 1}, {-1, 2}, {-5, 5}, {1e-7L, 3e5L}, {-20, 20}};
  for (const char* text : functions)
    for (const auto& e : ends) {
      SCOPED_TRACE(testing::Message() << text << " on " << double(e[0]) << ".." << double(e[1]));
      const objects::ExplicitFunction f(Compiled(text), Compiled("-20"), Compiled("20"), 11);
      const objects::PolarFunction polar(Compiled(text), Compiled("-20"), Compiled("20"), 11);
      const objects::ParametricCurve curve(Compiled(text), Compiled("COS(3*X)"), Compiled("-20"),
                                           Compiled("20"), 11);
      ExpectSameOnFourThreads([&](Digest& d) {
        for (int kind : {objects::kPlainIntegral, objects::kVolumeOx, objects::kVolumeOy}) {
          const objects::Integration r = objects::Integrate(e[0], e[1], kind, f);
          d.Add(r.value);
          // The count of passes depends on when two successive results agree, so it shows whether
          // that decision was the same on both thread counts.
          d.Add(long{r.passes});
        }
        const objects::GraphObject* curves[] = {&f, &polar, &curve};
        for (const objects::GraphObject* o : curves) {
          const objects::Integration r = objects::MeasureArc(e[0], e[1], *o);
          d.Add(r.value);
          d.Add(long{r.passes});
        }
      });
    }
}

TEST_F(Threads, InequalityAndSystemScansAreTheSame) {
  const char* functions[] = {"SIN(3*X)", "1/X", "X*X-4", "TG(X)", "SQRT(X)-1"};
  // The commands' row function: the object's points, in blocks on the workers.
  auto row = [](const objects::GraphObject& o) {
    // Captures the object by reference, so the object must outlive the returned function. The x
    // values go to a vector local to the call and are dropped; only the y values are handed back.
    return [&o](std::span<const Real> xs, std::span<Real> ys) {
      std::vector<Real> x(xs.size());
      objects::EvaluatePoints(o, xs, x, ys);
    };
  };
  auto add = [](Digest& d, const analysis::InequalityScan& s) {
    d.Add(long{s.scanned});
    for (Real x : s.inside) d.Add(x);
    for (const auto& r : s.reports) {
      d.Add(long{r.kind});
      d.Add(r.x);
    }
  };
  // Holding pointers keeps each object at its address while the vector grows. The variable hides
  // the namespace only for plain uses of the name: before :: the lookup ignores variables, so
  // objects::ExplicitFunction still works below.
  std::vector<std::unique_ptr<objects::ExplicitFunction>> objects;
  for (const char* text : functions)
    objects.push_back(std::make_unique<objects::ExplicitFunction>(Compiled(text), Compiled("-20"),
                                                                  Compiled("20"), 11));
  // 10 steps are fewer than the 16 between two progress reports, so short scans are covered along
  // with those of many blocks.
  for (int steps : {500, 100, 10}) {
    SCOPED_TRACE(steps);
    ExpectSameOnFourThreads([&](Digest& d) {
      for (const auto& o : objects) {
        const auto f = row(*o);
        for (int sign : {analysis::kSignLess, analysis::kSignGreater})
          add(d, analysis::ScanInequality(f, Real(0.5L), sign, -5, 5, steps));
      }
      const auto f0 = row(*objects[0]), f2 = row(*objects[2]);
      const analysis::RowFunction pair[] = {f0, f2};
      add(d, analysis::ScanSystem(pair, -5, 5, steps));
    });
  }
}

}  // namespace
