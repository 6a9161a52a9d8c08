// Fixture builders.
#include "minihost/testing/fixtures.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "minihost/host.hpp"
#include "minihost/sibling/classification.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::testing {

namespace {

// Texts are stored in fixed cells of eight characters: "A" becomes A and seven blanks, while a
// longer text loses its tail. Callers with long text must cut it first, as addFreeText does.
std::array<char, 8> text8(std::string_view s) {
  std::array<char, 8> t;
  t.fill(' ');
  std::copy_n(s.begin(), std::min<std::size_t>(8, s.size()), t.begin());
  return t;
}

model::DataRecord stored(std::vector<std::int32_t> ints, std::vector<double> reals,
                         const std::vector<std::string_view>& texts) {
  model::DataRecord r;
  r.ints = std::move(ints);
  r.r8 = std::move(reals);
  for (std::string_view t : texts) r.texts.push_back(text8(t));
  return r;
}

// The satellite and, when it has content, the stored record.
Id writeTolerance(model::Model& m, Id owner, std::int32_t number, model::DataRecord r) {
  const Id s = addSatellite(m, owner, number);
  // The record is filed under the owner and the number, not under the satellite's Id, so both
  // calls must be given the same number.
  if (!r.isFlag()) m.writeRecord(owner, number, std::move(r));
  return s;
}

// The subtype goes in front because it is the first stored integer: subtype 7 with {10, 234} gives
// {7, 10, 234}.
std::vector<std::int32_t> withSubtype(std::int32_t subtype, std::vector<std::int32_t> rest) {
  rest.insert(rest.begin(), subtype);
  return rest;
}

constexpr std::int32_t kInAssociation = 2;  // the state word of a face in an association
constexpr std::int32_t kDecoded = 35;       // a temporary face's decoded kind that keeps none
constexpr std::int32_t kNoRelation = -1;    // the relation word of an owner that is no pair
constexpr std::int32_t kSetLevel = 4, kPlanarPatternLevel = 6;
constexpr std::int32_t kSetSubtypeLevel = 2, kPlanarClass = 2;

// The VersionLevel the association writer leaves on an association of `kind` over `elements`
// created in `set`: 4 for a set of host subtype 2, and for the TTRS family when one of the
// first two elements is a SING that is no surface association whose first element has host type
// 20; 6 for a pattern whose first element is a SING of class word 2; else 1. The levels of faces
// of a path code and of constructed elements are the writer's own.
std::int32_t writtenLevel(const model::Model& m, std::int32_t kind, const std::vector<Id>& elements,
                          Id set) {
  // The tests below overwrite one another in order, so the last that holds decides: a pattern that
  // meets its own test gets 6 even in a set that had raised the level to 4.
  std::int32_t level = gdt::kVersionLowest;
  const model::Element* s = m.find(set);
  if (s && s->subtype == kSetSubtypeLevel) level = kSetLevel;
  // An owner's association kind is its host subtype, as addOwner creates it. An Id that is not
  // found counts as no SING.
  const auto sing = [&](Id e) {
    const model::Element* x = m.find(e);
    return x && sibling::isTolerancingElement(*x) && x->subtype == gdt::kind::kSing;
  };
  // The range test relies on the TTRS kinds having consecutive numbers from kTtrs to kTtr3.
  if (kind >= gdt::kind::kTtrs && kind <= gdt::kind::kTtr3) {
    for (std::size_t i = 0; i < 2 && i < elements.size(); ++i) {
      if (!sing(elements[i]) || sibling::isSurfaceAssociation(m, elements[i])) continue;
      const model::TargetView pointed = m.pointedSet(elements[i]);
      const model::Element* first = pointed.empty() ? nullptr : m.find(pointed.front());
      if (first && first->type == model::type::kCurve20) level = kSetLevel;
    }
  }
  // The call to sing must stay ahead of the class word test: it proves that the element exists
  // before the unchecked find below is dereferenced. The class word is the one already in that
  // element's counters, so the SING has to be built before its pattern.
  if (kind == gdt::kind::kPatt && !elements.empty() && sing(elements[0]) &&
      m.find(elements[0])->sibling().counters.classWord == kPlanarClass)
    level = kPlanarPatternLevel;
  return level;
}

}  // namespace

Id addSet(model::Model& m) { return m.create(model::type::kSet, 0); }

// Links the elements first, then classifies and sets the level, so that both work on an owner
// whose pointed set is complete. Elements that are owners themselves must already be finished,
// since the level of a pattern reads their counters.
Id addOwner(model::Model& m, std::int32_t associationKind, std::vector<Id> elements, Id set,
            std::int32_t classWord) {
  const Id o = m.create(model::type::kTolerancing, associationKind, set);
  for (Id e : elements) m.link(o, gdt::rel::kLinkPlain, e);
  if (associationKind == gdt::kind::kSing) {
    for (Id e : elements)
      if (const model::Element* x = m.find(e);
          x && x->type == model::type::kSolidFace && !x->passive && m.decodedKind(e) != kDecoded)
        m.setStateWord(e, kInAssociation);
  }
  // A pair needs exactly two elements. A TTRS over three is classified as a single owner and keeps
  // relation -1.
  const bool pair = associationKind >= gdt::kind::kTtrs && associationKind <= gdt::kind::kTtr3 &&
                    elements.size() == 2;
  model::OwnerCounters& c = m.find(o)->sibling().counters;
  // These two values are the defaults that remain when no live host holds the model and the block
  // below is skipped.
  c.relation = kNoRelation;
  c.classWord = classWord;
  if (const geometry::Kernel* k = Host::kernelOf(m)) {
    const model::Classification words =
        pair ? sibling::classifyPair(m, *k, elements[0], elements[1]) : sibling::classify(m, *k, o);
    // A class word given by the caller wins over the derived one, but the relation of a pair is
    // still taken from the kernel. With a live host, 0 therefore cannot be forced as the class
    // word, because it asks for the derived one.
    if (classWord == 0) c.classWord = words.featureClass;
    if (pair) c.relation = words.featureCode;
  }
  m.find(o)->sibling().versionLevel = writtenLevel(m, associationKind, elements, set);
  return o;
}

Id addSatellite(model::Model& m, Id owner, std::int32_t number) {
  const Id s = m.createApplication(owner, gdt::kSatelliteName, number, gdt::kSatelliteKind);
  const std::int32_t type = gdt::recordTypeOf(number);
  // A number with record type 0 gets its satellite but is not counted. For type 4, counts[0], the
  // total, and counts[4] both rise by one. There is no check for a number used before, so a
  // repeated call counts again.
  if (model::Element* o = m.find(owner); o && type != 0) {
    auto& counts = o->sibling().counters.counts;
    ++counts[0];
    ++counts[static_cast<std::size_t>(type)];
  }
  return s;
}

// The block has the same application kind as a satellite, so its name is what sets it apart. The
// owner's counters are left alone.
Id addForeignBlock(model::Model& m, Id owner, std::string_view name, std::int32_t number) {
  return m.createApplication(owner, name, number, gdt::kSatelliteKind);
}

Id addDatum(model::Model& m, Id owner, std::int32_t number, std::string_view label) {
  std::vector<std::string_view> texts;
  if (!label.empty()) texts.push_back(label);
  return writeTolerance(m, owner, number, stored({}, {}, texts));
}

Id addDatumTarget(model::Model& m, Id owner, std::int32_t subtype, std::int32_t j, Id target,
                  std::vector<double> sizes) {
  // The checks come before the link and the mark, so a refused target leaves the model unchanged.
  if (j < 1 || j > gdt::kMaxTargets || gdt::targetBase(subtype) == 0) return 0;
  const std::int32_t n = gdt::targetNumber(subtype, j);
  // The link class is derived from the target number, which keeps the targets of one owner apart.
  // The mark goes on the target geometry, not on the owner.
  m.link(owner, gdt::rel::targetGeometry(n), target);
  m.setMark(target, gdt::rel::kMarkDatumTarget);
  return writeTolerance(m, owner, n, stored({}, std::move(sizes), {}));
}

Id addType2(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
            std::vector<std::int32_t> afterSubtype, std::vector<double> reals) {
  return writeTolerance(
      m, owner, gdt::numberOf(2, c),
      stored(withSubtype(subtype, std::move(afterSubtype)), std::move(reals), {}));
}

Id addSize(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
           std::vector<std::int32_t> afterSubtype, double upper, double lower,
           std::string_view text) {
  std::vector<std::string_view> texts;
  if (!text.empty()) texts.push_back(text);
  // Both limits are stored even when they are zero, upper first, so readers can rely on their
  // positions.
  return writeTolerance(
      m, owner, gdt::numberOf(3, c),
      stored(withSubtype(subtype, std::move(afterSubtype)), {upper, lower}, texts));
}

Id addThread(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
             std::string_view threadClass, double pitch) {
  std::vector<double> reals;
  // A pitch of zero is left out, which gives a record without reals rather than one holding 0.0.
  if (pitch != 0.0) reals.push_back(pitch);
  std::vector<std::string_view> texts{"MTHR_CHO"};
  if (!threadClass.empty()) texts.push_back(threadClass);
  // Threads take their numbers from type 3 as sizes do, so a thread and a size on one owner need
  // different values of c.
  return writeTolerance(m, owner, gdt::numberOf(3, c), stored({subtype}, reals, texts));
}

Id addType4(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
            std::vector<std::int32_t> afterSubtype, std::vector<double> reals) {
  return writeTolerance(
      m, owner, gdt::numberOf(4, c),
      stored(withSubtype(subtype, std::move(afterSubtype)), std::move(reals), {}));
}

Id addFreeText(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype,
               std::string_view text, bool withSwitch) {
  // Here the first integer is the text length, not the subtype. An empty text is stored with
  // length 1 and one blank cell.
  const auto length = static_cast<std::int32_t>(std::max<std::size_t>(1, text.size()));
  std::vector<std::int32_t> ints{length};
  // The integers are read by position, so a subtype of 0 may be dropped only when no switch
  // follows: 12 characters give {12} without the switch and {12, 0, 1} with it.
  if (subtype != 0 || withSwitch) ints.push_back(subtype);
  if (withSwitch) ints.push_back(1);
  std::vector<std::string_view> pieces;
  // Twelve characters give two pieces, of 8 and 4, and text8 pads the second with blanks. The min
  // keeps the start within the text, since substr throws beyond its end.
  for (std::size_t at = 0; at < static_cast<std::size_t>(length); at += 8)
    pieces.push_back(text.substr(std::min(at, text.size()), 8));
  return writeTolerance(m, owner, gdt::numberOf(5, c), stored(ints, {}, pieces));
}

Id addLabelSet(model::Model& m, Id owner, std::int32_t c, std::int32_t subtype, std::int32_t value,
               std::vector<std::string_view> labels) {
  return writeTolerance(m, owner, gdt::numberOf(6, c), stored({subtype, value}, {}, labels));
}

// No satellite is made and nothing is counted; a record without content is written too, unlike in
// writeTolerance.
void writeStored(model::Model& m, Id owner, std::int32_t number, std::vector<std::int32_t> ints,
                 std::vector<double> reals, std::vector<std::string_view> texts) {
  m.writeRecord(owner, number, stored(std::move(ints), std::move(reals), texts));
}

Id addMainAnnotation(model::Model& m, Id owner, std::int32_t number, std::int32_t type) {
  const Id a = m.create(type, 1);
  m.link(a, gdt::rel::draftingToOwner(number), owner);
  m.link(owner, gdt::rel::ownerToDrafting(number), a);
  return a;
}

// Both links have the same class, so the class does not tell the two ends apart. The marks do, as
// they are set on the secondary annotation alone.
Id addSecondaryAnnotation(model::Model& m, Id main) {
  const Id a = m.create(model::type::kAnnotation, 2);
  m.setMark(a, gdt::rel::kMarkSecondary);
  m.setMark(a, gdt::rel::kMarkAdditionalText);
  m.link(a, gdt::rel::kLinkAdditionalText, main);
  m.link(main, gdt::rel::kLinkAdditionalText, a);
  return a;
}

// The link runs one way: neither the satellite nor its owner gets one back.
Id addOlderAnnotation(model::Model& m, Id satellite) {
  const Id a = m.create(model::type::kAnnotation, 1);
  m.link(a, gdt::rel::kLinkSatelliteZone, satellite);
  return a;
}

bool addDraftingGroup(model::Model& m, const std::vector<Id>& members) {
  if (members.size() < 2) return false;
  // All members are checked before the first join, so a refusal leaves no partial group. The
  // search covers the members before position i: for {5, 7, 5} the last 5 is found at position 0,
  // which is not the end of that range, and the call fails.
  for (std::size_t i = 0; i < members.size(); ++i)
    if (!m.find(members[i]) || m.draftingLeader(members[i]) != 0 ||
        std::find(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(i), members[i]) !=
            members.begin() + static_cast<std::ptrdiff_t>(i))
      return false;
  for (std::size_t i = 1; i < members.size(); ++i) m.joinDraftingGroup(members[0], members[i]);
  return true;
}

bool addSizeGroup(model::Model& m, Id leader, std::vector<Id> members) {
  // A leader holds outgoing links of this class and a member incoming ones, so both directions are
  // needed to recognise either role.
  const auto inGroup = [&m](Id e) {
    return !m.linksOfClass(e, gdt::rel::kLinkPartnerToSatellite).empty() ||
           !m.linksTo(e, gdt::rel::kLinkPartnerToSatellite).empty();
  };
  if (!m.find(leader) || inGroup(leader)) return false;
  // An empty member list passes, and the call then returns true without making a link.
  for (std::size_t i = 0; i < members.size(); ++i)
    if (!m.find(members[i]) || members[i] == leader || inGroup(members[i]) ||
        std::find(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(i), members[i]) !=
            members.begin() + static_cast<std::ptrdiff_t>(i))
      return false;
  for (Id member : members) {
    m.link(leader, gdt::rel::kLinkPartnerToSatellite, member);
    m.link(member, gdt::rel::kLinkSatelliteToPartner, leader);
  }
  return true;
}

ApplicationGroup addApplicationGroup(model::Model& m, Id base, Id attached) {
  // Braced initialisers are evaluated left to right, so the link held by the base is made first.
  return {m.link(base, gdt::rel::kLinkGroupAttached, attached),
          m.link(attached, gdt::rel::kLinkGroupBase, base)};
}

model::LinkId addDanglingGroupLink(model::Model& m, Id annotation, std::int32_t cls) {
  // The target must be live while the link is made, so it is created for that purpose and erased
  // afterwards.
  const Id gone = m.create(model::type::kAnnotation, 1);
  const model::LinkId l = m.link(annotation, cls, gone);
  m.erase(gone);
  return l;
}

Id addOtherAnnotation(model::Model& m) { return m.create(model::type::kOtherAnnotation, 0); }

Id addDimensionAnnotation(model::Model& m, Id owner, std::int32_t number) {
  const Id a = addOtherAnnotation(m);
  m.setMark(a, gdt::rel::kRecordDimension);
  // These are the link classes addMainAnnotation uses for the same number, so call that first when
  // the main annotation should come first among the owner's links.
  m.link(a, gdt::rel::draftingToOwner(number), owner);
  m.link(owner, gdt::rel::ownerToDrafting(number), a);
  return a;
}

void excludeFromGroups(model::Model& m, Id annotation) {
  m.setMark(annotation, gdt::rel::kRecordNoGroup);
}

void addNameLabel(model::Model& m, Id element, Id label, std::int32_t side, double offset1,
                  double offset2) {
  model::DataRecord r;
  r.ints = {side};
  r.r8 = {offset1, offset2};
  // The record is written on the element alone, which tells it from the label, as the links have
  // one class in both directions.
  m.writeRecord(element, gdt::rel::kRecordNameLabel, std::move(r));
  m.link(element, gdt::rel::kLinkNameLabel, label);
  m.link(label, gdt::rel::kLinkNameLabel, element);
}

model::Classification classifyFace(Host& host, Id face) {
  return sibling::classify(host.model(), host.geometry(), face);
}

void makeTwoSided(Host& host, Id pair) {
  // The words are derived afresh and only the count is changed, so the override otherwise agrees
  // with the geometry at the time of the call.
  model::Classification c = sibling::classify(host.model(), host.geometry(), pair);
  c.count = 2;
  host.model().setClassification(pair, c);
}

namespace {

// A SING owner over one face; it classifies as the face.
Id singOwner(Host& host, Id face, Id set) {
  return addOwner(host.model(), gdt::kind::kSing, {face}, set);
}

}  // namespace

BoxPart addBoxPart(Host& host) {
  model::Model& m = host.model();
  BoxPart p;
  p.set = addSet(m);
  auto solid = host.geometry().makeBox({0, 0, 0}, 100, 60, 40);
  auto elements = host.geometry().addToModel(m, p.set, solid.value);
  p.solid = elements.value.solid;
  p.faces = elements.value.faces;
  for (Id f : p.faces) {
    const auto plane = host.geometry().plane(f);
    if (!plane.ok()) continue;
    // The normals of the top and bottom have z = 1 and -1 and those of the four sides 0, so a
    // threshold of 0.5 separates them without an exact comparison.
    if (plane.value.normal.z > 0.5) p.top = f;
    if (plane.value.normal.z < -0.5) p.bottom = f;
  }
  p.owner = singOwner(host, p.top, p.set);
  return p;
}

BoxPart addStaleBox(Host& host) {
  BoxPart p = addBoxPart(host);
  // The mark is set after the owner has been built, so the owner's class word was taken before the
  // solid went stale.
  host.model().setMustUpdate(p.solid, true);
  return p;
}

HolePart addHolePart(Host& host) {
  model::Model& m = host.model();
  HolePart p;
  p.set = addSet(m);
  // The hole spans x from 40 to 60 and y from 20 to 40, well inside the 100 x 60 outline, so the
  // side faces stay whole.
  auto solid = host.geometry().makeBoxWithHole({0, 0, 0}, 100, 60, 40, {50, 30, 0}, 10);
  auto elements = host.geometry().addToModel(m, p.set, solid.value);
  p.solid = elements.value.solid;
  for (Id f : elements.value.faces) {
    const auto kind = host.geometry().surfaceKind(f);
    if (!kind.ok()) continue;
    // The cylinder is tested first so that a plane is not asked of it. Faces whose normal has no x
    // part, such as the top, match no branch and are not kept.
    if (kind.value == geometry::SurfaceKind::Cylinder) p.holeFace = f;
    else if (host.geometry().plane(f).value.normal.x > 0.5) p.sideFace = f;
    else if (host.geometry().plane(f).value.normal.x < -0.5) p.oppositeFace = f;
  }
  p.holeOwner = singOwner(host, p.holeFace, p.set);
  p.sideOwner = singOwner(host, p.sideFace, p.set);
  p.oppositeOwner = singOwner(host, p.oppositeFace, p.set);
  // The pairs come after the three face owners because they link to them. The side owner belongs
  // to both pairs, and the order within each pair is the order in which it is classified.
  p.ttrs = addOwner(m, gdt::kind::kTtrs, {p.holeOwner, p.sideOwner}, p.set);
  p.width = addOwner(m, gdt::kind::kTtrs, {p.sideOwner, p.oppositeOwner}, p.set);
  return p;
}

}  // namespace minihost::testing
