// Fixtures for the benchmarks.
#include "minihost/testing/bench_fixtures.hpp"

#include <array>
#include <cstring>
#include <string_view>

#include "gdt/numbering.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

namespace {

// A type-4 record's integers after its subtype: ModifierCode, DatumModifierCode (one digit per
// reference position), a further value, the number of datum references.
constexpr std::int32_t kModifierNone = 0;
// One digit 4 for each of the three reference positions, so it has to change together with
// kThreeReferences.
constexpr std::int32_t kDatumModifiersNotApplying = 444;
constexpr std::int32_t kThreeReferences = 3;
constexpr std::int32_t kSubtypesOfType4 = 10;
constexpr std::array<std::string_view, kDatumsPerPart> kDatumLabels = {"A", "B", "C"};

}  // namespace

ToleranceField addToleranceField(Host& host, std::int32_t n) {
  model::Model& m = host.model();
  ToleranceField field;
  // Only the innermost loop advances made, and a part once begun is finished: n = 30 gives two
  // parts, the second with 4 tolerances on its first face, 2 on its next and none on the other
  // four, which still get owners and datums.
  for (std::int32_t made = 0; made < n;) {
    const BoxPart part = addBoxPart(host);
    // The position in this list picks the label: the bottom face is A, the next two side faces in
    // part order are B and C.
    std::vector<Id> datumFaces{part.bottom};
    for (Id f : part.faces)
      if (f != part.top && f != part.bottom && datumFaces.size() < kDatumLabels.size())
        datumFaces.push_back(f);
    for (Id f : part.faces) {
      const Id owner = f == part.top ? part.owner : addOwner(m, gdt::kind::kSing, {f}, part.set);
      field.faces.push_back({f, owner});
      for (std::size_t d = 0; d < datumFaces.size(); ++d)
        if (datumFaces[d] == f) {
          addDatum(m, owner, gdt::kBaseDatum, kDatumLabels[d]);
          ++field.datums;
        }
      // With made = 9 the subtype is 10 and the value 0.03; made = 10 starts again at subtype 1.
      for (std::int32_t c = 0; c < kTolerancesPerFace && made < n; ++c, ++made)
        addType4(m, owner, c, 1 + made % kSubtypesOfType4,
                 {kModifierNone, kDatumModifiersNotApplying, 0, kThreeReferences},
                 {0.01 * (1 + made % 7)});
    }
  }
  field.tolerances = n;
  return field;
}

Id ownerOf(const model::Model& m, Id face) {
  const model::HolderView owners = m.pointingAt(face);
  return owners.empty() ? 0 : owners.front();
}

Id nextStoredTolerance(const model::Model& m, Id owner, Id prev, StoredReading& r) {
  for (Id app = m.nextApplication(owner, prev); app != 0; app = m.nextApplication(owner, app)) {
    const model::Element* s = m.find(app);
    const model::ApplicationHeader* h = s ? s->application() : nullptr;
    if (!h || h->name != gdt::kSatelliteName || h->number < gdt::kFirstSatelliteNumber) continue;
    r.number = h->number;
    r.type = gdt::recordTypeOf(r.number);
    // The record is kept on the owner under the satellite's number, not on the satellite itself.
    const model::DataRecord* stored = m.record(owner, r.number);
    const bool datum = r.type == 1;
    // Stored integers {7, 0, 444, 0, 3} of a type-4 record give subtype 7 and nInt 4; a datum
    // record is read without a leading subtype, so its integers are copied from the first and
    // subtype is 1.
    const bool hasSubtype = !datum && stored && !stored->ints.empty();
    r.subtype = hasSubtype ? stored->ints.front() : 1;
    // Reset before the early return, so a reused r shows no counts from the previous satellite;
    // array entries past the counts are left as they were.
    r.nInt = r.nReal = r.nStr = 0;
    if (!stored) return app;
    for (std::size_t i = hasSubtype ? 1 : 0; i < stored->ints.size() && r.nInt < gdt::kRecordInts;
         ++i)
      r.ints[r.nInt++] = stored->ints[i];
    for (std::size_t i = 0; i < stored->r8.size() && r.nReal < gdt::kRecordReals; ++i)
      r.reals[r.nReal++] = stored->r8[i];
    for (std::size_t i = 0; i < stored->texts.size() && r.nStr < gdt::kRecordTexts; ++i)
      std::memcpy(r.texts + 8 * r.nStr++, stored->texts[i].data(), 8);
    return app;
  }
  return 0;
}

Id addLinkHolder(model::Model& m, std::int32_t others, std::int32_t cls, std::int32_t wanted) {
  constexpr std::int32_t kTargets = 16;
  constexpr std::int32_t kOtherClasses = 7;
  const Id holder = m.create(model::type::kAnnotation, 1);
  std::array<Id, kTargets> targets{};
  for (Id& t : targets) t = m.create(model::type::kPoint, 1);
  for (std::int32_t i = 0; i < others; ++i) {
    // Runs from cls + 1 to cls + 7, so it never equals cls; i = 7 is back at cls + 1.
    const std::int32_t other = cls + 1 + i % kOtherClasses;
    m.link(holder, other, targets[static_cast<std::size_t>(i % kTargets)]);
  }
  for (std::int32_t i = 0; i < wanted; ++i)
    m.link(holder, cls, targets[static_cast<std::size_t>(i % kTargets)]);
  return holder;
}

}  // namespace minihost::testing
