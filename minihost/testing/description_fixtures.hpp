// Fixture builders for the tolerance description: a dimension annotation drawn as a secondary
// annotation, an association without geometric elements, and the thread data of an element.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minihost/model/model.hpp"

namespace minihost::testing {

using model::Id;

// A dimension annotation of tolerance `number` on `owner` drawn as a secondary annotation (host
// type 37, subtype 2) carrying record 94: the owner's next drafting element, after its main
// annotation (a -N link from the owner, +N back), without the marks of an additional text.
Id addSecondaryDimension(model::Model& m, Id owner, std::int32_t number);

// An association (a SING in `set`) over no element, so that gt3weg gives it no geometric
// element, whose key-0 components (what t3gxsts lists for it) are `components`.
Id addAssociationWithoutGeometry(model::Model& m, const std::vector<Id>& components, Id set = 0);

// The thread data gt3qthd gives for `element`, which gets MarkCode 124: the thread element,
// whether the mark word comes back cleared, and the items of the three stacks. False, setting
// nothing, when `element` is not live.
bool setThreadData(model::Model& m, Id element, Id thread, bool clearsMark,
                   const std::array<std::vector<Id>, 3>& stacks = {});

}  // namespace minihost::testing
