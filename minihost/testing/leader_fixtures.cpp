// Fixture builders for the leaders of annotations, their refusals and end symbols, and what the
// host keeps beside them per annotation: "LVMECA", the descriptor count, tcvapi's answer.
#include <cstdint>
#include <span>
#include <vector>

#include "minihost/model/leaders.hpp"
#include "minihost/testing/drafting_fixtures.hpp"

namespace minihost::testing {

namespace {

// Leader `number` of `annotation`, null when it has none.
model::LeaderState* leaderOf(model::Model& m, model::Id annotation, std::int32_t number) {
  auto& kept = m.draftingObjects().annotations;
  // Looked up with find, so that asking for a leader never creates an entry for the annotation.
  const auto it = kept.find(annotation);
  // The lower bound is tested before the cast, since a negative number would turn into a huge
  // unsigned one. The pointer returned leads into the leaders, which addLeader may move as it
  // appends, so it is for immediate use only.
  if (!model::isAnnotation(m, annotation) || it == kept.end() || number < 1 ||
      static_cast<std::size_t>(number) > it->second.leaders.size())
    return nullptr;
  return &it->second.leaders[static_cast<std::size_t>(number - 1)];
}

}  // namespace

std::int32_t addLeader(model::Model& m, model::Id annotation, std::vector<model::Point2> points,
                       std::int32_t anchor, std::int32_t side, std::int32_t attachMode,
                       model::Id attach) {
  // Checked before the annotation's state is asked for, so a wrong number of points touches
  // nothing.
  if (points.size() < model::kMinLeaderPoints || points.size() > model::kMaxLeaderPoints) return 0;
  model::AnnotationState* s = model::annotationFor(m, annotation);
  if (!s) return 0;
  s->leaders.push_back(model::makeLeader(*s, points, anchor, side, attachMode, attach));
  // The size after the append is the new leader's number, counted from 1: the first leader gives
  // 1, which leaves 0 free to mean refusal.
  return static_cast<std::int32_t>(s->leaders.size());
}

bool setLeaderSymbol(model::Model& m, model::Id annotation, std::int32_t number,
                     std::int32_t symbol, double size1, double size2, double scale) {
  model::LeaderState* l = leaderOf(m, annotation, number);
  if (!l) return false;
  // The four values are replaced together and kept as given, so a caller changing one must pass
  // the others again.
  l->symbol = symbol;
  l->size1 = size1;
  l->size2 = size2;
  l->scale = scale;
  return true;
}

bool setUnusableSymbols(model::Model& m, model::Id annotation, std::int32_t number,
                        const std::vector<std::int32_t>& symbols) {
  model::LeaderState* l = leaderOf(m, annotation, number);
  if (!l) return false;
  // Gathered apart from the leader, so that a symbol out of range returns false with the old set
  // intact. An empty list clears the set.
  std::uint16_t bits = 0;
  for (const std::int32_t k : symbols) {
    if (k < 1 || k > model::kEndSymbols) return false;
    // Symbol k is bit k - 1: symbols 1 and 3 give 1 | 4 = 5, and a repeated symbol changes
    // nothing. The 16 bits suffice only while kEndSymbols is at most 16.
    bits = static_cast<std::uint16_t>(bits | (1u << (k - 1)));
  }
  l->unusableSymbols = bits;
  return true;
}

std::span<const model::LeaderState> leadersOf(const model::Model& m, model::Id annotation) {
  const model::AnnotationState* s = model::annotationOf(m, annotation);
  if (!s) return {};
  // A view of the kept leaders, not a copy, so it must not be used after addLeader has appended to
  // the same annotation. An empty view stands both for no leaders and for no annotation.
  return s->leaders;
}

std::vector<model::Point2> leaderPoints(const model::Model& m, model::Id annotation,
                                        std::int32_t number) {
  const model::AnnotationState* s = model::annotationOf(m, annotation);
  // The same bounds as in leaderOf, written again because that helper needs a model it may change.
  if (!s || number < 1 || static_cast<std::size_t>(number) > s->leaders.size()) return {};
  const model::LeaderState& l = s->leaders[static_cast<std::size_t>(number - 1)];
  std::vector<model::Point2> out;
  // Each point is worked out by leaderPoint from the annotation's state and the leader together,
  // so the leader alone is not enough to read coordinates from.
  for (std::size_t i = 0; i < static_cast<std::size_t>(l.pointCount); ++i)
    out.push_back(model::leaderPoint(*s, l, i));
  return out;
}

bool refuseLeaders(model::Model& m, model::Id annotation, std::int32_t code,
                   std::int32_t pointCount, std::int32_t attachMode) {
  model::AnnotationState* s = model::annotationFor(m, annotation);
  if (!s) return false;
  // One refusal is kept per annotation, so a second call replaces the first; the leaders already
  // there stay.
  s->leaderRefusal = {code, pointCount, attachMode};
  return true;
}

bool setLvmeca(model::Model& m, model::Id annotation, std::int32_t value) {
  model::AnnotationState* s = model::annotationFor(m, annotation);
  if (!s) return false;
  s->lvmeca = value;
  return true;
}

std::int32_t lvmeca(const model::Model& m, model::Id annotation) {
  const model::AnnotationState* s = model::annotationOf(m, annotation);
  // 0 is also the answer for an element that is no annotation, so it does not prove that 0 was
  // set.
  return s ? s->lvmeca : 0;
}

bool setDescriptorCount(model::Model& m, model::Id annotation, std::int32_t count) {
  model::AnnotationState* s = model::annotationFor(m, annotation);
  if (!s) return false;
  s->descriptorCount = count;
  return true;
}

bool setApiAnswer(model::Model& m, model::Id annotation, model::Point2 point,
                  model::Point2 direction, double length) {
  model::AnnotationState* s = model::annotationFor(m, annotation);
  if (!s) return false;
  // Point, direction and length form one answer and are set together; the refusal flag is left as
  // it was, so an answer given while refuseApi is on does not lift the refusal.
  s->apiPoint = point;
  s->apiDirection = direction;
  s->apiLength = length;
  return true;
}

bool refuseApi(model::Model& m, model::Id annotation, bool refuses) {
  model::AnnotationState* s = model::annotationFor(m, annotation);
  if (!s) return false;
  // Only the flag changes. The stored answer survives, and passing false brings it back into force
  // without another setApiAnswer.
  s->apiRefuses = refuses;
  return true;
}

}  // namespace minihost::testing
