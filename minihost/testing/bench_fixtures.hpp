// Fixtures for the benchmarks: many toleranced box parts, and holders of many links.
//
// Built from the fixture builders of fixtures.hpp and the model's own functions only.
#pragma once

#include <cstdint>
#include <vector>

#include "gdt/numbering.hpp"
#include "minihost/model/model.hpp"

namespace minihost {
class Host;
}

namespace minihost::testing {

using model::Id;

// Tolerances per box part: four on each of its six faces.
inline constexpr std::int32_t kTolerancesPerPart = 24;
inline constexpr std::int32_t kTolerancesPerFace = kTolerancesPerPart / 6;
// The datums of a part: A on its bottom face, B and C on two side faces.
inline constexpr std::int32_t kDatumsPerPart = 3;

// A face with the SING owner that carries its tolerances.
struct TolerancedFace {
  Id face = 0;
  Id owner = 0;
};

// What addToleranceField built.
struct ToleranceField {
  std::vector<TolerancedFace> faces;  // every face of every part, part after part
  std::int32_t tolerances = 0;        // type-4 tolerances
  std::int32_t datums = 0;            // datum satellites
};

// `n` tolerances over ceil(n / 24) box parts. Each of a part's six faces gets a SING owner;
// the owners take four type-4 tolerances each, face after face, until `n` are made (subtypes 1
// to 10 in turn, each with three datum references: DatumModifierCode 444 and three references
// stored). Every part carries the datums A, B and C they refer to, on the owners of its bottom
// face and of two side faces.
ToleranceField addToleranceField(Host& host, std::int32_t n);

// The owner of `face`: the first element whose PointedSet holds it, 0 for none.
Id ownerOf(const model::Model& m, Id face);

// A stored tolerance as read straight from the model, in the reader's record form: its type
// from its number, its subtype, then the stored integers after the subtype, its reals and texts.
struct StoredReading {
  std::int32_t number = 0;
  std::int32_t type = 0;
  std::int32_t subtype = 0;
  std::int32_t nInt = 0, nReal = 0, nStr = 0;
  std::int32_t ints[gdt::kRecordInts];
  double reals[gdt::kRecordReals];
  char texts[8 * gdt::kRecordTexts];
};

// The raw floor of the module's readers: the ToleranceSatellite of `owner` after `prev` (its
// first for 0) that GT3ST2 gives, with its record read into `r`; 0 at the end. The same model
// reads as the services make, with nothing between.
Id nextStoredTolerance(const model::Model& m, Id owner, Id prev, StoredReading& r);

// A holder of `others` links of classes other than `cls` (targets shared among a few
// elements), then `wanted` links of class `cls`, so that finding them by a walk passes every
// other link first.
Id addLinkHolder(model::Model& m, std::int32_t others, std::int32_t cls, std::int32_t wanted);

}  // namespace minihost::testing
