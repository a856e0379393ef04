// F5 with five marked explicit functions on the VGA screen without a window,
// beside the bare cost of evaluating the same formulas at the same
// parameters. Each runs in four scenes, /W/N: W 0 is the default window (the
// automatic scale fitted to the five on -5..5), W 1 a wide one (the user
// window -20..20 both ways, the five on -20..20); N plotting points, 500 or 50.
//   Plot/DrawMarked          the whole command: fitting the window, clearing
//                            the picture, axes, sampling, mapping, drawing,
//                            the keyboard poll after each step
//   Plot/EvaluateSamePoints  EvaluateFormula at every parameter the plots use,
//                            each value stored
//   Plot/Overhead            both, in alternating blocks of the same run;
//                            reports overhead = (draw - evaluate) / evaluate
//   Plot/DrawReplayed        the whole command with objects that hand back the
//                            recorded values instead of evaluating: what the
//                            plotting itself costs, without the formulas;
//                            reports x_native, its time over that of native
//                            long double code evaluating the same formulas at
//                            the same points through a pointer, each value
//                            stored, and clear_us, the fixed part of every
//                            redraw (ClearPicture: clearing, axes, dots and
//                            labels)
//   Plot/NativeSamePoints    that native evaluation alone
//   Plot/Recording           the whole command with the recorder of the graph
//                            window's picture on and off, in alternating
//                            blocks of the same run: overhead = (on - off) /
//                            off, for the functions evaluated and for the
//                            replayed values (overhead_replayed: drawing
//                            alone); svg_bytes and svg_ops of the picture
//   Plot/WriteSvg            writing that picture as an SVG document
//
// The ratios are medians over alternating blocks (ours, theirs, ...) of one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "alternating.h"
#include "bench_screen.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "platform/svg_picture.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace {

using formula::Real;

constexpr const char* kFormulas[5] = {"SIN(X)/X", "X*X/5-2", "SQRT(X+5)", "COS(3*X)+X/4",
                                      "EXP(-X*X)*3"};

// The same five in C++, called through a pointer that the compiler cannot see through.
using NativeFn = Real (*)(Real);
[[gnu::noinline]] Real NativeSinc(Real x) {
  return std::sin(x) / x;
}
[[gnu::noinline]] Real NativeParabola(Real x) {
  return x * x / 5 - 2;
}
[[gnu::noinline]] Real NativeRoot(Real x) {
  return std::sqrt(x + 5);
}
[[gnu::noinline]] Real NativeWave(Real x) {
  return std::cos(3 * x) + x / 4;
}
[[gnu::noinline]] Real NativeBell(Real x) {
  return std::exp(-x * x) * 3;
}
NativeFn volatile g_native[5] = {NativeSinc, NativeParabola, NativeRoot, NativeWave, NativeBell};

// Records the parameters at which a plot evaluates the formula.
class Recorder : public objects::ExplicitFunction {
 public:
  Recorder(const objects::ExplicitFunction& f, std::vector<Real>& out)
      : objects::ExplicitFunction(f), out_(out) {}
  Real PointY(const Real& t) const override {
    out_.push_back(t);
    return ExplicitFunction::PointY(t);
  }
  const formula::FormulaCode* PointYFormula() const override { return nullptr; }

 private:
  std::vector<Real>& out_;
};

// Hands back the values a plot of the function asked for, in the same order
// (no value past them).
class Replay : public objects::ExplicitFunction {
 public:
  Replay(const objects::ExplicitFunction& f, std::vector<Real> values)
      : objects::ExplicitFunction(f), values_(std::move(values)) {}
  Replay(const Replay& r) : objects::ExplicitFunction(r), values_(r.values_) {}
  Real PointY(const Real&) const override {
    return next_ != end_ ? *next_++ : formula::UndefinedResult;
  }
  const formula::FormulaCode* PointYFormula() const override { return nullptr; }
  void Draw() override {
    next_ = values_.data();
    end_ = next_ + values_.size();
    objects::PlotCurve(*this);
  }

 private:
  std::vector<Real> values_;
  mutable const Real* next_ = nullptr;
  const Real* end_ = nullptr;
};

constexpr int kScenes = 4;
int SceneIndex(bool wide, int points) {
  return (wide ? 2 : 0) + (points == 50 ? 1 : 0);
}

struct Scene {
  bool wide = false;
  int points = 500;
  objects::ScaleState scale;  // as the first plot left it (the fitted window)
  std::vector<formula::FormulaCode> codes;
  std::vector<std::unique_ptr<objects::ExplicitFunction>> functions;
  std::vector<std::unique_ptr<Replay>> replays;
  std::vector<std::vector<Real>> points_of;  // the parameters, per formula
  std::vector<std::vector<Real>> out;        // where each value goes, per formula
  size_t evaluations = 0;
};

// Puts the scene's functions (or their replays) into the slots, marked, and its scale.
void Place(const Scene& s, bool replayed) {
  for (int n = 1; n <= 5; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    std::unique_ptr<objects::ExplicitFunction> o =
        replayed ? std::make_unique<Replay>(*s.replays[i])
                 : std::make_unique<objects::ExplicitFunction>(*s.functions[i]);
    o->Marked = true;
    objects::PlaceObject(n, std::move(o));
  }
  objects::Scale() = s.scale;
}

Scene& SetUp(bool wide, int points) {
  static std::array<std::unique_ptr<Scene>, kScenes> scenes;
  std::unique_ptr<Scene>& slot = scenes[static_cast<size_t>(SceneIndex(wide, points))];
  if (slot) return *slot;
  bench::InitScreenOnce();
  slot = std::make_unique<Scene>();
  Scene& s = *slot;
  s.wide = wide;
  s.points = points;
  objects::ScaleState& scale = objects::Scale();
  const objects::ScaleState saved = scale;
  scale.PlotPoints = static_cast<int16_t>(points);
  scale.AutoScale = !wide;
  scale.window = wide ? objects::Window{-20, 20, -20, 20} : objects::Window{};
  formula::FormulaCode a, b;
  formula::CompileText(wide ? "-20" : "-5", a);
  formula::CompileText(wide ? "20" : "5", b);
  for (int n = 1; n <= 5; ++n) {
    formula::FormulaCode f;
    formula::CompileText(kFormulas[n - 1], f);
    s.codes.push_back(f);
    auto o = std::make_unique<objects::ExplicitFunction>(f, a, b, objects::SlotColour(n));
    o->Recompute();
    o->Marked = true;
    s.functions.push_back(std::make_unique<objects::ExplicitFunction>(*o));
    objects::PlaceObject(n, std::move(o));
  }
  objects::DrawMarked();  // fits the window the plots then use
  s.scale = scale;
  for (int n = 1; n <= 5; ++n) {
    std::vector<Real> t;
    const auto& f = static_cast<const objects::ExplicitFunction&>(*objects::SlotObject(n));
    Recorder r(f, t);
    objects::SampleCurve(r, objects::PlanCurve(r, scale.window, points));
    s.evaluations += t.size();
    std::vector<Real> values;
    for (Real x : t) values.push_back(formula::EvaluateFormula(x, 0, f.Formula));
    s.replays.push_back(std::make_unique<Replay>(f, values));
    s.out.emplace_back(t.size());
    s.points_of.push_back(std::move(t));
  }
  scale = saved;
  return s;
}

void EvaluateAll(Scene& s) {
  for (size_t i = 0; i < s.codes.size(); ++i) {
    const std::vector<Real>& t = s.points_of[i];
    Real* out = s.out[i].data();
    for (size_t k = 0; k < t.size(); ++k) out[k] = formula::EvaluateFormula(t[k], 0, s.codes[i]);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}

void NativeAll(Scene& s) {
  for (size_t i = 0; i < s.codes.size(); ++i) {
    const NativeFn f = g_native[i];
    const std::vector<Real>& t = s.points_of[i];
    Real* out = s.out[i].data();
    for (size_t k = 0; k < t.size(); ++k) out[k] = f(t[k]);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}

using Clock = std::chrono::steady_clock;
template <class F>
double Seconds(F f, int times) {
  const auto start = Clock::now();
  for (int i = 0; i < times; ++i) f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Repetitions of a plot in a block of about a millisecond.
int Times(const Scene& s) {
  return s.points >= 500 ? 5 : 20;
}

// Runs body with the scene placed, the scale put back after.
template <class Body>
void InScene(benchmark::State& state, bool replayed, Body body) {
  Scene& s = SetUp(state.range(0) != 0, static_cast<int>(state.range(1)));
  const objects::ScaleState saved = objects::Scale();
  Place(s, replayed);
  body(s);
  objects::Scale() = saved;
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
}

void Scenes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"wide", "points"});
  for (int wide : {0, 1})
    for (int points : {500, 50}) b->Args({wide, points});
  b->Unit(benchmark::kMicrosecond);
}

void BM_NativeSamePoints(benchmark::State& state) {
  InScene(state, false, [&](Scene& s) {
    for (auto _ : state) NativeAll(s);
  });
}
BENCHMARK(BM_NativeSamePoints)->Name("Plot/NativeSamePoints")->Apply(Scenes);

void BM_DrawMarked(benchmark::State& state) {
  InScene(state, false, [&](Scene&) {
    for (auto _ : state) objects::DrawMarked();
  });
  state.SetLabel(std::string(ui::Msg(ui::MsgId::kCaptionExplicit)) + kFormulas[0] + ", ...");
}
BENCHMARK(BM_DrawMarked)->Name("Plot/DrawMarked")->Apply(Scenes);

void BM_EvaluateSamePoints(benchmark::State& state) {
  InScene(state, false, [&](Scene& s) {
    for (auto _ : state) EvaluateAll(s);
  });
}
BENCHMARK(BM_EvaluateSamePoints)->Name("Plot/EvaluateSamePoints")->Apply(Scenes);

void BM_Overhead(benchmark::State& state) {
  InScene(state, false, [&](Scene& s) {
    for (auto _ : state) {
    }
    const int times = Times(s);
    const double ratio =
        bench::AlternatingRatio([&] { return Seconds([] { objects::DrawMarked(); }, times); },
                                [&] { return Seconds([&] { EvaluateAll(s); }, times); });
    state.counters["overhead"] = ratio - 1;
  });
}
BENCHMARK(BM_Overhead)->Name("Plot/Overhead")->Apply(Scenes)->Iterations(1);

// The five plots with replayed values in the slots.
void BM_DrawReplayed(benchmark::State& state) {
  InScene(state, true, [&](Scene& s) {
    for (auto _ : state) objects::DrawMarked();
    const int times = Times(s);
    state.counters["x_native"] =
        bench::AlternatingRatio([&] { return Seconds([] { objects::DrawMarked(); }, times); },
                                [&] { return Seconds([&] { NativeAll(s); }, times); });
    // The fixed part of a redraw, in microseconds.
    std::vector<double> clear;
    for (int k = 0; k < 21; ++k)
      clear.push_back(Seconds([] { objects::ClearPicture(); }, times) * 1e6 / times);
    std::nth_element(clear.begin(), clear.begin() + 10, clear.end());
    state.counters["clear_us"] = clear[10];
  });
}
BENCHMARK(BM_DrawReplayed)->Name("Plot/DrawReplayed")->Apply(Scenes);

void RecordGraphWindow() {
  const ui::Rect f = ui::Layout().LabelFrame;
  platform::RecordArea(f.x1, f.y1, f.x2, f.y2);
}

// (on - off) / off of DrawMarked with the recorder on and off, from the best
// of alternating blocks.
double RecordingOverhead() {
  using Clock = std::chrono::steady_clock;
  double on = 1e30, off = 1e30;
  for (int round = 0; round < 15; ++round) {
    RecordGraphWindow();
    const auto t0 = Clock::now();
    for (int i = 0; i < 10; ++i) objects::DrawMarked();
    const auto t1 = Clock::now();
    platform::StopRecording();
    for (int i = 0; i < 10; ++i) objects::DrawMarked();
    const auto t2 = Clock::now();
    on = std::min(on, std::chrono::duration<double>(t1 - t0).count());
    off = std::min(off, std::chrono::duration<double>(t2 - t1).count());
  }
  return (on - off) / off;
}

void BM_Recording(benchmark::State& state) {
  Scene& s = SetUp(false, 500);
  Place(s, false);
  RecordGraphWindow();
  for (auto _ : state) objects::DrawMarked();
  state.counters["overhead"] = RecordingOverhead();
  RecordGraphWindow();
  objects::DrawMarked();
  platform::SvgStats stats;
  state.counters["svg_bytes"] = static_cast<double>(platform::RecordedSvg(&stats).size());
  state.counters["svg_ops"] = static_cast<double>(stats.ops);
  Place(s, true);
  state.counters["overhead_replayed"] = RecordingOverhead();
  platform::StopRecording();
}
BENCHMARK(BM_Recording)->Name("Plot/Recording")->Unit(benchmark::kMicrosecond);

void BM_WriteSvg(benchmark::State& state) {
  Place(SetUp(false, 500), false);
  RecordGraphWindow();
  objects::DrawMarked();
  size_t bytes = 0;
  for (auto _ : state) bytes = platform::RecordedSvg().size();
  state.counters["svg_bytes"] = static_cast<double>(bytes);
  platform::StopRecording();
}
BENCHMARK(BM_WriteSvg)->Name("Plot/WriteSvg")->Unit(benchmark::kMillisecond);

}  // namespace
