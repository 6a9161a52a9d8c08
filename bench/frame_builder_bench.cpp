// The boxed frame annotation builder: t3gmgdb building the boxed form of a 3D frame over the top
// face of the hole part (the symbol, the value and two compartment texts, the pad, the
// placement, the group and the frame box), in a model of few and of many other frame
// annotations of the same set, each with its text and a group member of its own: it must cost the
// same whatever else the model holds.
//
// t3gmgdb is internal: this benchmark links the module's objects and binds them through their
// descriptor, as the white-box tests do.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench_module.hpp"
#include "drafting/drafting.hpp"
#include "minihost/host.hpp"
#include "minihost/model/annotation_frames.hpp"
#include "minihost/model/drafting_objects.hpp"
#include "minihost/testing/frame_box_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
namespace model = minihost::model;
using model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// The boxed frame over the top face, then `n` other tolerance frames in its set, each in the
// frame's view frame with the boxed frame's text and a text of its own in its group.
struct Scene {
  fx::BoxedFrame boxed;
  model::AnnotationState frame;  // the boxed frame as it stands before the first call
  Id last = 0;                   // the model's last element before the first call
};
bool addScene(minihost::Host& host, std::int64_t n, Scene& s) {
  model::Model& m = host.model();
  s.boxed = fx::addBoxedFrame(host, fx::BoxSupport::PlanarFace);
  model::FrameCreation made;
  made.frameTextKind = 3;
  made.frame = s.boxed.view.values;
  for (std::int64_t i = 0; i < n; ++i) {
    const Id other = m.create(model::type::kAnnotation, model::kMainSubtype, s.boxed.set.set);
    const Id text = m.create(model::type::kAnnotation, model::kTextSubtype, s.boxed.set.set);
    const std::array<double, 2> at{static_cast<double>(i % 100) * 10.0, 50.0 + (i / 100)};
    if (!model::makeFrameAnnotation(m, other, model::kToleranceFrameKind, at, 0.0,
                                    std::string(fx::kBoxedFrameText), std::nullopt, made) ||
        !model::makeFrameAnnotation(m, text, 1, at, 0.0, "0,05", std::nullopt, made) ||
        !m.joinDraftingGroup(other, text))
      return false;
  }
  const model::AnnotationState* a = model::annotationFor(m, s.boxed.frame);
  if (!a) return false;
  s.frame = *a;
  s.last = m.lastId();
  return true;
}

// One call, then what it made erased and the frame put back, so that every call builds on the
// same frame. Out of line, so that an instruction count can take it alone.
[[gnu::noinline]] bool buildOnce(minihost::Host& host, const Scene& s) {
  const fx::BoxedRecord& r = s.boxed.record;
  const std::array<std::int32_t, 2> designated{s.boxed.designated, 0};
  const auto nInt = static_cast<std::int32_t>(r.ints.size());
  const auto nReal = static_cast<std::int32_t>(r.reals.size());
  const std::int32_t nStr = 0, featureClass = 0, featureKind = 0, supportWord = 0;
  std::array<std::int32_t, 5> elements{};
  std::int32_t count = 0, err = 0;
  const bool ok =
      gdt::t3gmgdb(kModel, s.boxed.frame, designated.data(), s.boxed.owner, r.type, r.subtype, nInt,
                   r.ints.data(), nReal, r.reals.data(), nStr, gdt::TextIn{}, featureClass,
                   featureKind, s.boxed.second, supportWord, count, elements.data(), err) == 0;
  model::Model& m = host.model();
  for (std::int32_t i = 0; i < count; ++i) m.erase(elements[static_cast<std::size_t>(i)]);
  *model::annotationFor(m, s.boxed.frame) = s.frame;
  return ok && count == 4;
}

void BoxedFrame3d(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::bindLinkedModule(state, host);
  if (!module) return;
  Scene s;
  if (!addScene(host, state.range(0), s)) {
    state.SkipWithError("no scene");
    return;
  }
  for (auto _ : state) {
    if (!buildOnce(host, s)) {
      state.SkipWithError("t3gmgdb built no boxed frame");
      return;
    }
  }
  state.counters["annotations"] = static_cast<double>(state.range(0));
}
BENCHMARK(BoxedFrame3d)->Arg(10)->Arg(10000);

}  // namespace
