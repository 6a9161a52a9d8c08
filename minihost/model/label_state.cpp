// The axis system, base surfaces, skins, relation words, the current set and the elements
// references name.
#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "minihost/model/model.hpp"

namespace minihost::model {

namespace {

// Gives the bare ids, in list order and with repeats, in the form that placeItems and unplaceItems
// are called with.
std::vector<Id> facesOf(const std::vector<SkinFace>& faces) {
  std::vector<Id> ids;
  ids.reserve(faces.size());
  for (const SkinFace& f : faces) ids.push_back(f.face);
  return ids;
}

}  // namespace

// Run by erase for an element that goes. Most facts here sit in two indexes, one for each
// direction, and a pair has to leave both, or a later walk from the other end would still meet e.
void Model::dropLabelState(Id e) {
  // The base surface e carries, then the faces that carry e.
  if (const auto it = baseSurfaces_.find(e); it != baseSurfaces_.end()) {
    carriers_.erase({it->second, e});
    baseSurfaces_.erase(it);
  }
  // The pairs are sorted by their first id, so the lowest possible second id leads to the first
  // pair of e.
  for (auto c = carriers_.lower_bound({e, std::numeric_limits<Id>::min()});
       c != carriers_.end() && c->first == e;) {
    baseSurfaces_.erase(c->second);
    c = carriers_.erase(c);
  }
  if (const auto it = skins_.find(e); it != skins_.end()) {
    unplaceItems(skinPlaces_, e, facesOf(it->second));
    for (const SkinFace& f : it->second) skinsOfFace_.erase({f.face, e});
    skins_.erase(it);
  }
  // The skins' own lists keep the face e; skinFaces leaves it out by testing each face with find.
  for (auto s = skinsOfFace_.lower_bound({e, std::numeric_limits<Id>::min()});
       s != skinsOfFace_.end() && s->first == e;)
    s = skinsOfFace_.erase(s);
  // The pairs with e as the lower id, then those with e as the higher, each with its entry in the
  // other index.
  constexpr Id kLowest = std::numeric_limits<Id>::min();
  auto from = relationWords_.lower_bound({e, kLowest});
  while (from != relationWords_.end() && from->first.first == e) {
    relationWordsTo_.erase({from->first.second, e});
    from = relationWords_.erase(from);
  }
  auto to = relationWordsTo_.lower_bound({e, kLowest});
  while (to != relationWordsTo_.end() && to->first == e) {
    relationWords_.erase({to->second, e});
    to = relationWordsTo_.erase(to);
  }
  if (currentSet_ == e) currentSet_ = 0;
  // Only the entry with e as the reference goes. Where e is the target the entry stays, and
  // referenceTarget tests it with find.
  referenceTargets_.erase(e);
}

bool Model::setBaseSurface(Id face, Id base) {
  if (!find(face) || (base != 0 && !find(base))) return false;
  // The old pair leaves carriers_ first, so that a face is listed under one base at most. Base 0
  // stops after this step and so clears the base surface.
  if (const auto it = baseSurfaces_.find(face); it != baseSurfaces_.end()) {
    carriers_.erase({it->second, face});
    baseSurfaces_.erase(it);
  }
  if (base != 0) {
    baseSurfaces_[face] = base;
    carriers_.insert({base, face});
  }
  return true;
}

Id Model::baseSurface(Id face) const {
  const auto it = baseSurfaces_.find(face);
  return it != baseSurfaces_.end() && find(it->second) ? it->second : 0;
}

bool Model::setSkinFaces(Id skin, std::vector<SkinFace> faces) {
  if (!find(skin)) return false;
  const auto live = [&](const SkinFace& f) { return find(f.face) != nullptr; };
  // Every face is tested before anything changes, so a refused call leaves the skin's earlier list
  // whole.
  if (!std::all_of(faces.begin(), faces.end(), live)) return false;
  std::vector<SkinFace>& kept = skins_[skin];
  // The old faces must leave skinPlaces_ and skinsOfFace_ while `kept` still lists them; after the
  // move below they are no longer known. For a new skin `kept` is empty and nothing is undone.
  unplaceItems(skinPlaces_, skin, facesOf(kept));
  for (const SkinFace& f : kept) skinsOfFace_.erase({f.face, skin});
  kept = std::move(faces);
  placeItems(skinPlaces_, skin, facesOf(kept));
  for (const SkinFace& f : kept) skinsOfFace_.insert({f.face, skin});
  return true;
}

Id Model::skinOf(Id face) const {
  // When several skins hold the face, this gives the one with the lowest id.
  const auto it = skinsOfFace_.lower_bound({face, std::numeric_limits<Id>::min()});
  return it != skinsOfFace_.end() && it->first == face ? it->second : 0;
}

std::vector<SkinFace> Model::skinFaces(Id skin) const {
  std::vector<SkinFace> out;
  const auto it = skins_.find(skin);
  if (it == skins_.end()) return out;
  for (const SkinFace& f : it->second)
    if (find(f.face)) out.push_back(f);
  return out;
}

bool Model::setRelationWords(Id a, Id b, std::array<std::int32_t, 2> words) {
  if (!find(a) || !find(b)) return false;
  // The lower id comes first in the key, so (7, 3) and (3, 7) share the entry {3, 7}.
  // relationWordsTo_ holds it turned round as {7, 3}, which is how dropLabelState finds it from 7.
  relationWords_[{std::min(a, b), std::max(a, b)}] = words;
  relationWordsTo_.emplace(std::max(a, b), std::min(a, b));
  return true;
}

const std::array<std::int32_t, 2>* Model::relationWords(Id a, Id b) const {
  const auto it = relationWords_.find({std::min(a, b), std::max(a, b)});
  return it == relationWords_.end() ? nullptr : &it->second;
}

std::map<Id, std::array<std::int32_t, 2>> Model::relationWordsFrom(Id a) const {
  std::map<Id, std::array<std::int32_t, 2>> out;
  // Only pairs with `a` as the lower id are found. With words for {3, 7} and {3, 9}, asking from 3
  // gives 7 and 9, but asking from 7 gives nothing for 3.
  for (auto it = relationWords_.lower_bound({a, 0});
       it != relationWords_.end() && it->first.first == a; ++it)
    out[it->first.second] = it->second;
  return out;
}

bool Model::setCurrentSet(Id set) {
  if (set != 0 && !find(set)) return false;
  currentSet_ = set;
  return true;
}

Id Model::currentSet() const { return find(currentSet_) ? currentSet_ : 0; }

bool Model::setReferenceTarget(Id reference, Id target) {
  const Element* r = find(reference);
  // Only an element of type kReference can have a target; target 0 takes the entry away.
  if (!r || r->type != type::kReference || (target != 0 && !find(target))) return false;
  if (target == 0) referenceTargets_.erase(reference);
  else referenceTargets_[reference] = target;
  return true;
}

Id Model::referenceTarget(Id reference) const {
  const auto it = referenceTargets_.find(reference);
  return it != referenceTargets_.end() && find(it->second) ? it->second : 0;
}

}  // namespace minihost::model
