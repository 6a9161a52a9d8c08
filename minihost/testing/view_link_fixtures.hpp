// Fixture builders for the links a set hangs on annotation elements.
#pragma once

#include <cstdint>
#include <vector>

#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

// A set holding links of several classes to annotation elements.
struct LinkedAnnotations {
  BoxPart part;                 // its set holds the links
  std::vector<Id> annotations;  // main annotations of type-2 tolerances
  std::vector<Id> owners;       // annotation k's tolerance is on owners[k]
  // links[k]: the set's links to annotation k, in the set's order.
  std::vector<std::vector<model::LinkId>> links;
  model::LinkId toSolid = 0;  // the set's first link, to the part's solid
};

// `n` annotations (at most 120) of type-2 tolerances of SING owners in a box part's set, twenty
// a face from the top face on, each annotation reaching the top face through a class-1 link;
// the part's set holds a link to its solid, then, class by class, one link of each of `classes`
// to each annotation.
LinkedAnnotations addLinkedAnnotations(Host& host, std::int32_t n,
                                       const std::vector<std::int32_t>& classes);

}  // namespace minihost::testing
