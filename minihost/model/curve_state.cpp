// The components of the host's composite curves.
#include <algorithm>

#include "minihost/model/model.hpp"

namespace minihost::model {

bool Model::setCurveComponents(Id curve, std::vector<Id> components) {
  const Element* c = find(curve);
  if (!c || c->type != type::kCompositeCurve) return false;
  // Components must exist and be lines or curves, but not composite ones, so composites never nest
  // and a curve cannot contain itself.
  const auto isCurve = [&](Id e) {
    const Element* component = find(e);
    return component && component->type != type::kCompositeCurve &&
           gdt::type::isLineOrCurve(component->type);
  };
  // The whole list is checked before anything is stored, so a refusal keeps the earlier
  // components. An empty list passes.
  if (!std::all_of(components.begin(), components.end(), isCurve)) return false;
  curveComponents_[curve] = std::move(components);
  return true;
}

std::span<const Id> Model::curveComponents(Id curve) const {
  const auto it = curveComponents_.find(curve);
  if (it == curveComponents_.end()) return {};
  // The span views the stored vector, so it must not be kept across a later setCurveComponents on
  // this curve.
  return it->second;
}

}  // namespace minihost::model
