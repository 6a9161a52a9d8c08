// The kind rule of annotations: kinds 9 and 15 marked 118 count as 13.
#include "annotation_geometry/annotation_kind.hpp"

#include "gdt/relations.hpp"
#include "host/stubs.hpp"

namespace gdt::annotation {

int countedKind(const Model& model, const Element& marked, std::int32_t kind, std::int32_t& counted,
                std::int32_t& mark, std::int32_t& status) {
  counted = kind;
  mark = 0;
  // Other kinds return before t3grmk is called, leaving status untouched.
  if (!markable(kind)) return kGoOn;
  std::int32_t flag = 0;
  if (t3grmk(model, marked, rel::kMarkKindAsFrame, flag, status)) return kFailed;
  // Any nonzero flag becomes 1: kind 15 with its flag set gives counted 13 and mark 1, while kind
  // 9 with flag 0 stays 9.
  mark = flag != 0 ? 1 : 0;
  if (mark != 0) counted = kKindFrame;
  return kGoOn;
}

int countedKind(const Model& model, const Element& marked, std::int32_t kind, std::int32_t& counted,
                std::int32_t& status) {
  std::int32_t mark = 0;
  return countedKind(model, marked, kind, counted, mark, status);
}

}  // namespace gdt::annotation
