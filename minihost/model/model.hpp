// The in-memory model: elements, sets, data records and marks, links, satellites, owner data.
//
// Element identifiers are handed out increasing from 1 and never reused; 0 is "none". Every
// walk (links of a holder, application elements of an owner, members of a set) delivers in
// creation order, and each step of a walk costs O(1): the lists are linked through the items.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "gdt/numbering.hpp"

namespace minihost::model {

using Id = std::int32_t;      // element identifier, 0 = none
using LinkId = std::int32_t;  // link handle, 0 = none

// Host element types the module relies on.
namespace type {
inline constexpr std::int32_t kPoint = 1;
inline constexpr std::int32_t kPlane = 4;
inline constexpr std::int32_t kFace = 6;
inline constexpr std::int32_t kReference = 12;
inline constexpr std::int32_t kTopology = 35;
inline constexpr std::int32_t kSolidFace = 36;
inline constexpr std::int32_t kAnnotation = gdt::kTypeAnnotation;
inline constexpr std::int32_t kTolerancingOld = gdt::kTypeTolerancingOld;
inline constexpr std::int32_t kOtherAnnotation = 98;
inline constexpr std::int32_t kTolerancing = gdt::kTypeTolerancing;
inline constexpr std::int32_t kApplication = gdt::kTypeSatellite;
inline constexpr std::int32_t kSet = 1000;
}  // namespace type

// A data record: four counted arrays. A record with all four empty is a flag (a mark).
struct DataRecord {
  std::vector<std::int32_t> ints;
  std::vector<float> r4;
  std::vector<double> r8;
  std::vector<std::array<char, 8>> texts;

  [[nodiscard]] bool isFlag() const { return ints.empty() && r4.empty() && r8.empty() && texts.empty(); }
  friend bool operator==(const DataRecord&, const DataRecord&) = default;
};

// Per-owner counters kept for the sibling module.
struct OwnerCounters : gdt::OwnerCounters {
  std::vector<double> values;  // second form: the 64-bit values it carries
};

// The sibling module's classification of a feature (set by the model where the geometry says
// it, by a fixture otherwise).
struct Classification {
  std::int32_t featureClass = 0;  // 1..7
  std::int32_t featureCase = 0;   // 1..5, 30..33
  std::int32_t flag = 0;
  std::int32_t featureCode = 0;   // three digits
  std::int32_t work = 0;
  std::int32_t countWord = 0;
};

// A link: held by one element, pointing at one target, in the holder's creation order.
struct Link {
  Id holder = 0;
  std::int32_t cls = 0;
  Id target = 0;          // 0 once the target is erased
  char state[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::int32_t value = 0;
  bool alive = false;
  LinkId prev = 0, next = 0;  // within the holder's list
};

struct Element {
  Id id = 0;
  std::int32_t type = 0;
  std::int32_t subtype = 0;
  bool temporary = false;
  bool erased = false;
  bool passive = false;
  bool shown = true;
  Id set = 0;              // owning set (0 = none)
  Id prevInSet = 0, nextInSet = 0;

  std::map<std::int32_t, DataRecord> records;  // data records and marks, one number space
  std::int32_t mainMark = 0;

  LinkId firstLink = 0, lastLink = 0;
  std::int32_t linkCount = 0;
  std::unordered_set<LinkId> incoming;  // links whose target is this element

  // Application elements (type 151) hung on this element, in creation order.
  Id firstApp = 0, lastApp = 0;
  // Header of an application element: name, number, kind, owner, and its place in the list.
  std::string appName;
  std::int32_t appNumber = 0;
  std::int32_t appKind = 0;
  Id owner = 0;
  Id prevApp = 0, nextApp = 0;

  // A set's members, in creation order.
  Id firstMember = 0, lastMember = 0;
  std::int32_t memberCount = 0;

  // Geometry payload (points: 3 reals; frames: 9 reals; other records as their kind says).
  std::vector<double> geometry;

  // Data the sibling module keeps per element.
  std::vector<Id> pointedSet;     // set through Model::setPointedSet
  std::vector<Id> pointedBy;      // the elements whose PointedSet holds this one
  OwnerCounters counters;
  std::int32_t versionLevel = 1;
  Classification classification;
  std::int32_t owningSet = 0;     // the tolerancing set (sibling notion), 0 = none
};

class Model {
 public:
  explicit Model(std::int32_t handle) : handle_(handle) {}

  [[nodiscard]] std::int32_t handle() const { return handle_; }

  // Elements. find() gives null for 0, an unknown or an erased element.
  Id create(std::int32_t type, std::int32_t subtype, Id set = 0, bool temporary = false);
  Element* find(Id id);
  const Element* find(Id id) const;
  [[nodiscard]] Id lastId() const { return static_cast<Id>(elements_.size()) - 1; }
  // Erases an element: its links go, links to it keep target 0, its application elements and
  // its records go with it, and it leaves its set.
  bool erase(Id id);
  [[nodiscard]] std::int32_t temporaryCount() const { return temporaries_; }

  // Sets.
  void addToSet(Id set, Id member);
  void removeFromSet(Id member);

  // Data records and marks.
  void writeRecord(Id e, std::int32_t n, DataRecord r);
  const DataRecord* record(Id e, std::int32_t n) const;
  bool removeRecord(Id e, std::int32_t n);
  // Setting mark n defines record n when it is not defined and keeps an existing one as it is.
  void setMark(Id e, std::int32_t n);
  [[nodiscard]] bool hasMark(Id e, std::int32_t n) const { return record(e, n) != nullptr; }

  // Links.
  LinkId link(Id holder, std::int32_t cls, Id target);
  Link* findLink(LinkId l);
  const Link* findLink(LinkId l) const;
  // The holder's link after `prev` (its first for 0); 0 at the end.
  [[nodiscard]] LinkId nextLink(Id holder, LinkId prev) const;
  bool removeLink(LinkId l);
  bool retarget(LinkId l, Id target);
  // Up to `n` links of class `cls` held by `holder`, passing over the first `start` of them,
  // in creation order.
  [[nodiscard]] std::vector<LinkId> linksOfClass(Id holder, std::int32_t cls, std::int32_t start,
                                                 std::int32_t n) const;

  // The PointedSet of an element, in order, with the reverse index kept.
  void setPointedSet(Id e, std::vector<Id> pointed);

  // Model-wide settings.
  std::array<double, 5> tolerances{0.001, 0.01, 0.001, 0.0001, 0.01};  // girtol t1..t5
  double unit = 1.0;                                                  // 25.4 = inch
  std::map<std::int32_t, std::string> enumerations;                   // value -> 4-character name

  // Application elements (satellites and other type-151 blocks) of an owner.
  Id createApplication(Id owner, std::string_view name, std::int32_t number, std::int32_t kind);
  // The owner's application element after `prev` (its first for 0); 0 at the end.
  [[nodiscard]] Id nextApplication(Id owner, Id prev) const;

 private:
  void unlinkApplication(Element& app);

  std::int32_t handle_;
  // Index = id (handle); 0 unused. Deques keep references stable as the model grows.
  std::deque<Element> elements_{Element{}};
  std::deque<Link> links_{Link{}};
  std::int32_t temporaries_ = 0;

 public:
  // Marks an existing element temporary (or clears it), keeping the count of temporaries right.
  bool setTemporary(Id id, bool temporary);
  // The whole-model clean-up: erases every temporary element; gives how many went.
  std::int32_t eraseTemporaries();
  // Attaches `member` under `owner` (the "NOERASE " aggregation); attaching twice keeps one entry.
  bool attach(Id owner, Id member);
  // The owner's attached members that still exist, in creation order.
  [[nodiscard]] std::vector<Id> attachedMembers(Id owner) const;

 private:
  std::set<std::pair<Id, Id>> attached_;  // (owner, member), so one owner's members are adjacent

 public:
  // The sibling's integer state of a link: 0 followed, 1 to be marked followed, 2 target to be
  // refreshed. The host tracks no change of its own, so a fixture sets it; marking the link
  // "UPDATE  " puts it back to 0. 0 for a link never set.
  [[nodiscard]] std::int32_t linkStateWord(LinkId l) const;
  void setLinkStateWord(LinkId l, std::int32_t word);

 private:
  std::map<LinkId, std::int32_t> linkStateWords_;
};

}  // namespace minihost::model
