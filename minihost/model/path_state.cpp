// The limits of made solids, the walk of a skin's faces, the elements paths designate and the
// carriers of base surfaces.
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "minihost/model/model.hpp"

namespace minihost::model {

namespace {

// The live item of `items` after `previous` (0: from the first) that stands in its first place:
// 0 past the last, null for a previous that has no place among them.
template <class Item, class IdOf>
std::optional<Id> itemAfter(const Model& m, const std::map<std::pair<Id, Id>, std::size_t>& places,
                            Id owner, const std::vector<Item>& items, Id previous, IdOf idOf) {
  std::size_t from = 0;
  if (previous != 0) {
    const auto at = places.find({owner, previous});
    // A previous that has since died still has its place, so a walk can go on after its item is
    // removed; only an id that was never placed, or was unplaced, gives null.
    if (at == places.end()) return std::nullopt;
    from = at->second + 1;
  }
  for (std::size_t i = from; i < items.size(); ++i) {
    const Id item = idOf(items[i]);
    // A repeated id is returned only at its first index. With items 7, 9, 7 the places are 7 at 0
    // and 9 at 1, so index 2 is skipped and the walk ends; otherwise 9 would lead back to 7
    // forever. The unchecked find needs each live item to have a place.
    if (m.find(item) && places.find({owner, item})->second == i) return item;
  }
  return 0;
}

}  // namespace

void Model::placeItems(Places& places, Id owner, const std::vector<Id>& items) {
  // emplace leaves an existing key alone, so the first index of a duplicate wins, and an owner's
  // old places must be gone before new ones are put in.
  for (std::size_t i = 0; i < items.size(); ++i) places.emplace(std::pair{owner, items[i]}, i);
}

void Model::unplaceItems(Places& places, Id owner, const std::vector<Id>& items) {
  for (const Id item : items) places.erase({owner, item});
}

void Model::dropPathState(Id e) {
  if (const auto it = limits_.find(e); it != limits_.end()) {
    // The stored list supplies the keys to erase, so this comes before the list itself goes.
    unplaceItems(limitPlaces_, e, it->second);
    limits_.erase(it);
  }
  pathDesignations_.erase(e);
}

bool Model::setLimits(Id solid, std::vector<Id> faces) {
  // One dead face refuses the whole list, before any entry is made or changed.
  if (!find(solid) || liveOnly(faces).size() != faces.size()) return false;
  std::vector<Id>& kept = limits_[solid];
  // Must precede the move, which overwrites the old list.
  unplaceItems(limitPlaces_, solid, kept);
  kept = std::move(faces);
  placeItems(limitPlaces_, solid, kept);
  return true;
}

std::vector<Id> Model::limits(Id solid) const {
  const auto it = limits_.find(solid);
  return it == limits_.end() ? std::vector<Id>{} : liveOnly(it->second);
}

std::optional<Id> Model::nextLimit(Id solid, Id previous) const {
  static const std::vector<Id> kNone;
  const auto it = limits_.find(solid);
  return itemAfter(*this, limitPlaces_, solid, it == limits_.end() ? kNone : it->second, previous,
                   [](Id f) { return f; });
}

std::optional<Id> Model::nextSkinFace(Id skin, Id previous) const {
  static const std::vector<SkinFace> kNone;
  const auto it = skins_.find(skin);
  return itemAfter(*this, skinPlaces_, skin, it == skins_.end() ? kNone : it->second, previous,
                   [](const SkinFace& f) { return f.face; });
}

bool Model::setPathDesignation(Id face, Id designated) {
  if (!find(face) || (designated != 0 && !find(designated))) return false;
  if (designated == 0) pathDesignations_.erase(face);
  else pathDesignations_[face] = designated;
  return true;
}

Id Model::pathDesignation(Id face) const {
  const auto it = pathDesignations_.find(face);
  // A designation whose target has died reads as 0, though its entry stays.
  return it != pathDesignations_.end() && find(it->second) ? it->second : 0;
}

bool Model::carried(Id base) const {
  // Lands on the first pair not below base. With pairs (3,8) and (5,2), base 4 lands on (5,2),
  // whose first differs, so the answer is false.
  const auto it = carriers_.lower_bound({base, std::numeric_limits<Id>::min()});
  return it != carriers_.end() && it->first == base;
}

}  // namespace minihost::model
