// A small assembly over workspaces, pick states, named objects, projected zones and related
// elements, for the tests of reference-element occurrences and named-object links.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "minihost/host.hpp"

namespace minihost::testing {

using Id = model::Id;

// The assembly addAssembly makes: `workspaces` the current workspace (1) then the two others;
// `part` a point (type 1, subtype 1) standing for the part, in the current workspace; `element`
// a TolerancingElement of the part's set; `instances` one part instance in each other workspace
// (the part instances gt3smp gives for `element` and for that workspace's part set), with
// `partFiles` their part files; `sets4` the part set (scan kind 4) of each workspace, in
// workspace order, and `sets3` one linked set (scan kind 3) of the current workspace, linked
// under class 1 to element 1's number, the current workspace's handle; `markers` the markers of
// kind 100 of those sets (sets4 in order, then sets3), each with part `part` except the last
// one, which points at nothing (gt3mppt 18108).
struct AssemblyFixture {
  std::vector<Id> workspaces;
  Id part = 0;
  Id element = 0;
  std::vector<Id> instances;
  std::vector<Id> partFiles;
  std::vector<Id> markers;
  std::vector<Id> sets4;
  std::vector<Id> sets3;
};
AssemblyFixture addAssembly(Host& host);

// The assembly flag gt3qas answers.
bool setAssembly(model::Model& m, bool inAssembly);
// Whether gt3qip answers 1 for an element (1 unless set).
bool setEligible(model::Model& m, Id element, bool eligible);
// giitnp fails with 2002 for the element.
bool setPickRefused(model::Model& m, Id element);
// The pick state giitnp last gave an element, -1 when never.
std::int32_t pickState(const model::Model& m, Id element);
// A named host object (giswin walks them in creation order) with its identifier (giride).
Id addNamedObject(model::Model& m, std::string_view identifier);
// The zone graphics t3grptz gives for a satellite (a tolerance), its zones kept as they are
// (addProjectedZones gives both).
bool setProjectedZones(model::Model& m, Id satellite, std::vector<Id> zones);
// The elements gt3xss gives for an element in place of the ones it derives.
bool setRelatedElements(model::Model& m, Id element, std::vector<Id> related);

}  // namespace minihost::testing
