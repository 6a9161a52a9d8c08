// Drafting: the host drafting group of an annotation.
#include <cstring>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::modelOf;

// The group of `annotation` as a new 4-byte stack, the leader first; `leads` is 1 when the
// annotation is that leader. An annotation in no group gets no stack and a count of 0.
int gyregp(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& leads,
           std::int32_t& count, std::int32_t& members, std::int32_t& err) {
  leads = count = members = 0;
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, annotation, err)) return 1;
  const model::Id leader = m->draftingLeader(annotation);
  if (leader == 0) return 0;
  Host& host = Host::current();
  const std::int32_t handle = host.newStack(4);
  WorkStack* s = host.stack(handle);
  s->bytes.resize(static_cast<std::size_t>(m->draftingGroupSize(annotation)) * 4);
  std::size_t at = 0;
  for (model::Id e = leader; e != 0 && at < s->bytes.size(); e = m->nextInDraftingGroup(e), at += 4)
    std::memcpy(s->bytes.data() + at, &e, 4);
  leads = leader == annotation ? 1 : 0;
  count = s->count();
  members = handle;
  return 0;
}

}  // namespace minihost::svc
