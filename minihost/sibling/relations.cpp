// The sibling's relations: PointedSets and the TolerancingElements pointing at elements, the
// satellites of an element by record type and subtype, components under a key, keyed values,
// the presence of an element in a stack, the declarations, the RelationCode and the class word,
// relation word and ordering pair of two features, datum references, the name labels of a
// tolerance, the plane element of an annotation and the threaded features.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gdt/relations.hpp"
#include "minihost/services/services.hpp"
#include "minihost/sibling/classification.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

// gt3xnoa's third stack: the two offsets of a label, 16 bytes an item.
constexpr std::int32_t kOffsetsItem = 16;

// gt3rsp's selectors.
constexpr std::int32_t kPointsAtAny[] = {0, 1, 3, 21};
constexpr std::int32_t kPointsAtAll = 20;

// The subtype of a SING association.
constexpr std::int32_t kSing = 1;

// gt3rts's datum-family selections.
constexpr std::int32_t kAllOfTheType = 0;
constexpr std::int32_t kLabelledDatums = 10;
constexpr std::int32_t kLabelledSubtypes[] = {1, 11, 12, 13};

// The rank of the datum label an element carries (text 1 of its record 1001), 0 when it carries
// none or a blank one: its first four characters (blank past the label's end, the character
// codes taken below 128) as the digits of a number in base 128. Labels rank in the order of their
// characters, so alphabetically; two that share their first four characters rank equal.
std::int32_t labelRank(const model::Model& m, model::Id e) {
  constexpr std::int32_t kBase = 128, kDigits = 4;
  const model::DataRecord* datum = m.record(e, gdt::kBaseDatum);
  if (!datum || datum->texts.empty()) return 0;
  const std::array<char, 8>& label = datum->texts.front();
  if (std::all_of(label.begin(), label.end(), [](char ch) { return ch == ' '; })) return 0;
  std::int32_t rank = 0;
  for (std::int32_t i = 0; i < kDigits; ++i)
    rank = rank * kBase + (static_cast<unsigned char>(label[static_cast<std::size_t>(i)]) & 0x7F);
  return rank;
}

// gt3xeg's kinds, as t3grta3 reads them.
constexpr std::int32_t kPointKind = 1;  // g1 the point
constexpr std::int32_t kPlaneKind = 2;  // g1 a point of the plane, g2 its normal
constexpr std::int32_t kAxisKind = 3;   // g1 a point of the axis, g2 its direction

// The reference that a geometry of gt3xeg's form describes: None for another kind or a
// direction that cannot be made a unit one. False, with err set, when an array it needs is
// missing.
bool referenceOf(std::int32_t kind, const double* g1, const double* g2,
                 sibling::ReferenceGeometry& out, std::int32_t& err) {
  using sibling::Reference;
  out = {};
  if (kind != kPointKind && kind != kPlaneKind && kind != kAxisKind) return true;
  if (!g1 || (kind != kPointKind && !g2)) {
    err = code::kBadArgument;
    return false;
  }
  out.point = {g1[0], g1[1], g1[2]};
  if (kind == kPointKind) {
    out.kind = Reference::Centre;
    return true;
  }
  const double length = std::sqrt(g2[0] * g2[0] + g2[1] * g2[1] + g2[2] * g2[2]);
  if (!(length > 0) || !std::isfinite(length)) return true;
  out.direction = {g2[0] / length, g2[1] / length, g2[2] / length};
  out.kind = kind == kPlaneKind ? Reference::Plane : Reference::Axis;
  return true;
}

// Whether a holder pointing at an element (Model::pointingAt) is a TolerancingElement.
bool isRecord(const model::Model& m, model::Id holder) {
  return sibling::isTolerancingElement(*m.find(holder));
}

// Whether a satellite's subtype is picked by a gt3rts selection.
bool selected(std::int32_t type, std::int32_t selection, std::int32_t subtype) {
  if (selection == kAllOfTheType) return true;
  if (type == 1 && selection == kLabelledDatums)
    return std::find(std::begin(kLabelledSubtypes), std::end(kLabelledSubtypes), subtype) !=
           std::end(kLabelledSubtypes);
  return subtype == selection;
}

}  // namespace

// The PointedSet of an element as a new 4-byte stack owned by the caller (0 when empty), its
// count, and the sibling's word about it (SiblingAnswers::pointedSetWord, 0 unless a fixture set
// one).
int gt3rps(const std::int32_t& model, const std::int32_t& element, std::int32_t& word,
           std::int32_t& count, std::int32_t& stack, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share it
  word = 0;
  count = 0;
  stack = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  word = e->sibling().answers.pointedSetWord;
  const std::vector<model::Id> pointed = m->pointedSet(id).vector();
  count = static_cast<std::int32_t>(pointed.size());
  stack = sibling::newIdStack(pointed);
  return 0;
}

// The tolerancing record that references a geometric element: the first TolerancingElement,
// in id order, whose PointedSet holds it; 0 when none does.
int t3gxseg(const std::int32_t& model, const std::int32_t& element, std::int32_t& record,
            std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  record = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  for (model::Id by : m->pointingAt(id))  // in id order
    if (isRecord(*m, by)) {
      record = by;
      break;
    }
  return 0;
}

// The TolerancingElements whose PointedSet holds one of the elements of the 4-byte stack
// `elements` (selectors 0, 1, 3, 21) or all of them (selector 20), each once, in id order, as a
// new stack owned by the caller (0 when none). Items 0 are passed over; an item that is no live
// element fails with 3; any other selector is a bad argument. The given stack is only read.
int gt3rsp(const std::int32_t& model, const std::int32_t& elements, const std::int32_t& selector,
           std::int32_t& count, std::int32_t& records, std::int32_t& err) {
  const std::int32_t list = elements, sel = selector;  // read before the outputs
  count = 0;
  records = 0;
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  const bool all = sel == kPointsAtAll;
  if (!all &&
      std::find(std::begin(kPointsAtAny), std::end(kPointsAtAny), sel) == std::end(kPointsAtAny))
    return fail(err, code::kBadArgument);
  const WorkStack* given = Host::current().stack(list);
  if (!given) return fail(err, code::kBadHandle);
  if (given->itemSize < 4) return fail(err, code::kBadArgument);
  sibling::NewStack found;  // in id order, each once
  bool first = true;
  for (std::int32_t i = 1; i <= given->count(); ++i) {
    model::Id id = 0;
    std::memcpy(&id, given->item(i), sizeof id);
    if (id == 0) continue;
    if (!elementOf(*m, id, err)) return 1;
    if (!all || first) {
      for (model::Id by : m->pointingAt(id))
        if (isRecord(*m, by)) found.insertSorted(by);
    } else {
      const auto pointing = m->pointingAt(id);
      found.keepIf([&](model::Id by) {
        return std::find(pointing.begin(), pointing.end(), by) != pointing.end();
      });
    }
    first = false;
  }
  count = found.count();
  records = found.keepOrNone();
  return 0;
}

// The element's ToleranceSatellites of record `type` (by number range) whose subtype, as the
// record reader derives it, the selection picks: 0 all of the type; for type 1 also 10 the
// labelled datums (subtypes 1, 11, 12, 13); any other value that subtype (111, 112, 113: those
// targets). They come in slot order (by SatelliteNumber). listFlag 1 gives them as a new 4-byte
// stack owned by the caller (0 when none), listFlag 0 only their count (list 0).
int gt3rts(const std::int32_t& model, const std::int32_t& element, const std::int32_t& type,
           const std::int32_t& subtype, const std::int32_t& listFlag, std::int32_t& count,
           std::int32_t& list, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  const std::int32_t t = type, selection = subtype, withList = listFlag;
  count = 0;
  list = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* o = elementOf(m, id, err);
  if (!o) return 1;
  if (t < 1 || t > 6 || (withList != 0 && withList != 1)) return fail(err, code::kBadArgument);
  std::vector<std::pair<std::int32_t, model::Id>> picked;  // (number, satellite)
  for (model::Id a = m->nextApplication(id, 0); a != 0; a = m->nextApplication(id, a)) {
    const model::Element* app = m->find(a);
    if (!sibling::isSatellite(*app)) continue;
    const std::int32_t number = app->application()->number;
    if (gdt::recordTypeOf(number) != t) continue;
    if (selected(t, selection, sibling::subtypeOf(*m, *o, number))) picked.emplace_back(number, a);
  }
  std::stable_sort(picked.begin(), picked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  count = static_cast<std::int32_t>(picked.size());
  if (withList == 1) {
    sibling::NewStack ids;
    for (const auto& [number, sat] : picked) ids.push(sat);
    list = ids.keepOrNone();
  }
  return 0;
}

// The components of an element under a key, as a new 4-byte stack owned by the caller (0 when
// none) and their count. What a fixture gave the element under the key comes first (erased items
// left out). Otherwise, for a TolerancingElement: a SING association (subtype 1) has its faces,
// its PointedSet, under keys 0 and 1; any other association has its sides, its PointedSet, under
// keys 1 and 2, and the sides' own components under keys 0 and 21 (a SING side's faces, another
// side itself), in order. Any other element or key has none.
int gt3rcs(const std::int32_t& model, const std::int32_t& element, const std::int32_t& key,
           std::int32_t& count, std::int32_t& stack, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  const std::int32_t k = key;
  count = 0;
  stack = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  sibling::NewStack out;
  if (const std::vector<model::Id>* given = m->components(id, k)) {
    for (model::Id c : *given)
      if (m->find(c)) out.push(c);
  } else if (sibling::isTolerancingElement(*e)) {
    const bool sing = e->subtype == kSing;
    if (sing && (k == 0 || k == 1)) {
      out.append(m->pointedSet(id));
    } else if (!sing && (k == 1 || k == 2)) {
      out.append(m->pointedSet(id));
    } else if (!sing && (k == 0 || k == 21)) {
      for (model::Id side : m->pointedSet(id)) {
        const model::Element* s = m->find(side);
        if (!s) continue;
        if (sibling::isTolerancingElement(*s) && s->subtype == kSing) {
          out.append(m->pointedSet(side));
        } else {
          out.push(side);
        }
      }
    }
  }
  out.keepIf([](model::Id c) { return c != 0; });
  count = out.count();
  stack = out.keepOrNone();
  return 0;
}

// The element's value under an 8-character key (compared without trailing blanks): 0 unless a
// fixture set one.
int gt3rtp(const std::int32_t& model, const std::int32_t& element, gdt::TextIn key,
           std::int32_t& value, std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  value = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (key.len < 0 || (key.len > 0 && !key.chars)) return fail(err, code::kBadArgument);
  const std::string k(key.view().substr(0, static_cast<std::size_t>(gdt::significantLength(key))));
  const auto& values = e->sibling().keyedValues;
  auto it = values.find(k);
  if (it != values.end()) value = it->second;
  return 0;
}

// Whether an element is an item of a 4-byte work stack: flag 1 or 0. The stack is only read
// (the element stays in it). One pass over the items, the only way to test an unindexed stack.
int asgusd(const std::int32_t& stack, const std::int32_t& element, std::int32_t& flag,
           std::int32_t& err) {
  const std::int32_t handle = stack;  // read before the output, which may share them
  const model::Id id = element;
  flag = 0;
  const WorkStack* s = Host::current().stack(handle);
  if (!s) return fail(err, code::kBadHandle);
  if (s->itemSize != 4) return fail(err, code::kBadArgument);
  for (std::int32_t i = 1; i <= s->count(); ++i) {
    model::Id item = 0;
    std::memcpy(&item, s->item(i), sizeof item);
    if (item == id) {
      flag = 1;
      break;
    }
  }
  return 0;
}

// Whether a declaration is set: its 64-character key without trailing blanks looked up in the
// host's declarations (0 when absent).
void t3gqdec(gdt::TextIn key, std::int32_t& flag) {
  const std::string k(key.view().substr(0, static_cast<std::size_t>(gdt::significantLength(key))));
  const auto& declarations = Host::current().declarations;
  auto it = declarations.find(k);
  flag = it == declarations.end() ? 0 : it->second;
}

// The RelationCode of two geometries in gt3xeg's form (kind 1 a point in g1; 2 a plane, 3 an
// axis: a point of it in g1, its normal or direction in g2, which need not be of unit length):
// the two kinds in increasing order, then the relation digit of the two references as the
// classification takes it for a pair (classification.cpp): 221 two parallel planes facing the
// same way, 222 facing opposite ways, 223 perpendicular; 231 an axis in a plane, 232 parallel to
// it, 233 perpendicular; 331 coaxial, 332 parallel, 333 perpendicular apart, 334 crossing at
// another angle, 335 crossing at a right angle; 111, 121, 131 a point on the other. The words
// and g3 are not read: the kind tells what g1 and g2 hold. A kind outside 1..3, or a plane or
// axis without a direction, relates to nothing: 0. Both work words are set to 0.
int t3grta3(const std::int32_t& model, const std::int32_t& kindA, const std::int32_t* /*wordsA*/,
            const double* g1A, const double* g2A, const double* /*g3A*/, const std::int32_t& kindB,
            const std::int32_t* /*wordsB*/, const double* g1B, const double* g2B,
            const double* /*g3B*/, std::int32_t& work1, std::int32_t& relation, std::int32_t& work2,
            std::int32_t& err) {
  const std::int32_t ka = kindA, kb = kindB;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  sibling::ReferenceGeometry a, b;
  if (!referenceOf(ka, g1A, g2A, a, err) || !referenceOf(kb, g1B, g2B, b, err)) return 1;
  work1 = 0;
  work2 = 0;
  relation = 0;
  if (a.kind == sibling::Reference::None || b.kind == sibling::Reference::None) return 0;
  relation = std::min(ka, kb) * 100 + std::max(ka, kb) * 10 + sibling::relationDigit(*m, a, b);
  return 0;
}

// Two features a and b: the class word and relation word are the FeatureClass and FeatureCode
// that a TTRS over the two gets (classification.cpp), kept between calls while nothing they read
// changes. The ordering pair, which reads the records, is read on every call; it tells where b
// stands among the datums a is referred to: the pair a fixture set for (a, b) in this order
// (Model::setOrdering) when there is one; else, when b is another element than a and carries a
// labelled datum (record 1001 with a label that is not blank), (the label's rank, 1), so that
// datums referred to in the alphabetical order of their labels come in increasing order; (0, 0)
// otherwise.
int t3grtas(const std::int32_t& model, const std::int32_t& a, const std::int32_t& b,
            std::int32_t& classWord, std::int32_t& relation, std::int32_t* ordering,
            std::int32_t& err) {
  const model::Id first = a, second = b;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, first, err) || !elementOf(*m, second, err)) return 1;
  if (!ordering) return fail(err, code::kBadArgument);
  const model::Classification pair = sibling::keptPairClassification(*m, first, second);
  classWord = pair.featureClass;
  relation = pair.featureCode;
  std::array<std::int32_t, 2> order{0, 0};
  if (const std::array<std::int32_t, 2>* set = m->ordering(first, second)) {
    order = *set;
  } else if (first != second) {
    if (const std::int32_t rank = labelRank(*m, second); rank != 0) order = {rank, 1};
  }
  ordering[0] = order[0];
  ordering[1] = order[1];
  return 0;
}

// The datum references of an element, as a fixture set them (Model::setDatumReferences; none
// otherwise): their count (0 to 3; erased ones left out) and the references in order, 0 past
// the count. The work word is set to 0.
int gt3rrf(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
           std::int32_t* references, std::int32_t& work, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  if (!references) return fail(err, code::kBadArgument);
  const std::vector<model::Id> given = m->datumReferences(id);
  count = static_cast<std::int32_t>(given.size());
  for (std::size_t i = 0; i < 3; ++i) references[i] = i < given.size() ? given[i] : 0;
  work = 0;
  return 0;
}

// The name labels of a tolerance: the targets of `satellite`'s class-126 links that carry
// record 125 (the label satellites; the labelled one carries none), in link order, as a new
// 4-byte stack (stack 1); the side of each (its record's first integer, 0 when it has none) in
// stack 2; its two offsets (its record's first two doubles, 0 past those it holds) as the
// 16-byte items of stack 3. The three new stacks are owned by the caller; with no label the
// count and all three are 0.
int gt3xnoa(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& count,
            std::int32_t& stack1, std::int32_t& stack2, std::int32_t& stack3, std::int32_t& err) {
  const model::Id id = satellite;  // read before the outputs, which may share it
  count = stack1 = stack2 = stack3 = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  sibling::NewStack labels, sides, offsets(kOffsetsItem);
  for (const model::LinkId l : m->linksOfClass(id, gdt::rel::kLinkNameLabel)) {
    const model::Id label = m->findLink(l)->target;
    const model::DataRecord* r = m->record(label, gdt::rel::kRecordNameLabel);
    if (!r) continue;  // an erased target, or the element this one labels
    const auto real = [&](std::size_t k) { return k < r->r8.size() ? r->r8[k] : 0.0; };
    labels.push(label);
    sides.push(r->ints.empty() ? 0 : r->ints.front());
    offsets.pushBytes(std::array<double, 2>{real(0), real(1)});
  }
  if (labels.empty()) return 0;
  count = labels.count();
  stack1 = labels.keep();
  stack2 = sides.keep();
  stack3 = offsets.keep();
  return 0;
}

// The plane element of an annotation (host type 37 or 98): the target of its first class-0
// link; 0 when it has none or that target was erased. Another element is a bad argument.
int gt3qpl(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& plane,
           std::int32_t& err) {
  const model::Id id = annotation;  // read before the output, which may share it
  plane = 0;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  if (e->type != model::type::kAnnotation && e->type != model::type::kOtherAnnotation)
    return fail(err, code::kBadArgument);
  const model::LinkView first = m->linksOfClass(id, gdt::rel::kLinkPlain, 0, 1);
  plane = first.empty() ? 0 : m->findLink(first.front())->target;
  return 0;
}

// Whether an element is a threaded feature: 1 when a fixture marked it so, else 0.
int gt3qth1(const std::int32_t& model, const std::int32_t& element, std::int32_t& threaded,
            std::int32_t& err) {
  const model::Id id = element;  // read before the output, which may share it
  threaded = 0;
  model::Model* m = modelOf(model, err);
  if (!elementOf(m, id, err)) return 1;
  threaded = m->zones().threaded.count(id) != 0 ? 1 : 0;
  return 0;
}

}  // namespace minihost::svc
