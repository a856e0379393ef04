// F5 with five marked explicit functions at 500 plotting points, on the VGA
// screen without a window, beside the bare cost of evaluating the same
// formulas at the same parameters:
//   Plot/DrawMarked          the whole command: fitting the window, clearing
//                            the picture, axes, sampling, mapping, drawing,
//                            the keyboard poll after each step
//   Plot/EvaluateSamePoints  EvaluateFormula at every parameter the plots use
//   Plot/Overhead            both, in alternating blocks of the same run;
//                            reports overhead = (draw - evaluate) / evaluate
//   Plot/DrawReplayed        the whole command with objects that hand back the
//                            recorded values instead of evaluating: what the
//                            plotting itself costs, without the formulas;
//                            reports x_native, its time over that of native
//                            long double code evaluating the same formulas at
//                            the same points through a pointer (alternating
//                            blocks of the same run)
//   Plot/NativeSamePoints    that native evaluation alone
//   Plot/Recording           the whole command with the recorder of the graph
//                            window's picture on and off, in alternating
//                            blocks of the same run: overhead = (on - off) /
//                            off, for the functions evaluated and for the
//                            replayed values (overhead_replayed: drawing
//                            alone); svg_bytes and svg_ops of the picture
//   Plot/WriteSvg            writing that picture as an SVG document
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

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
  Real PointY(Real t) const override {
    out_.push_back(t);
    return ExplicitFunction::PointY(t);
  }
  const formula::FormulaCode* PointYFormula() const override { return nullptr; }

 private:
  std::vector<Real>& out_;
};

// Hands back the values a plot of the function asked for, in the same order.
class Replay : public objects::ExplicitFunction {
 public:
  Replay(const objects::ExplicitFunction& f, std::vector<Real> values)
      : objects::ExplicitFunction(f), values_(std::move(values)) {}
  Real PointY(Real) const override {
    const Real v = values_[next_];
    next_ = next_ + 1 < values_.size() ? next_ + 1 : 0;
    return v;
  }
  const formula::FormulaCode* PointYFormula() const override { return nullptr; }
  void Draw() override {
    next_ = 0;
    objects::PlotCurve(*this);
  }

 private:
  std::vector<Real> values_;
  mutable size_t next_ = 0;
};

struct Scene {
  std::vector<formula::FormulaCode> codes;
  std::vector<std::vector<Real>> points;  // per formula
  std::vector<std::unique_ptr<Replay>> replays;
  size_t evaluations = 0;
};

Scene& SetUp() {
  static Scene scene = [] {
    Scene s;
    platform::InitGraph(platform::kDriverVGA, 2);
    ui::InitLook();
    ui::SetupLookForScreen();
    ui::InitInput();
    ui::InitWindows();
    formula::InitEvaluator();
    objects::InitSelection();
    objects::InitDefaultFormulas();
    objects::Scale().PlotPoints = 500;
    formula::FormulaCode a, b;
    formula::CompileText("-5", a);
    formula::CompileText("5", b);
    for (int n = 1; n <= 5; ++n) {
      formula::FormulaCode f;
      formula::CompileText(kFormulas[n - 1], f);
      s.codes.push_back(f);
      auto o = std::make_unique<objects::ExplicitFunction>(f, a, b, objects::SlotColour(n));
      o->Recompute();
      o->Marked = true;
      objects::PlaceObject(n, std::move(o));
    }
    objects::DrawMarked();  // fits the window the plots then use
    for (int n = 1; n <= 5; ++n) {
      std::vector<Real> t;
      const auto& f = static_cast<const objects::ExplicitFunction&>(*objects::SlotObject(n));
      Recorder r(f, t);
      objects::SampleCurve(r, objects::PlanCurve(r, objects::Scale().window, 500));
      s.evaluations += t.size();
      std::vector<Real> values;
      for (Real x : t) values.push_back(formula::EvaluateFormula(x, 0, f.Formula));
      s.replays.push_back(std::make_unique<Replay>(f, std::move(values)));
      s.points.push_back(std::move(t));
    }
    return s;
  }();
  return scene;
}

void EvaluateAll(const Scene& s) {
  for (size_t i = 0; i < s.codes.size(); ++i)
    for (Real t : s.points[i]) benchmark::DoNotOptimize(formula::EvaluateFormula(t, 0, s.codes[i]));
}

void NativeAll(const Scene& s) {
  for (size_t i = 0; i < s.codes.size(); ++i) {
    const NativeFn f = g_native[i];
    for (Real t : s.points[i]) benchmark::DoNotOptimize(f(t));
  }
}

void BM_NativeSamePoints(benchmark::State& state) {
  const Scene& s = SetUp();
  for (auto _ : state) NativeAll(s);
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
}
BENCHMARK(BM_NativeSamePoints)->Name("Plot/NativeSamePoints")->Unit(benchmark::kMicrosecond);

void BM_DrawMarked(benchmark::State& state) {
  const Scene& s = SetUp();
  for (auto _ : state) objects::DrawMarked();
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
  state.SetLabel(std::string(ui::Msg(ui::MsgId::kCaptionExplicit)) + kFormulas[0] + ", ...");
}
BENCHMARK(BM_DrawMarked)->Name("Plot/DrawMarked")->Unit(benchmark::kMicrosecond);

void BM_EvaluateSamePoints(benchmark::State& state) {
  const Scene& s = SetUp();
  for (auto _ : state) EvaluateAll(s);
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
}
BENCHMARK(BM_EvaluateSamePoints)->Name("Plot/EvaluateSamePoints")->Unit(benchmark::kMicrosecond);

void BM_Overhead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Scene& s = SetUp();
  Clock::duration draw{}, evaluate{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 10; ++i) objects::DrawMarked();
    const auto t1 = Clock::now();
    for (int i = 0; i < 10; ++i) EvaluateAll(s);
    const auto t2 = Clock::now();
    draw += t1 - t0;
    evaluate += t2 - t1;
  }
  const double d = std::chrono::duration<double>(draw).count();
  const double e = std::chrono::duration<double>(evaluate).count();
  state.counters["draw_us"] = d * 1e6 / (10.0 * static_cast<double>(state.iterations()));
  state.counters["evaluate_us"] = e * 1e6 / (10.0 * static_cast<double>(state.iterations()));
  state.counters["overhead"] = e > 0 ? (d - e) / e : 0;
}
BENCHMARK(BM_Overhead)->Name("Plot/Overhead")->Unit(benchmark::kMillisecond);

// The five plots with replayed values in the slots, then the functions back.
void BM_DrawReplayed(benchmark::State& state) {
  Scene& s = SetUp();
  for (int n = 1; n <= 5; ++n)
    objects::PlaceObject(n, std::make_unique<Replay>(*s.replays[static_cast<size_t>(n - 1)]));
  for (auto _ : state) objects::DrawMarked();
  // The ratio to the native evaluation: the best of alternating blocks.
  using Clock = std::chrono::steady_clock;
  double draw = 1e30, native = 1e30;
  for (int round = 0; round < 15; ++round) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 20; ++i) objects::DrawMarked();
    const auto t1 = Clock::now();
    for (int i = 0; i < 20; ++i) NativeAll(s);
    const auto t2 = Clock::now();
    draw = std::min(draw, std::chrono::duration<double>(t1 - t0).count());
    native = std::min(native, std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["x_native"] = draw / native;
  for (int n = 1; n <= 5; ++n) {
    const objects::ExplicitFunction& f = *s.replays[static_cast<size_t>(n - 1)];
    objects::PlaceObject(n, std::make_unique<objects::ExplicitFunction>(f));
  }
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
}
BENCHMARK(BM_DrawReplayed)->Name("Plot/DrawReplayed")->Unit(benchmark::kMicrosecond);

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
  Scene& s = SetUp();
  RecordGraphWindow();
  for (auto _ : state) objects::DrawMarked();
  state.counters["overhead"] = RecordingOverhead();
  RecordGraphWindow();
  objects::DrawMarked();
  platform::SvgStats stats;
  state.counters["svg_bytes"] = static_cast<double>(platform::RecordedSvg(&stats).size());
  state.counters["svg_ops"] = static_cast<double>(stats.ops);
  for (int n = 1; n <= 5; ++n)
    objects::PlaceObject(n, std::make_unique<Replay>(*s.replays[static_cast<size_t>(n - 1)]));
  state.counters["overhead_replayed"] = RecordingOverhead();
  for (int n = 1; n <= 5; ++n) {
    const objects::ExplicitFunction& f = *s.replays[static_cast<size_t>(n - 1)];
    objects::PlaceObject(n, std::make_unique<objects::ExplicitFunction>(f));
  }
  platform::StopRecording();
}
BENCHMARK(BM_Recording)->Name("Plot/Recording")->Unit(benchmark::kMicrosecond);

void BM_WriteSvg(benchmark::State& state) {
  SetUp();
  RecordGraphWindow();
  objects::DrawMarked();
  size_t bytes = 0;
  for (auto _ : state) bytes = platform::RecordedSvg().size();
  state.counters["svg_bytes"] = static_cast<double>(bytes);
  platform::StopRecording();
}
BENCHMARK(BM_WriteSvg)->Name("Plot/WriteSvg")->Unit(benchmark::kMillisecond);

}  // namespace
