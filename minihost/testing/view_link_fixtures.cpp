// Fixture builders for the links a set hangs on annotation elements.
#include "minihost/testing/view_link_fixtures.hpp"

#include <algorithm>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"

namespace minihost::testing {

LinkedAnnotations addLinkedAnnotations(Host& host, std::int32_t n,
                                       const std::vector<std::int32_t>& classes) {
  model::Model& m = host.model();
  LinkedAnnotations s;
  s.part = addBoxPart(host);
  // The top face first, then the others.
  std::vector<Id> faces{s.part.top};
  for (Id f : s.part.faces)
    if (f != s.part.top) faces.push_back(f);
  const auto perOwner = gdt::kMaxRecordsOfAType;
  // The cap is one full run of records for each face, so the face index below stays in range; a
  // zero or negative n makes no annotations, yet the link to the solid is still made.
  const auto total = std::min<std::int32_t>(n, perOwner * static_cast<std::int32_t>(faces.size()));
  Id owner = 0;
  for (std::int32_t k = 0; k < total; ++k) {
    const std::int32_t c = k % perOwner;
    // A new owner starts whenever c wraps to 0: with twenty a face, k = 45 gives c = 5 on
    // faces[2], under the owner added at k = 40.
    if (c == 0) {
      const Id face = faces[static_cast<std::size_t>(k / perOwner)];
      owner = k == 0 ? s.part.owner : addOwner(m, gdt::kind::kSing, {face}, s.part.set);
    }
    addType2(m, owner, c, 1, {0, 0}, {0.05});
    const Id a = addMainAnnotation(m, owner, gdt::numberOf(2, c));
    m.link(a, gdt::rel::kLinkExternal1, s.part.top);
    s.annotations.push_back(a);
    s.owners.push_back(owner);
  }
  // Sized up front so that each annotation has an entry even when classes is empty.
  s.links.resize(s.annotations.size());
  s.toSolid = m.link(s.part.set, gdt::rel::kLinkExternal2, s.part.solid);
  // Classes form the outer loop, so links[k][j] is the link of classes[j], and a repeated class is
  // linked again.
  for (std::int32_t cls : classes)
    for (std::size_t k = 0; k < s.annotations.size(); ++k)
      s.links[k].push_back(m.link(s.part.set, cls, s.annotations[k]));
  return s;
}

}  // namespace minihost::testing
