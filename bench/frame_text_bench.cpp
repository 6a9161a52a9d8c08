// The frame text composition: t3gmgdt writing a type-4 frame (two frame lines, two datum cells
// on line 1 and the first repeated on line 2, modifier letters in the special font under ANSI)
// into its annotation, in a model of few and of many other annotations that hold frame cells of
// their own: it must cost the same whatever else the model holds.
//
// t3gmgdt is internal: this benchmark links the module's objects and binds them through their
// descriptor, as the white-box tests do.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench_module.hpp"
#include "drafting/drafting.hpp"
#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/fixtures.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"
#include "minihost/testing/note_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// `n` other annotations, each with a frame line written, then a box part's type-4 tolerance, its
// frame annotation and the datum system "A|B-C" on a second owner; under ANSI.
struct Scene {
  Id tolerance = 0, owner = 0, annotation = 0, datumOwner = 0;
};
bool addScene(minihost::Host& host, std::int64_t n, Scene& s) {
  minihost::model::Model& m = host.model();
  fx::addDraftingStandards(m);
  fx::addSpecialFonts(m);
  m.drafting().select(fx::kAnsiStandard);
  for (std::int64_t i = 0; i < n; ++i) {
    const Id other = fx::addOtherAnnotation(m);
    m.draftingObjects().annotations[other].frameCells.values[0] =
        minihost::model::ValueCell{1, "0,1", 1, 0};
  }
  const fx::BoxPart part = fx::addBoxPart(host);
  s.owner = part.owner;
  s.tolerance = fx::addType4(m, part.owner, 0, 1, {0, 222, 1, 1}, {0.05, 0, 0.02});
  s.annotation = fx::addMainAnnotation(m, part.owner, gdt::numberOf(gdt::kTypeLocation, 0));
  s.datumOwner = fx::addOwner(m, 1, {part.faces[1]}, part.set);
  const Id datum = fx::addDatum(m, s.datumOwner, gdt::kBaseDatum, "");
  return fx::setReferenceText(m, datum, "A|B-C");
}

// The frame written once, and its cells taken off the annotation again so that every call
// writes into an empty frame. Out of line, so that an instruction count can take it alone.
[[gnu::noinline]] bool writeOnce(minihost::Host& host, const Scene& s) {
  static const std::array<std::int32_t, 4> ints = {0, 222, 1, 1};
  static const std::array<double, 3> reals = {0.05, 0, 0.02};
  const std::int32_t type = gdt::kTypeLocation, subtype = 1, nInt = 4, nReal = 3, nStr = 0;
  const std::int32_t featureClass = 1, featureKind = 3, supportWord = 0;
  std::int32_t err = 0;
  const bool ok = gdt::t3gmgdt(kModel, s.tolerance, s.annotation, s.owner, type, subtype, nInt,
                               ints.data(), nReal, reals.data(), nStr, gdt::TextIn{}, featureClass,
                               featureKind, s.datumOwner, supportWord, err) == 0;
  auto& cells = host.model().draftingObjects().annotations[s.annotation].frameCells;
  const bool written = cells.datums[0].size() == 2 && cells.datums[1].size() == 1;
  cells = {};
  return ok && written;
}

void Type4Frame(benchmark::State& state) {
  minihost::Host host;
  const auto module = gdt::bench::bindLinkedModule(state, host);
  if (!module) return;
  Scene s;
  if (!addScene(host, state.range(0), s)) {
    state.SkipWithError("no scene");
    return;
  }
  for (auto _ : state) {
    if (!writeOnce(host, s)) {
      state.SkipWithError("t3gmgdt wrote no frame");
      return;
    }
  }
  state.counters["annotations"] = static_cast<double>(state.range(0));
}
BENCHMARK(Type4Frame)->Arg(10)->Arg(10000);

}  // namespace
