// The in-memory model: elements, sets, data records and marks, links, satellites, owner data.
//
// Element identifiers are handed out increasing from 1 and never reused; 0 is "none". Every
// walk (links of a holder, application elements of an owner, members of a set) delivers in
// creation order, and each step of a walk costs O(1): the lists are linked through the items.
// The model also keeps each element's links by class, as holder and as target, so that one
// look-up reaches the links of one class whatever else the element holds; the accessors hand
// back views of those lists.
//
// State with an invariant (list links, the temporary flag and its count, link holders, classes
// and targets, PointedSets, classification overrides, drafting groups, geometry relations,
// nominal sizes, view frames and the index of a set's tolerancing elements), and what a
// classification reads of an element (its type, subtype and geometry, counted by revision()), is
// written only by the Model: an Element or Link reached from outside shows it read-only. The set
// walk follows the owning sets given through setOwningSet.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gdt/classification.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/assembly_state.hpp"
#include "minihost/model/drafting_objects.hpp"
#include "minihost/model/drafting_state.hpp"
#include "minihost/model/zone_state.hpp"

namespace minihost::model {

using Id = std::int32_t;      // element identifier, 0 = none
using LinkId = std::int32_t;  // link handle, 0 = none

// Host element types: those the module relies on, and the host's own.
namespace type {
using namespace gdt::type;
inline constexpr std::int32_t kNamedObject = 1010;  // a named host object (giswin)
}  // namespace type

// The LinkClass whose links, in the holder's order, are its PointedSet.
inline constexpr std::int32_t kPointedSetLink = 0;

// A data record: four counted arrays. A record with all four empty is a flag (a mark).
struct DataRecord {
  std::vector<std::int32_t> ints;
  std::vector<float> r4;
  std::vector<double> r8;
  std::vector<std::array<char, 8>> texts;

  [[nodiscard]] bool isFlag() const {
    return ints.empty() && r4.empty() && r8.empty() && texts.empty();
  }
  friend bool operator==(const DataRecord&, const DataRecord&) = default;
};

// Per-owner counters kept for the sibling module.
struct OwnerCounters : gdt::OwnerCounters {
  std::vector<double> values;  // second form: the 64-bit values it carries
};

// The sibling module's classification words of a feature (gt3rc1's outputs in order).
using Classification = gdt::Classification;

// What the sibling keeps of its classification answers for reuse (classification.cpp): each
// answer with the epoch it was derived in, per element by id and per ordered pair of elements.
// The model holds it and never reads it; the sibling moves to a new epoch, which drops every
// answer, when the model's revision or t1 is no longer the one of the memo's epoch.
struct ClassificationMemo {
  struct Kept {
    std::uint64_t epoch = 0;  // 0: none kept
    Classification words;
  };
  std::uint64_t epoch = 0;
  std::uint64_t revision = 0;  // the model's revision and t1 of the epoch
  double t1 = 0.0;
  std::vector<Kept> byElement;                               // by id
  std::unordered_map<std::uint64_t, Classification> byPair;  // by pair key, of the epoch only
};

// ---- Refined classification of the sibling module ----
// The refined classification words of a feature (t3grsct, t3grsc1): modifier word, association
// word, other FeatureCode, the case that replaces the FeatureCase (0 = keep), two size flags and
// a variant code.
struct Refinement {
  std::int32_t modifier = 0, associationWord = 0, otherCode = 0, caseOut = 0;
  std::array<std::int32_t, 2> sizeFlags{};
  std::int32_t variant = 0;
  friend bool operator==(const Refinement&, const Refinement&) = default;
};
// ---- end of the refined classification ----

// A link: held by one element, pointing at one target, in the holder's creation order.
struct Link {
  Id holder = 0;
  std::int32_t cls = 0;
  Id target = 0;  // 0 once the target is erased
  char state[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::int32_t value = 0;
  bool alive = false;
  LinkId prev = 0, next = 0;  // within the holder's list
};

// The header of an application element (type 151): its name, number and kind, and the owner
// it hangs on. Name and number may be rewritten; the owner and the list place are the model's.
class ApplicationHeader {
 public:
  std::string name;
  std::int32_t number = 0;
  std::int32_t kind = 0;
  [[nodiscard]] Id owner() const { return owner_; }

 private:
  friend class Model;
  Id owner_ = 0;
  Id prev_ = 0, next_ = 0;  // among the owner's application elements
};

// ---- Resolution, associations and reference elements of the sibling module ----
// Answers a fixture sets on an element (SiblingAnswers below) for what the model cannot show.
//
// How t3geskd and t3gesk1 resolve a picked element: substituted while `working` is live, by the
// working element with its key element (t3geskd) or its base element (t3gesk1); each call then
// makes a new temporary element of (temporaryType, temporarySubtype) for its caller to delete,
// none when temporaryType is 0; a live `given` element is handed out in its place instead (a
// sibling naming an element of the model as the one to check).
struct Substitution {
  Id working = 0;  // 0: not substituted
  Id key = 0;
  Id base = 0;
  std::int32_t temporaryType = 0, temporarySubtype = 0;
  Id given = 0;
  friend bool operator==(const Substitution&, const Substitution&) = default;
};

// What gt3xe1 gives for an association when `given`: its class word, four arrays of values and
// six detail words.
struct Extent {
  bool given = false;
  std::int32_t classWord = 0;
  std::array<std::array<double, 3>, 4> values{};
  std::array<std::int32_t, 6> detail{};
  friend bool operator==(const Extent&, const Extent&) = default;
};

// What t3gwedg gives for a pair of elements (set on the first, keyed by the second): an
// existing association over them (when live), else the elements they make one of.
struct PairAnswer {
  std::vector<Id> elements;
  Id association = 0;
  friend bool operator==(const PairAnswer&, const PairAnswer&) = default;
};

// gt3gefa's expansion of an element: refused (27), or its edges, and how many temporary
// elements it makes for the expansion.
struct Expansion {
  bool refused = false;
  std::vector<Id> edges;
  std::int32_t makes = 0;
  friend bool operator==(const Expansion&, const Expansion&) = default;
};
// ---- end of the resolution, associations and reference elements ----

// ---- Tolerancing sets, components, geometry answers and kept texts of the sibling module ----
// A tolerancing set's text style: an 8-character font name, an integer group whose third
// integer is the character size in percent, and four further words.
struct TextStyle {
  std::array<char, 8> font{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::array<std::int32_t, 3> ints{0, 0, 100};
  std::array<std::int32_t, 4> words{0, 0, 0, 0};
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A thread's data as the sibling gives it; `defined` 1 when a value is set.
struct ThreadData {
  Id element = 0;
  Id reference = 0;
  std::int32_t defined = 0;
  double value = 0.0;
  friend bool operator==(const ThreadData&, const ThreadData&) = default;
};

// What gt3qthd gives for an element carrying MarkCode 124, as a fixture states it: whether the
// mark word comes back cleared, the thread element, and the items of its three stacks.
struct ThreadAnswer {
  bool given = false;
  bool clearsMark = false;
  Id thread = 0;
  std::array<std::vector<Id>, 3> stacks;
  friend bool operator==(const ThreadAnswer&, const ThreadAnswer&) = default;
};

// The geometry gt3xeg gives an element, as a fixture states it for what the kernel cannot show
// (kinds other than 1 point, 2 plane, 3 axis); kind -1: from the kernel.
struct GivenGeometry {
  std::int32_t kind = -1;
  std::array<std::int32_t, 3> words{0, 0, 0};
  std::array<double, 9> values{};  // g1, g2, g3 one after the other
  friend bool operator==(const GivenGeometry&, const GivenGeometry&) = default;
};

// The answer gt3xbm gives an element, as a fixture states it: the whole answer (its
// GeometricKind and its feature record, value 10 the sub-kind) in place of the one derived when
// kind is not -1; the two further words whatever the kind.
struct GivenFeature {
  std::int32_t kind = -1;
  std::array<double, 10> record{};
  std::array<std::int32_t, 2> words{0, 0};  // word9, word10
  friend bool operator==(const GivenFeature&, const GivenFeature&) = default;
};

// Answers the model cannot derive from its geometry; a fixture sets them per element.
struct SiblingAnswers {
  std::int32_t surfaceAssociation = -1;  // gt3xsa's answer; -1: derived from the model
  std::int32_t closedCurve = 0;          // t3gqcvc
  std::int32_t edgeFlag = -1;            // t3gqedg; -1: derived from the kernel
  std::array<Id, 2> boundingEdges{0, 0};
  ThreadData thread;       // t3grthv
  GivenGeometry geometry;  // gt3xeg
  GivenFeature feature;    // gt3xbm, gt3xbm2
  // The thread data gt3qthd gives.
  ThreadAnswer threadData;
  // Resolution, associations and reference elements.
  Substitution substitution;        // t3geskd, t3gesk1
  Id tolerancingOwner = 0;          // gt3xte
  Extent extent;                    // gt3xe1
  std::int32_t faceAnswer = 0;      // t3gxged
  std::map<Id, PairAnswer> pairs;   // t3gwedg, by the second element
  std::int32_t markAnswer = 1;      // t3gvons
  std::int32_t pointedSetWord = 0;  // gt3rps: its first output word
  Expansion expansion;              // gt3gefa
  // ---- Definition checks of the sibling module ----
  // Each map is read on the element it is keyed by (for relationCode, on either of the two):
  // t3gvptg's result for a target stack whose first item is the key, whatever the count;
  // t3gxstp's related element of the key owner (used while live); t3grta2's RelationCode of
  // the unordered pair, stored as (lower id, higher id). On a pattern owner, t3gxstp's list of
  // its related elements, in order.
  std::map<Id, std::int32_t> targetRating;
  std::map<Id, Id> relatedElement;
  std::vector<Id> relatedList;
  std::map<std::pair<Id, Id>, std::int32_t> relationCode;
  // ---- end of the definition checks ----
  // ---- Type-4 check of the sibling module ----
  // t3gxdi1's distance d of a plane L from a reference plane P, keyed (P, L) and read on P,
  // given instead of the one computed from the two planes.
  std::map<std::pair<Id, Id>, double> planeDistance;
  // ---- end of the type-4 check ----
  // ---- Topology answer of the sibling module ----
  // gt3xtp's code for the element (-1: derived from the kernel) and its alternative.
  std::int32_t topologyCode = -1;
  std::int32_t topologyAlternative = 0;
  // ---- end of the topology answer ----
  // ---- Curve supports, coordinates and reference texts of the sibling module ----
  // t3gqcrv's flag for the element (-1: from its host type); the coordinates t3gqcv1 gives it
  // when coordinatesGiven; on a datum-family satellite, the reference text gt3xir gives in place
  // of its label when referenceGiven (at most 80 characters). Erasing the element drops them.
  struct NoteAnswers {
    std::int32_t curveSupport = -1;
    bool coordinatesGiven = false;
    std::array<double, 3> coordinates{};
    bool referenceGiven = false;
    std::string referenceText;
    friend bool operator==(const NoteAnswers&, const NoteAnswers&) = default;
  };
  NoteAnswers notes;
  // ---- end of the curve supports, coordinates and reference texts ----
  friend bool operator==(const SiblingAnswers&, const SiblingAnswers&) = default;
};

// What the sibling module keeps on a tolerancing set and on its status element.
struct SetData {
  Id statusElement = 0;             // on the set: its status element, 0 = none yet
  Id statusOf = 0;                  // on a status element: the set it belongs to
  TextStyle textStyle;              // on the set
  std::vector<Id> referencePlanes;  // on the set, item 1 the reference plane
  Id attributeSet = 0;              // on the set: its attribute set (t3grst2), 0 = none yet
  friend bool operator==(const SetData&, const SetData&) = default;
};
// ---- end of the sibling module's set data ----

// What the sibling module keeps on an element: owner counters, version level, tolerancing set.
struct SiblingData {
  OwnerCounters counters;
  std::int32_t versionLevel = 1;
  std::int32_t owningSet = 0;  // the tolerancing set (sibling notion), 0 = none
  // Set data, components under keys that a fixture sets, keyed values (by key without trailing
  // blanks), the answers above and the text kept by t3gmad3.
  SetData setData;
  std::map<std::int32_t, std::vector<Id>> components;
  std::map<std::string, std::int32_t> keyedValues;
  SiblingAnswers answers;
  std::string keptText;
};

class Model;

// A value of an element that anyone reads, as the value it converts to, and only the Model writes.
template <class T>
class ModelWritten {
 public:
  ModelWritten() = default;
  ModelWritten(const ModelWritten&) = default;
  operator T() const { return value_; }  // NOLINT: implicit, so that it reads as the value

 private:
  friend class Model;
  ModelWritten& operator=(const ModelWritten&) = default;
  ModelWritten& operator=(T value) {
    value_ = value;
    return *this;
  }
  T value_{};
};

// The links of one class an element holds, or is the live target of, in link-id order (which
// is creation order: link ids grow).
struct ClassLinks {
  std::int32_t cls = 0;
  std::vector<LinkId> links;
};

// A holder whose PointedSet holds an element, and how many of its PointedSet links point there.
struct PointingHolder {
  Id holder = 0;
  std::int32_t links = 0;
};

// One element. Its parts beyond the common header are held apart and made on first use: the
// application header only for type 151, the sibling data only where the sibling writes some.
class Element {
 public:
  Id id = 0;
  ModelWritten<std::int32_t> type;     // as made
  ModelWritten<std::int32_t> subtype;  // as made, or Model::setSubtype
  bool passive = false;
  bool shown = true;

 private:
  friend class Model;
  bool erased_ = false;  // here, to share a cache line with the records record() reads next

 public:
  std::int32_t mainMark = 0;
  // Data records and marks, one number space; written through the Model.
  std::map<std::int32_t, DataRecord> records;
  // Geometry payload (points: 3 reals; frames: 9 reals; other records as their kind says),
  // written through Model::setGeometry.
  [[nodiscard]] const std::vector<double>& geometry() const { return geometry_; }

  [[nodiscard]] bool temporary() const { return temporary_; }
  // Set membership: the owning set (0 = none) and the next member after this one.
  [[nodiscard]] Id set() const { return set_; }
  [[nodiscard]] Id nextInSet() const { return nextInSet_; }
  // As a set: its first member and how many it has.
  [[nodiscard]] Id firstMember() const { return firstMember_; }
  [[nodiscard]] std::int32_t memberCount() const { return memberCount_; }
  // As a holder of links: its first link and how many it holds.
  [[nodiscard]] LinkId firstLink() const { return firstLink_; }
  [[nodiscard]] std::int32_t linkCount() const { return linkCount_; }
  // As an owner: its first application element.
  [[nodiscard]] Id firstApplication() const { return firstApp_; }

  // The application header; null unless the element is an application element.
  [[nodiscard]] const ApplicationHeader* application() const { return app_.get(); }
  [[nodiscard]] ApplicationHeader* application() { return app_.get(); }
  // The sibling data: defaults until some is written; the mutable form makes it.
  [[nodiscard]] const SiblingData& sibling() const;
  [[nodiscard]] SiblingData& sibling();

 private:
  std::vector<double> geometry_;
  bool temporary_ = false;
  Id set_ = 0, prevInSet_ = 0, nextInSet_ = 0;
  Id firstMember_ = 0, lastMember_ = 0;
  std::int32_t memberCount_ = 0;
  LinkId firstLink_ = 0, lastLink_ = 0;
  std::int32_t linkCount_ = 0;
  Id firstApp_ = 0, lastApp_ = 0;
  std::unique_ptr<ApplicationHeader> app_;
  std::unique_ptr<SiblingData> sibling_;
};

// Told of every element the model erases (the geometry kernel, which then forgets its shape).
class ErasureObserver {
 public:
  virtual void erased(Id element) = 0;

 protected:
  ~ErasureObserver() = default;
};

// A growing table indexed from 0 whose items keep their address: chunks of 256 items, so that
// an index is a shift and a mask.
template <class T>
class Table {
 public:
  explicit Table(std::size_t n) {
    while (size_ < n) emplace_back();
  }
  [[nodiscard]] std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return chunks_[i >> kShift][i & kMask]; }
  const T& operator[](std::size_t i) const { return chunks_[i >> kShift][i & kMask]; }
  T& emplace_back() {
    if ((size_ & kMask) == 0) chunks_.push_back(std::make_unique<T[]>(kChunk));
    return (*this)[size_++];
  }
  void push_back(T v) { emplace_back() = std::move(v); }

 private:
  static constexpr std::size_t kShift = 8;
  static constexpr std::size_t kChunk = std::size_t{1} << kShift;
  static constexpr std::size_t kMask = kChunk - 1;
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::size_t size_ = 0;
};

// A read-only view of a list the model keeps, each entry read through `Read`: it copies nothing
// and reads the list in place, so it is valid only while that list is unchanged (the link
// accessors of Model say which changes those are). vector() copies it, for a caller that
// changes links while it walks them.
template <class Entry, class Read>
class ListView {
 public:
  using value_type = std::remove_cvref_t<std::invoke_result_t<const Read&, const Entry&>>;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ListView::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = value_type;
    iterator() = default;
    iterator(const Entry* at, Read read) : at_(at), read_(read) {}
    value_type operator*() const { return read_(*at_); }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      ++at_;
      return was;
    }
    friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

   private:
    const Entry* at_ = nullptr;
    [[no_unique_address]] Read read_{};
  };
  using const_iterator = iterator;

  ListView() = default;
  ListView(std::span<const Entry> entries, Read read) : entries_(entries), read_(read) {}
  [[nodiscard]] iterator begin() const { return {entries_.data(), read_}; }
  [[nodiscard]] iterator end() const { return {entries_.data() + entries_.size(), read_}; }
  [[nodiscard]] std::size_t size() const { return entries_.size(); }
  [[nodiscard]] bool empty() const { return entries_.empty(); }
  value_type operator[](std::size_t i) const { return read_(entries_[i]); }
  [[nodiscard]] value_type front() const { return read_(entries_.front()); }
  [[nodiscard]] value_type back() const { return read_(entries_.back()); }
  [[nodiscard]] std::vector<value_type> vector() const {
    std::vector<value_type> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(read_(e));
    return out;
  }
  friend bool operator==(const ListView& a, const std::vector<value_type>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::span<const Entry> entries_;
  [[no_unique_address]] Read read_{};
};

// What the link views read from their entries: the link itself, its target (0 once erased,
// read when the view is read), a PointedSet's holder.
struct LinkOfEntry {
  LinkId operator()(LinkId l) const { return l; }
};
struct TargetOfLink {
  const Table<Link>* links = nullptr;
  Id operator()(LinkId l) const { return (*links)[static_cast<std::size_t>(l)].target; }
};
struct HolderOfEntry {
  Id operator()(const PointingHolder& p) const { return p.holder; }
};
using LinkView = ListView<LinkId, LinkOfEntry>;
using TargetView = ListView<LinkId, TargetOfLink>;
using HolderView = ListView<PointingHolder, HolderOfEntry>;

// ---- Axis system, annotation texts, skins and datum labels ----
// The host's axis system: whether the model has a local axis system active (a fixture sets it)
// and whether the host is switched to the model axes (gicaxm 0 sets it, gicaxm 1 clears it).
struct AxisState {
  bool localActive = false;
  bool onModelAxes = false;
  friend bool operator==(const AxisState&, const AxisState&) = default;
};

// One face of a skin, with its sense: 1 as the face lies, -1 reversed.
struct SkinFace {
  Id face = 0;
  std::int32_t sense = 1;
  friend bool operator==(const SkinFace&, const SkinFace&) = default;
};
// ---- end of the axis system, annotation texts, skins and datum labels ----

class Model {
 public:
  explicit Model(std::int32_t handle) : handle_(handle) {}
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  [[nodiscard]] std::int32_t handle() const { return handle_; }

  // Workspaces, assembly, picks and named objects (assembly_state.hpp). openWorkspace gives the
  // new workspace's handle; placeInWorkspace and registerScan give false for an element that is
  // not live, a handle that names no workspace, a bad kind or an element placed or registered
  // already (registerScan also for element 1, whose number is the current workspace's handle).
  [[nodiscard]] const AssemblyState& assembly() const { return assembly_; }
  AssemblyState& assemblyData() { return assembly_; }
  // Projected zones, proximity answers, threaded features and the local axis element
  // (zone_state.hpp), as fixtures set them.
  [[nodiscard]] const ZoneState& zones() const { return zones_; }
  ZoneState& zoneData() { return zones_; }
  std::int32_t openWorkspace();
  bool placeInWorkspace(Id e, std::int32_t workspace);
  bool registerScan(Id e, std::int32_t kind);

  // Elements. find() gives null for 0, an unknown or an erased element.
  Id create(std::int32_t type, std::int32_t subtype, Id set = 0, bool temporary = false);
  // The live elements of a host type in creation order, within a scope: the first after
  // `after` (0 = from the start), 0 past the last. O(log n) whatever else the model holds.
  enum class Scope : std::uint8_t {
    kAll,               // the whole model
    kNoSet,             // the elements in no set
    kCurrentWorkspace,  // the elements not placed in another workspace
    kTolerancingSets,   // the elements that are no set's status element nor registered for a
                        // workspace scan (gt3spr walks its sets)
  };
  static constexpr std::size_t kScopes = 4;  // how many Scope values there are
  static_assert(static_cast<std::size_t>(Scope::kTolerancingSets) + 1 == kScopes);
  [[nodiscard]] Id nextOfType(std::int32_t type, Id after, Scope scope = Scope::kAll) const;
  // Inline, as the reads' hottest look-up: one compare (0 and negative ids wrap past the end)
  // and the element's flag.
  Element* find(Id id) {
    const auto at = static_cast<std::size_t>(id);
    if (at - 1 >= elements_.size() - 1) return nullptr;
    Element& e = elements_[at];
    return e.erased_ ? nullptr : &e;
  }
  const Element* find(Id id) const { return const_cast<Model*>(this)->find(id); }
  [[nodiscard]] Id lastId() const { return static_cast<Id>(elements_.size()) - 1; }
  // Erases an element: its links go, links to it keep target 0, its application elements and
  // its records go with it, it leaves its set, and the erasure observer is told.
  bool erase(Id id);
  [[nodiscard]] std::int32_t temporaryCount() const { return temporaries_; }
  // Marks an existing element temporary (or clears it), keeping the count of temporaries right.
  bool setTemporary(Id id, bool temporary);
  // The whole-model clean-up: erases every temporary element; gives how many went.
  std::int32_t eraseTemporaries();
  // The one observer told of erasures (null for none); it must outlive the model or be removed.
  void observeErasure(ErasureObserver* observer) { observer_ = observer; }
  [[nodiscard]] const ErasureObserver* erasureObserver() const { return observer_; }

  // Sets.
  void addToSet(Id set, Id member);
  void removeFromSet(Id member);

  // Data records and marks.
  void writeRecord(Id e, std::int32_t n, DataRecord r);
  const DataRecord* record(Id e, std::int32_t n) const {
    const Element* el = find(e);
    if (!el) return nullptr;
    const auto it = el->records.find(n);
    return it == el->records.end() ? nullptr : &it->second;
  }
  bool removeRecord(Id e, std::int32_t n);
  // Setting mark n defines record n when it is not defined and keeps an existing one as it is.
  void setMark(Id e, std::int32_t n);
  [[nodiscard]] bool hasMark(Id e, std::int32_t n) const { return record(e, n) != nullptr; }

  // Links. A link needs a live holder and a live target: link() gives 0 otherwise, and
  // retarget() refuses a target that is not live.
  LinkId link(Id holder, std::int32_t cls, Id target);
  [[nodiscard]] const Link* findLink(LinkId l) const;
  // The holder's link after `prev` (its first for 0); 0 at the end.
  [[nodiscard]] LinkId nextLink(Id holder, LinkId prev) const;
  bool removeLink(LinkId l);
  bool retarget(LinkId l, Id target);
  bool setLinkClass(LinkId l, std::int32_t cls);
  // The link's 8-character state word and the value given with it.
  bool setLinkState(LinkId l, std::string_view state, std::int32_t value);

  // The views below read the element's link index in place: each look-up is O(log k) in the
  // classes the element has, whatever else it or the model holds. A view of an element's links
  // stays valid until a link that it shows, or would show, is made, removed, re-pointed or
  // re-classed, or the element is erased; other changes leave it valid. A caller that changes
  // such links while it walks a view walks a copy (vector()).
  //
  // Up to `n` links of class `cls` held by `holder`, passing over the first `start` of them,
  // in creation order.
  [[nodiscard]] LinkView linksOfClass(Id holder, std::int32_t cls, std::int32_t start,
                                      std::int32_t n) const;
  // Every link of class `cls` held by `holder`, in creation order.
  [[nodiscard]] LinkView linksOfClass(Id holder, std::int32_t cls) const;
  // The links of class `cls` whose target is `target`, in creation order; and, as a new list,
  // those of any class.
  [[nodiscard]] LinkView linksTo(Id target, std::int32_t cls) const;
  [[nodiscard]] std::vector<LinkId> linksTo(Id target) const;
  // Entries the views above and below have handed out so far (for tests that check what a
  // query visits).
  [[nodiscard]] std::uint64_t indexSteps() const { return indexSteps_; }

  // The PointedSet of an element: the targets of its class-0 links in creation order, 0 for an
  // erased one (each target is read as the view is read). setPointedSet replaces those links;
  // false, changing nothing, when the element or any item is not live.
  [[nodiscard]] TargetView pointedSet(Id e) const;
  bool setPointedSet(Id e, const std::vector<Id>& pointed);
  // The elements whose PointedSet holds `e`, each once, in increasing id.
  [[nodiscard]] HolderView pointingAt(Id e) const;

  // The classification the sibling gives an element in place of the one it derives (for what
  // the model cannot show). Erasing the element drops it.
  bool setClassification(Id e, const Classification& c);
  bool clearClassification(Id e);
  [[nodiscard]] const Classification* classificationOverride(Id e) const;

  // An element's geometry payload (Element::geometry) and subtype, in place of what it has; false,
  // changing nothing, when it is not live. The subtype a set or an index took when the element
  // joined it stays there.
  bool setGeometry(Id e, std::vector<double> geometry);
  bool setSubtype(Id e, std::int32_t subtype);

  // A count of the model's changes that can change a classification, of an element or a pair:
  // erasures, PointedSet links made, removed, retargeted or changing class from or to theirs,
  // PointedSets, overrides, subtypes and geometry set, and the geometry kernel's shapes of the
  // model's elements (the kernel tells of each through noteShapeChange). It only grows; t1 is not
  // counted, so that a reader keeps the t1 it read beside it.
  [[nodiscard]] std::uint64_t revision() const { return revision_; }
  void noteShapeChange() { ++revision_; }
  // The sibling's classification memo, held for it.
  ClassificationMemo& classificationMemo() { return classificationMemo_; }

  // ---- Refined classification, feature of size, component checks, datum references and
  // orderings of the sibling module ----
  // Answers a fixture sets for what the model cannot show. Each setter gives false, changing
  // nothing, when an element it names is not live; erasing an element drops what is set on it
  // and every ordering that names it.
  bool setRefinement(Id e, const Refinement& r);
  [[nodiscard]] const Refinement* refinementOverride(Id e) const;
  // The feature-of-size answer of `e` (gt3qfs); null when none is set.
  bool setFeatureOfSize(Id e, std::int32_t answer);
  [[nodiscard]] const std::int32_t* featureOfSizeOverride(Id e) const;
  // The code the component check (gt3vcf1) gives for `component`; 0 (the default) clears it.
  bool setComponentCheck(Id component, std::int32_t code);
  [[nodiscard]] std::int32_t componentCheck(Id component) const;
  // The datum references of `holder`: 0 to 3 live elements, in order; more is refused.
  // datumReferences gives the ones still live.
  bool setDatumReferences(Id holder, std::vector<Id> references);
  [[nodiscard]] std::vector<Id> datumReferences(Id holder) const;
  // The ordering pair of (a, b), in this order (t3grtas); null when none is set.
  bool setOrdering(Id a, Id b, std::array<std::int32_t, 2> pair);
  [[nodiscard]] const std::array<std::int32_t, 2>* ordering(Id a, Id b) const;
  // Every ordering pair set from `a`, by the second element.
  [[nodiscard]] std::map<Id, std::array<std::int32_t, 2>> orderingsFrom(Id a) const;
  // ---- end of the refined classification and relations ----

  // Model-wide settings.
  std::array<double, 5> tolerances{0.001, 0.01, 0.001, 0.0001, 0.01};  // girtol t1..t5
  double unit = 1.0;                                                   // 25.4 = inch
  std::map<std::int32_t, std::string> enumerations;                    // value -> 4-character name
  // ---- Resolution, associations and reference elements of the sibling module ----
  // The tolerancing visualisation settings a, b, c, d (t3grnsr).
  std::array<std::int32_t, 4> visualisation{0, 0, 0, 0};
  // ---- end of the resolution, associations and reference elements ----

  // Application elements (satellites and other type-151 blocks) of an owner.
  Id createApplication(Id owner, std::string_view name, std::int32_t number, std::int32_t kind);
  // The owner's application element after `prev` (its first for 0); 0 at the end.
  [[nodiscard]] Id nextApplication(Id owner, Id prev) const;

  // ---- LinkArrays, change flags and leader offsets of the host and the sibling module ----
  // The owner's LinkArray: the members attached under it (the "NOERASE " aggregation), in the
  // order attached, each once. An erased member leaves every array it is in; an erased owner's
  // array goes (its members stay). Each setter gives false, changing nothing, when an element it
  // names is not live or an index lies outside 1..size.
  // attach appends `member` (attaching it twice keeps the one entry).
  bool attach(Id owner, Id member);
  // The entries in order.
  [[nodiscard]] std::vector<Id> attachedMembers(Id owner) const;
  [[nodiscard]] std::int32_t linkArraySize(Id owner) const;
  [[nodiscard]] bool isAttached(Id owner, Id member) const;  // O(log n)
  // Entry `index` (from 1); 0 outside 1..size.
  [[nodiscard]] Id linkArrayEntry(Id owner, std::int32_t index) const;
  // Entry `index` takes `member`; a member already in the array at another place keeps that
  // place and entry `index` goes, so that the array still holds each member once.
  bool replaceEntry(Id owner, std::int32_t index, Id member);
  // Entry `index` goes; the later ones move up.
  bool removeEntry(Id owner, std::int32_t index);
  // The flags given for an element through numflg, in the order given (empty when none).
  bool addChangeFlag(Id e, std::int32_t flag);
  [[nodiscard]] std::vector<std::int32_t> changeFlags(Id e) const;
  // The sibling's leader offset: whether one is recorded for an element (t3gqvel; 0 unless a
  // fixture sets it) and the model's offset value (t3grdfe).
  bool setLeaderOffsetFlag(Id e, std::int32_t flag);
  [[nodiscard]] std::int32_t leaderOffsetFlag(Id e) const;
  // The flag that every application block made on `owner` from now on carries (0: none): a
  // satellite that a routine makes has no identifier a fixture could flag beforehand.
  bool setLeaderOffsetFlagOfNewBlocks(Id owner, std::int32_t flag);
  double leaderOffset = 0.0;
  // ---- end of the LinkArrays, change flags and leader offsets ----

  // The sibling's integer state of a link: 0 followed, 1 to be marked followed, 2 target to be
  // refreshed. The host tracks no change of its own, so a fixture sets it; marking the link
  // "UPDATE  " puts it back to 0. 0 for a link never set.
  [[nodiscard]] std::int32_t linkStateWord(LinkId l) const;
  void setLinkStateWord(LinkId l, std::int32_t word);

  // ---- Tolerancing sets of the sibling module ----
  // The status element of tolerancing set `set` (a live element): the one it has while that
  // lives, or 0; statusElementOrNew makes one first when there is none (a host set, type 1000,
  // outside every set), 0 for a set that is not live.
  [[nodiscard]] Id statusElement(Id set) const;
  Id statusElementOrNew(Id set);
  // Sets element `e`'s owning tolerancing set; false for a dead element or a set that is not live.
  bool setOwningSet(Id e, Id set);
  // The live reference planes of a set, in order; setReferencePlanes refuses a dead item.
  [[nodiscard]] std::vector<Id> referencePlanes(Id set) const;
  bool setReferencePlanes(Id set, const std::vector<Id>& planes);
  // The components a fixture gave `e` under `key`, in order (an item may since have been
  // erased); null for none.
  [[nodiscard]] const std::vector<Id>* components(Id e, std::int32_t key) const;
  bool setComponents(Id e, std::int32_t key, const std::vector<Id>& items);
  // ---- end of the tolerancing sets ----
  // Drafting groups: an owner and its members in the order they joined; the owner comes first
  // and leads. An element is in at most one group, and a group has at least one member besides
  // its owner. Erasing an element takes it out as leaveDraftingGroup does.
  // joinDraftingGroup appends `member` to the group of `head`, making a group led by `head` when
  // it is in none; false, changing nothing, when either is not live, `member` = `head`, `member`
  // is in a group already or `head` is a member of another one.
  bool joinDraftingGroup(Id head, Id member);
  // Takes `member` out of its group, the others keeping their order; an owner leaving, or the
  // last member, dissolves the group, every element in it free. False when it is in none.
  bool leaveDraftingGroup(Id member);
  // The owner of the element's group (0 when it is in none), the group's size with its owner,
  // and the member after `member` (0 after the last).
  [[nodiscard]] Id draftingLeader(Id member) const;
  [[nodiscard]] std::int32_t draftingGroupSize(Id member) const;
  [[nodiscard]] Id nextInDraftingGroup(Id member) const;

  // The host's relation code of two geometric elements (asrcbeg), for the relations this host
  // does not derive: set per unordered pair, 0 for a pair never set; erasing either drops it.
  void setGeometryRelation(Id a, Id b, std::int32_t relation);
  [[nodiscard]] std::int32_t geometryRelation(Id a, Id b) const;

  // ---- Nominal sizes, the drafting standard, view frames and the walk of a set's elements ----
  // The nominal sizes and sign word (-1 a hole, 1 a shaft, 0 none) the sibling gives an element
  // in place of the ones it derives; false when the element is not live. Erasing it drops them.
  struct NominalSize {
    double size1 = 0.0, size2 = 0.0;
    std::int32_t sign = 0;
    friend bool operator==(const NominalSize&, const NominalSize&) = default;
  };
  bool setNominalSize(Id e, double size1, double size2, std::int32_t sign);
  [[nodiscard]] const NominalSize* nominalSizeOverride(Id e) const;
  // The model's current drafting standard ("ISO" until another is set), without trailing blanks:
  // setDraftingStandard selects it as gylin2 does (drafting_state.hpp), making it when unknown.
  void setDraftingStandard(std::string_view name) { drafting_.select(name); }
  [[nodiscard]] const std::string& draftingStandard() const { return drafting_.currentName(); }
  // Its standards, their parameters and their tables.
  [[nodiscard]] const DraftingState& drafting() const { return drafting_; }
  DraftingState& drafting() { return drafting_; }
  // Its drafting views, annotation placements and leaders (drafting_objects.hpp).
  [[nodiscard]] const DraftingObjects& draftingObjects() const { return draftingObjects_; }
  DraftingObjects& draftingObjects() { return draftingObjects_; }
  // The ViewAxisFrame of the view that carries an element, in place of the plain one; false when
  // the element is not live. Erasing it drops the frame.
  bool setViewFrame(Id element, const std::array<double, 9>& frame);
  [[nodiscard]] const std::array<double, 9>* viewFrameOverride(Id element) const;
  // The TolerancingElements whose owning set is `set` (given by setOwningSet), by AssociationKind
  // as the element had when it was put in the set (0 = every kind): the first with an id above
  // `after`, 0 past the last. O(log n).
  [[nodiscard]] Id nextOfSet(Id set, std::int32_t kind, Id after) const;
  // ---- end of the sizes, standard, view frames and set walk ----

  // ---- Faces, identifiers, tags and display settings of the host ----
  // What the host keeps on an element beyond its header, as its services read and write it and
  // a fixture sets it. Each setter gives false, changing nothing, when an element it names is not
  // live; erasing an element drops what is set on it (and its placements, and the relative
  // identifiers it is the base or the element of).
  //
  // Faces: the path code and face kind (girpth, girfst; default 0 and 1, an ordinary solid
  // face), the kind a temporary face decodes to (lecpts; default 0), the host's low-level type and
  // subtype (giucnz then lectyp; default the element's own), and the permanent counterpart of a
  // temporary face (soptpp; 0 = none, refused).
  bool setPath(Id face, std::int32_t pathCode, std::int32_t faceKind);
  [[nodiscard]] std::int32_t pathCode(Id face) const;
  [[nodiscard]] std::int32_t faceKind(Id face) const;
  bool setDecodedKind(Id e, std::int32_t kind);
  [[nodiscard]] std::int32_t decodedKind(Id e) const;
  bool setLowLevelType(Id e, std::int32_t type, std::int32_t subtype);
  [[nodiscard]] std::array<std::int32_t, 2> lowLevelType(Id e) const;
  bool setCounterpart(Id temporaryFace, Id permanent);   // 0 clears
  [[nodiscard]] Id counterpart(Id temporaryFace) const;  // 0 when none or no longer live
  // The state word (girspa, gbmvpa) and the display state (girhlt, giihlt; 1 = highlighted).
  [[nodiscard]] std::int32_t stateWord(Id e) const;
  bool setStateWord(Id e, std::int32_t word);
  [[nodiscard]] std::int32_t highlight(Id e) const;
  bool setHighlight(Id e, std::int32_t state);
  // Identifiers: at most kMaxIdentifier characters, unique among live elements; "" clears.
  // setIdentifier gives false when the text is longer or another live element holds it.
  static constexpr std::size_t kMaxIdentifier = 80;
  bool setIdentifier(Id e, std::string_view identifier);
  [[nodiscard]] std::string identifier(Id e) const;                        // "" none
  [[nodiscard]] Id holderOfIdentifier(std::string_view identifier) const;  // 0 none
  // The identifier of `element` relative to `base` ("" none; at most kMaxIdentifier).
  bool setRelativeIdentifier(Id base, Id element, std::string_view identifier);
  [[nodiscard]] std::string relativeIdentifier(Id base, Id element) const;
  // Every relative identifier set under `base`, by element.
  [[nodiscard]] std::map<Id, std::string> relativeIdentifiersFrom(Id base) const;
  // Tags of 16 characters written on a set (gmawmp), in order, each once.
  bool addTag(Id set, std::string_view tag);
  [[nodiscard]] std::vector<std::string> tags(Id set) const;
  // The placements gmamel made: (component, relative) in order, both live.
  bool addPlacement(Id component, Id relative);
  [[nodiscard]] std::vector<std::pair<Id, Id>> placements() const;
  // Display settings: the seven line-style words, the thickness and the text attribute, and
  // named graphic properties (name without trailing blanks) of two values; all 0 by default.
  [[nodiscard]] std::array<std::int32_t, 7> lineStyle(Id e) const;
  bool setLineStyle(Id e, std::array<std::int32_t, 7> words);
  [[nodiscard]] std::int32_t thickness(Id e) const;
  bool setThickness(Id e, std::int32_t thickness);
  [[nodiscard]] std::int32_t textAttribute(Id e) const;
  bool setTextAttribute(Id e, std::int32_t attribute);
  [[nodiscard]] std::array<std::int32_t, 2> graphic(Id e, std::string_view name) const;
  bool setGraphic(Id e, std::string_view name, std::array<std::int32_t, 2> values);
  [[nodiscard]] std::map<std::string, std::array<std::int32_t, 2>> graphics(Id e) const;
  // Face edges (gsfaed): the ones a fixture set (those still live), or null for none set, in
  // which case the geometry kernel's edges of the face count. A face that is not expandable
  // cannot be expanded at all. The two words of an edge (girmnp; 0 or live elements).
  bool setEdges(Id face, std::vector<Id> edges);
  [[nodiscard]] std::optional<std::vector<Id>> edgesOverride(Id face) const;
  bool setExpandable(Id e, bool expandable);
  [[nodiscard]] bool expandable(Id e) const;
  bool setEdgeWords(Id edge, Id p, Id q);
  [[nodiscard]] std::array<Id, 2> edgeWords(Id edge) const;

  // The host's members of a set by host type and subtype (kAnySubtype: every subtype), as the
  // element was when it joined the set, in the order they joined: the first after `after` (0 =
  // from the start; a member of the set), 0 past the last. O(log n) whatever else the set holds.
  static constexpr std::int32_t kAnySubtype = std::numeric_limits<std::int32_t>::min();
  [[nodiscard]] Id nextMember(Id set, std::int32_t type, std::int32_t subtype, Id after) const;
  // ---- end of the faces, identifiers, tags and display settings of the host ----

  // ---- Solid update state of the host ----
  // Whether a solid (host type 35) must be updated before its faces are used (gbutst); false
  // until set. setMustUpdate gives false, changing nothing, for an element that is not a live
  // solid; erasing the solid drops the flag.
  bool setMustUpdate(Id solid, bool mustUpdate);
  [[nodiscard]] bool mustUpdate(Id solid) const;
  // ---- end of the solid update state ----

  // ---- Composite curves of the host ----
  // The components of a composite curve (host type 24) in order, each a line, a type-3 curve or
  // a circle (type 2, 3 or 20 to 23). setCurveComponents gives false, changing nothing, when the
  // curve is not a live type-24 element or a component is not a live curve; erasing the curve
  // drops its list, erasing a component leaves its place in the lists that hold it (the services
  // refuse a composite curve with a component gone). curveComponents reads the list in place
  // (empty when none is set): valid until it is set again or the curve is erased.
  bool setCurveComponents(Id curve, std::vector<Id> components);
  [[nodiscard]] std::span<const Id> curveComponents(Id curve) const;
  // ---- end of the composite curves ----

  // ---- Topology, operand groups and related elements of the host ----
  // What the host's topology services give where the geometry kernel does not show it, as a
  // fixture sets it. Each setter gives false, changing nothing, when an element it names is not
  // live; the getters leave out the items erased since. A setting on an element is kept until it
  // is set again (an erased element is refused by the services before they read it).
  //
  // Topology items (girtof, and gircpr's components of a kind): (element, kind) pairs, kind 0 a
  // vertex, 1 an edge, 2 a face (3 and above only as set), in place of the kernel's.
  struct TopologyItem {
    Id element = 0;
    std::int32_t kind = 0;
    friend bool operator==(const TopologyItem&, const TopologyItem&) = default;
  };
  bool setTopologyItems(Id e, std::vector<TopologyItem> items);
  [[nodiscard]] std::optional<std::vector<TopologyItem>> topologyItemsOverride(Id e) const;
  // The elements related to an element (girrski), in order; none unless set.
  bool setRelatedElements(Id e, std::vector<Id> related);
  [[nodiscard]] std::vector<Id> relatedElements(Id e) const;
  // The edge element of an element (gisedg) and its word, in place of the kernel's; null when
  // none is set or the edge is no longer live.
  struct EdgeElement {
    Id edge = 0;
    std::int32_t word = 0;
  };
  bool setEdgeElement(Id e, Id edge, std::int32_t word);
  [[nodiscard]] std::optional<EdgeElement> edgeElementOverride(Id e) const;
  // The elements linked to an element (gislnk), in order, in place of the kernel's.
  bool setLinkedElements(Id e, std::vector<Id> linked);
  [[nodiscard]] std::optional<std::vector<Id>> linkedElementsOverride(Id e) const;
  // Operand groups (soopgr, soclgr): one open group at most per element, numbered from 1 in the
  // order opened. openOperandGroup gives 0, opening none, when the element is not live or its
  // group is open already; closeOperandGroup gives false for a group that is not open.
  std::int32_t openOperandGroup(Id e);
  bool closeOperandGroup(std::int32_t group);
  [[nodiscard]] std::int32_t openOperandGroups() const {
    return static_cast<std::int32_t>(openGroups_.size());
  }
  [[nodiscard]] std::int32_t operandGroupsOpened() const { return groupsOpened_; }
  [[nodiscard]] bool operandGroupOpen(std::int32_t group) const {
    return openGroups_.count(group) != 0;
  }
  // The work stacks girrski keeps for detes to release, by handle.
  void keepRelatedList(std::int32_t stack) { relatedLists_.insert(stack); }
  bool dropRelatedList(std::int32_t stack) { return relatedLists_.erase(stack) != 0; }
  [[nodiscard]] bool holdsRelatedList(std::int32_t stack) const {
    return relatedLists_.count(stack) != 0;
  }
  // ---- end of the topology, operand groups and related elements ----

  // ---- Axis system, annotation texts, skins and datum labels ----
  // What the host and the sibling keep for the datum labels, as their services read and write
  // it and a fixture sets it. Each setter gives false, changing nothing, when an element it
  // names is not live; erasing an element drops what is set on it (a base surface or a skin
  // face that is erased is left out when read).
  AxisState axes;
  // The label text of a live annotation (host type 37 or 98): its cell (1, 0, 2, 1)
  // (annotation_cells.hpp), at most kMaxAnnotationText characters, "" for none.
  static constexpr std::size_t kMaxAnnotationText = 132;
  bool setAnnotationText(Id annotation, std::string_view text);
  [[nodiscard]] std::string annotationText(Id annotation) const;
  // The base surface of a face (girbas): 0 when none is set or it is no longer live.
  bool setBaseSurface(Id face, Id base);
  [[nodiscard]] Id baseSurface(Id face) const;
  // The faces of a skin (gsfisk) in order, with their senses; the live ones.
  bool setSkinFaces(Id skin, std::vector<SkinFace> faces);
  [[nodiscard]] std::vector<SkinFace> skinFaces(Id skin) const;
  // The skin that carries a face (t3grskf): the first made of those whose faces hold it, 0 when
  // none does. O(log n).
  [[nodiscard]] Id skinOf(Id face) const;
  // The two relation words of an unordered pair (t3grta1), in place of the derived ones; null
  // when none is set.
  bool setRelationWords(Id a, Id b, std::array<std::int32_t, 2> words);
  [[nodiscard]] const std::array<std::int32_t, 2>* relationWords(Id a, Id b) const;
  // Every pair of relation words set with `a` as the lower id, by the other element.
  [[nodiscard]] std::map<Id, std::array<std::int32_t, 2>> relationWordsFrom(Id a) const;
  // The current tolerancing set (gt3qcp): 0 when none is set or it is no longer live; 0 clears.
  bool setCurrentSet(Id set);
  [[nodiscard]] Id currentSet() const;
  // References (host type 12): a reference names an element of the model (subtype
  // kNamingReference), or keeps a record of its own in its geometry, its subtype the host type of
  // what it keeps: 1 a point (3 doubles), 2 a line record (8), 4 a plane frame (9), 20 a circle
  // record (15). setReferenceTarget names `target` (live) from a live reference, 0 naming none;
  // referenceTarget gives the element named while it lives, 0 for a reference that keeps a record
  // or names an erased element, and for an element that is no reference.
  static constexpr std::int32_t kNamingReference = 0;
  bool setReferenceTarget(Id reference, Id target);
  [[nodiscard]] Id referenceTarget(Id reference) const;
  // The datum owners handed to the sibling for relabelling (gt3mss), in the order handed.
  std::vector<Id> relabelRequests;
  // ---- end of the axis system, annotation texts, skins and datum labels ----

  // ---- Paths, made solids and carried base surfaces of the host ----
  // What the path services read and write (gcwvsf, gislim, itmxpth, gieras), as they write it and
  // a fixture sets it. Each setter gives false, changing nothing, when an element it names is not
  // live; erasing an element drops what is set on it.
  //
  // The limits of a made solid (gislim): the face copies it was made with, in order, each once;
  // limits gives the live ones, hasLimits whether any were set (as on a made solid).
  bool setLimits(Id solid, std::vector<Id> faces);
  [[nodiscard]] std::vector<Id> limits(Id solid) const;
  [[nodiscard]] bool hasLimits(Id solid) const { return limits_.count(solid) != 0; }
  // The limit of a made solid after `previous` (0: the first), or the face of a skin after it
  // (setSkinFaces), passing over the erased ones and each face given again: 0 past the last, null
  // for a previous that is none of them. O(log n) a step.
  [[nodiscard]] std::optional<Id> nextLimit(Id solid, Id previous) const;
  [[nodiscard]] std::optional<Id> nextSkinFace(Id skin, Id previous) const;
  // The element the path of a face designates (itmxpth), kept on the face: 0 when none is set or
  // it is no longer live; 0 clears.
  bool setPathDesignation(Id face, Id designated);
  [[nodiscard]] Id pathDesignation(Id face) const;
  // Whether a live face carries `base` as its base surface (setBaseSurface); O(log n).
  [[nodiscard]] bool carried(Id base) const;
  // ---- end of the paths, made solids and carried base surfaces ----

 private:
  Link* liveLink(LinkId l);
  // A live link `l` joins, or leaves, the incoming index of its target (none for target 0).
  void indexTarget(const Link& k, LinkId l);
  void unindexTarget(const Link& k, LinkId l);
  void dropRelations(Id e);
  void unlinkApplication(Element& app);

  std::int32_t handle_;
  // Index = id (handle); 0 unused. Items keep their address as the model grows.
  Table<Element> elements_{1};
  Table<Link> links_{1};
  // The link index of each element, by id as elements_ (apart from them, which it would make
  // larger for every other look-up): by class, the links it holds and the live links pointing
  // at it (by increasing class), and the holders whose PointedSet holds it (by increasing id).
  struct LinkIndex {
    std::vector<ClassLinks> held, incoming;
    std::vector<PointingHolder> pointedBy;
  };
  Table<LinkIndex> linkIndex_{1};
  LinkIndex& indexOf(Id e) { return linkIndex_[static_cast<std::size_t>(e)]; }
  const LinkIndex& indexOf(Id e) const { return linkIndex_[static_cast<std::size_t>(e)]; }
  // The live elements of each host type in id order, one index per Scope: a type's elements
  // apart from the others', so that making or erasing one costs the same however many elements of
  // other types the model holds.
  using TypeIndex = std::map<std::int32_t, std::set<Id>>;
  std::array<TypeIndex, kScopes> byType_;
  // A live element leaves, or joins, the type index of one scope.
  void leaveScope(Scope scope, Id e) {
    byType_[static_cast<std::size_t>(scope)][find(e)->type].erase(e);
  }
  void joinScope(Scope scope, Id e) {
    byType_[static_cast<std::size_t>(scope)][find(e)->type].insert(e);
  }
  mutable std::uint64_t indexSteps_ = 0;
  std::int32_t temporaries_ = 0;
  ErasureObserver* observer_ = nullptr;
  std::map<Id, Classification> classifications_;
  std::uint64_t revision_ = 1;  // above the revision of a memo that has kept nothing
  ClassificationMemo classificationMemo_;
  std::map<LinkId, std::int32_t> linkStateWords_;

  struct DraftingGroup {
    Id first = 0, last = 0;
    std::int32_t size = 0;
  };
  struct GroupPlace {
    std::int32_t group = 0;
    Id prev = 0, next = 0;
  };
  std::map<std::int32_t, DraftingGroup> groups_;
  std::map<Id, GroupPlace> groupPlaces_;
  std::int32_t nextGroup_ = 1;
  std::map<std::pair<Id, Id>, std::int32_t> relations_;  // (lower id, higher id) -> code
  std::multimap<Id, Id> relationPartners_;               // each end -> the other, to drop on erase

  // ---- Refined classification and relations of the sibling module ----
  void dropRefinements(Id e);
  std::map<Id, Refinement> refinements_;
  std::map<Id, std::int32_t> featureOfSize_;
  std::map<Id, std::int32_t> componentChecks_;
  std::map<Id, std::vector<Id>> datumReferences_;
  std::map<std::pair<Id, Id>, std::array<std::int32_t, 2>> orderings_;  // (a, b) -> pair
  std::set<std::pair<Id, Id>> orderedBy_;                               // (b, a) of each
  // ---- end of the refined classification and relations ----
  // Sizes, standard, view frames and set walk.
  void dropSizingState(Id e);
  void leaveSetIndex(Id e);
  std::map<Id, NominalSize> nominalSizes_;
  std::map<Id, std::array<double, 9>> viewFrames_;
  DraftingState drafting_;
  DraftingObjects draftingObjects_;
  std::set<std::tuple<Id, std::int32_t, Id>> setIndex_;  // (set, kind or 0, element)
  std::map<Id, std::pair<Id, std::int32_t>> setPlaces_;  // element -> (set, kind) it is indexed by
  // end of the sizes, standard, view frames and set walk.
  // ---- Faces, identifiers, tags and display settings of the host ----
  struct HostSettings {
    std::int32_t pathCode = 0, faceKind = 1, decodedKind = 0;
    bool lowLevelSet = false;
    std::array<std::int32_t, 2> lowLevel{};
    Id counterpart = 0;
    std::int32_t stateWord = 0, highlight = 0;
    std::string identifier;
    std::array<std::int32_t, 7> lineStyle{};
    std::int32_t thickness = 0, textAttribute = 0;
    std::map<std::string, std::array<std::int32_t, 2>> graphics;
    bool edgesSet = false;
    std::vector<Id> edges;
    bool expandable = true;
    std::array<Id, 2> edgeWords{};
    std::vector<std::string> tags;
  };
  const HostSettings* settingsOf(Id e) const;
  HostSettings* settingsFor(Id e);  // null when e is not live
  void dropHostSettings(Id e);
  void indexMember(Id set, const Element& member);
  void unindexMember(Id set, Id member);
  std::map<Id, HostSettings> settings_;
  std::map<std::string, Id, std::less<>> identifierHolders_;
  std::map<std::pair<Id, Id>, std::string> relativeIdentifiers_;  // (base, element)
  std::set<std::pair<Id, Id>> relativeOf_;                        // (element, base) of each
  std::map<std::uint64_t, std::pair<Id, Id>> placements_;         // by order made
  std::multimap<Id, std::uint64_t> placementsOf_;                 // each end -> its placements
  std::uint64_t nextPlacement_ = 0;
  // Members by (set, type, subtype or kAnySubtype, order joined); each member's order joined.
  std::set<std::tuple<Id, std::int32_t, std::int32_t, std::uint64_t, Id>> memberIndex_;
  std::map<Id, std::tuple<std::int32_t, std::int32_t, std::uint64_t>> memberPlaces_;
  std::uint64_t nextJoin_ = 0;
  // ---- end of the faces, identifiers, tags and display settings of the host ----
  // ---- Solid update state of the host ----
  std::set<Id> mustUpdate_;  // the solids that must be updated
  // ---- end of the solid update state ----
  // ---- Composite curves of the host ----
  std::map<Id, std::vector<Id>> curveComponents_;  // curve -> its components in order
  // ---- end of the composite curves ----
  // ---- Topology, operand groups and related elements of the host ----
  struct TopologySettings {
    std::optional<std::vector<TopologyItem>> items;
    std::vector<Id> related;
    std::optional<EdgeElement> edge;
    std::optional<std::vector<Id>> linked;
  };
  TopologySettings* topologyFor(Id e);  // null when e is not live
  const TopologySettings* topologyOf(Id e) const;
  std::vector<Id> liveOnly(const std::vector<Id>& ids) const;
  std::map<Id, TopologySettings> topology_;
  std::map<std::int32_t, Id> openGroups_;  // group -> element
  std::map<Id, std::int32_t> groupOf_;     // element -> its open group
  std::int32_t groupsOpened_ = 0;
  std::set<std::int32_t> relatedLists_;
  // ---- end of the topology, operand groups and related elements ----
  // ---- LinkArrays, change flags and leader offsets ----
  void dropLinkArrays(Id e);
  std::map<Id, std::vector<Id>> linkArrays_;  // owner -> entries in order
  std::set<std::pair<Id, Id>> attached_;      // (owner, member) of every entry
  std::set<std::pair<Id, Id>> attachedTo_;    // (member, owner) of every entry
  std::map<Id, std::vector<std::int32_t>> changeFlags_;
  std::map<Id, std::int32_t> leaderOffsetFlags_;
  std::map<Id, std::int32_t> newBlockFlags_;  // owner -> the flag of the blocks made on it
  // ---- end of the LinkArrays, change flags and leader offsets ----
  // ---- Axis system, annotation texts, skins and datum labels ----
  void dropLabelState(Id e);
  std::map<Id, Id> baseSurfaces_;
  std::map<Id, std::vector<SkinFace>> skins_;
  std::set<std::pair<Id, Id>> skinsOfFace_;  // (face, skin) of each face of skins_
  std::map<std::pair<Id, Id>, std::array<std::int32_t, 2>> relationWords_;  // (lower, higher)
  std::set<std::pair<Id, Id>> relationWordsTo_;  // (higher, lower) of each
  Id currentSet_ = 0;
  std::map<Id, Id> referenceTargets_;  // reference -> the element it names
  AssemblyState assembly_;
  ZoneState zones_;
  // ---- end of the axis system, annotation texts, skins and datum labels ----
  // ---- Paths, made solids and carried base surfaces of the host ----
  // The places of a list's items, (owner, item) -> its first place, so that the item after one
  // is found without a walk of the list.
  using Places = std::map<std::pair<Id, Id>, std::size_t>;
  static void placeItems(Places& places, Id owner, const std::vector<Id>& items);
  static void unplaceItems(Places& places, Id owner, const std::vector<Id>& items);
  void dropPathState(Id e);
  std::map<Id, std::vector<Id>> limits_;  // made solid -> its face copies
  Places limitPlaces_;
  Places skinPlaces_;                     // of the faces of skins_
  std::map<Id, Id> pathDesignations_;     // face -> the element its path designates
  std::set<std::pair<Id, Id>> carriers_;  // (base surface, face) of each entry of baseSurfaces_
  // ---- end of the paths, made solids and carried base surfaces ----
};

}  // namespace minihost::model
