// The sibling's view of an assembly (assembly_state.hpp): whether the host works on one, which
// elements and parts may be taken, the part instances of an element, the part and part file of
// an object.
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

// True while the host works on an assembly (the flag of the host's model).
std::int32_t gt3qas(std::int32_t& err) {
  (void)err;
  return Host::current().model().assembly().inAssembly ? 1 : 0;
}

// 1 when the element or part may be taken (unless a fixture said otherwise), else 0.
int gt3qip(const std::int32_t& model, const std::int32_t& element, std::int32_t& flag,
           std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  model::Model* m = modelOf(model, err);
  flag = 0;
  if (!elementOf(m, id, err)) return 1;
  const auto e = m->assembly().eligible.find(id);
  flag = e == m->assembly().eligible.end() || e->second ? 1 : 0;
  return 0;
}

// The part instance of an element after `cursor` (0: the first), in the order they were given;
// end 1 and instance 0 past the last. A cursor that is not one of its instances is a bad argument.
int gt3smp(const std::int32_t& model, const std::int32_t& element, const std::int32_t& cursor,
           std::int32_t& instance, std::int32_t& end, std::int32_t& err) {
  const model::Id id = element, cur = cursor;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  instance = 0;
  end = 1;
  if (!elementOf(m, id, err)) return 1;
  const auto list = m->assemblyData().instances.find(id);
  if (list == m->assemblyData().instances.end()) {
    if (cur != 0) return fail(err, code::kBadArgument);
    return 0;
  }
  if (cur != 0 && !list->second.has(cur)) return fail(err, code::kBadArgument);
  // Erased instances leave the list as the walk passes them, each once.
  const model::Id next =
      list->second.afterLive(cur, [&](model::Id h) { return m->find(h) != nullptr; });
  if (next == 0) return 0;
  instance = next;
  end = 0;
  return 0;
}

// The part of an object; 18108 when it points at nothing (no part given, or a part erased).
int gt3mppt(const std::int32_t& model, const std::int32_t& object, std::int32_t& part,
            std::int32_t& err) {
  const model::Id id = object;  // read before the output, which may share it
  model::Model* m = modelOf(model, err);
  part = 0;
  if (!elementOf(m, id, err)) return 1;
  const auto p = m->assembly().partOf.find(id);
  if (p == m->assembly().partOf.end() || !m->find(p->second)) return fail(err, code::kNoPart);
  part = p->second;
  return 0;
}

// The part file of an object (a word of the host's; 0 when none was given).
int gt3mpft(const std::int32_t& model, const std::int32_t& object, std::int32_t& file,
            std::int32_t& err) {
  const model::Id id = object;  // read before the output, which may share it
  model::Model* m = modelOf(model, err);
  file = 0;
  if (!elementOf(m, id, err)) return 1;
  const auto f = m->assembly().partFileOf.find(id);
  if (f != m->assembly().partFileOf.end()) file = f->second;
  return 0;
}

}  // namespace minihost::svc
