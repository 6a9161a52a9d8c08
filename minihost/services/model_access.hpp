// What the model services share: the model by handle, an element of it and one word of it, a
// name as given, the temporary flags, result stacks.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gdt/calling.hpp"
#include "minihost/host.hpp"

namespace minihost::svc::access {

// The enumerated kind of a marker (gmaces 100) and the host type it is made with.
inline constexpr std::int32_t kKindMarker = 100;
inline constexpr std::int32_t kTypeMarker = model::type::kMarker;

// Sets the error word and gives the failed status.
inline int fail(std::int32_t& err, std::int32_t code) {
  err = code;
  return 1;
}

// The model `handle`, or null with kBadModel.
inline model::Model* modelOf(std::int32_t handle, std::int32_t& err) {
  model::Model* m = Host::current().model(handle);
  if (!m) err = code::kBadModel;
  return m;
}

// Element `id` of `m`, or null with kNoElement for 0, an unknown or an erased element. A null
// model gives null and leaves the code modelOf set.
inline model::Element* elementIn(model::Model* m, std::int32_t id, std::int32_t& err) {
  if (!m) return nullptr;
  model::Element* e = m->find(id);
  if (!e) err = code::kNoElement;
  return e;
}

// What the host keeps of live annotation `id` of `m` (host type 37 or 98; read only, nothing is
// made for it, an annotation never placed reads as the unplaced state); null with kNoElement for
// 0, an unknown or an erased element, kNotAnAnnotation for another element. A null model gives
// null and leaves the code modelOf set.
inline const model::AnnotationState* annotationIn(model::Model* m, std::int32_t id,
                                                  std::int32_t& err) {
  if (!elementIn(m, id, err)) return nullptr;
  const model::AnnotationState* a = model::annotationOf(*m, id);
  if (!a) err = code::kNotAnAnnotation;
  return a;
}

// One word the model keeps for element `id` of model `handle` (the state word, the display
// state), read into `out`; 0 there after a failure. The arguments are taken by value, so a
// caller may pass one variable as an input and the output.
inline int elementWord(std::int32_t handle, std::int32_t id, std::int32_t& out, std::int32_t& err,
                       std::int32_t (model::Model::*word)(model::Id) const) {
  model::Model* m = modelOf(handle, err);
  const model::Element* e = elementIn(m, id, err);
  out = 0;
  if (!e) return 1;
  out = (m->*word)(id);
  return 0;
}

// Sets one word the model keeps for element `id` of model `handle` to `value`; a value that is
// not `valid` is a bad argument (after the element is checked).
inline int setElementWord(std::int32_t handle, std::int32_t id, std::int32_t value, bool valid,
                          std::int32_t& err, bool (model::Model::*set)(model::Id, std::int32_t)) {
  model::Model* m = modelOf(handle, err);
  if (!elementIn(m, id, err)) return 1;
  if (!valid) return fail(err, code::kBadArgument);
  (m->*set)(id, value);
  return 0;
}

// Application element (type 151) `id` of `m`; any other element is a bad argument.
inline model::Element* applicationIn(model::Model* m, std::int32_t id, std::int32_t& err) {
  model::Element* e = elementIn(m, id, err);
  if (e && !e->application()) {
    err = code::kBadArgument;
    return nullptr;
  }
  return e;
}

// The frame of a drafting view that no fixture set: origin 0, U = x, V = y, interleaved by
// coordinate.
inline constexpr std::array<double, 9> kPlainViewFrame{0, 1, 0, 0, 0, 1, 0, 0, 0};

// The ViewAxisFrame of the drafting view that carries element `e` of `m` (gytudb, and girmat of
// an annotation): the frame a fixture set for it, else the frame of the view it stands in, else
// for an annotation (host type 37 or 98) the plain frame; null for another element without one.
inline const std::array<double, 9>* viewFrameOf(const model::Model& m, const model::Element& e) {
  if (const std::array<double, 9>* f = m.viewFrameOverride(e.id)) return f;
  if (const model::DraftingView* v = model::viewCarrying(m, e.id)) return &v->frame;
  const bool annotation =
      e.type == model::type::kAnnotation || e.type == model::type::kOtherAnnotation;
  return annotation ? &kPlainViewFrame : nullptr;
}

// The host's current drafting view: the view of the current plane (gicbpl), 0 when it is no
// live working plane of a view.
inline std::int32_t currentView(const model::Model& m) {
  const model::Id plane = m.draftingObjects().currentPlane;
  return m.find(plane) ? model::viewOfPlane(m, plane) : 0;
}

// The host's internal reference of an element (giucnv) and the element behind one (0 for a
// value that is no reference): never the element's identifier itself, so that one passed for
// the other names nothing.
inline std::int32_t internalReference(model::Id id) { return -id; }
inline model::Id elementOfReference(std::int32_t internal) {
  return internal < 0 && internal != std::numeric_limits<std::int32_t>::min() ? -internal : 0;
}

// A text argument as read: one without characters reads as empty, whatever length it declares.
inline gdt::TextIn given(gdt::TextIn t) { return t.chars ? t : gdt::TextIn{}; }

// A name as given in a field of `field` characters (a tag, a graphic property's name): its
// characters without the trailing blanks; false for one that is all blanks or longer than the
// field.
inline bool nameIn(gdt::TextIn name, std::int32_t field, std::string_view& out) {
  const gdt::TextIn n = given(name);
  if (n.len > field) return false;
  out = n.view().substr(0, static_cast<std::size_t>(gdt::significantLength(n)));
  return !out.empty();
}

// Whether the element about to be created is temporary (gictem for the next one, gictmm 1 for
// all); the single-element flag is used up by the creation.
inline bool takeTemporaryFlag() {
  Host& h = Host::current();
  const bool temporary = h.temporaryNext || h.temporaryMode;
  h.temporaryNext = false;
  return temporary;
}

// What one creation call gives every element it makes: the temporary flag, taken once for all of
// them when the call is made (takeTemporaryFlag), and the current tolerancing set (gt3qcp's),
// which each of them joins as its owning set (none when no set is current). A creation service
// makes it first, before it looks at its arguments, so that every call uses up a pending gictem,
// also one that fails or makes nothing.
class Creation {
 public:
  Creation() : temporary_(takeTemporaryFlag()) {}
  [[nodiscard]] bool temporary() const { return temporary_; }
  // An element the call made in `m`, now in the current set.
  model::Id made(model::Model& m, model::Id e) const {
    if (const model::Id set = m.currentSet(); set != 0) m.setOwningSet(e, set);
    return e;
  }

 private:
  bool temporary_;
};

// The 4-byte word at byte `at` of a stack's items.
inline std::int32_t wordAt(const WorkStack& s, std::size_t at) {
  std::int32_t w = 0;
  std::memcpy(&w, s.bytes.data() + at, 4);
  return w;
}

// Appends `words` (4-byte words) to the items of work stack `s`: in one copy from contiguous
// storage, else word by word.
template <class R>
void appendWords(WorkStack& s, const R& words) {
  if constexpr (std::ranges::contiguous_range<const R> &&
                std::is_same_v<std::ranges::range_value_t<const R>, std::int32_t>) {
    s.append(std::ranges::data(words), std::ranges::size(words) * 4);
  } else {
    if constexpr (std::ranges::sized_range<const R>)
      s.bytes.reserve(s.bytes.size() + std::ranges::size(words) * 4);
    for (const std::int32_t w : words) s.append(&w, 4);
  }
}

// Sets the items of work stack `s` to `words` (4-byte words, item after item).
template <class R>
void fillStack(WorkStack& s, const R& words) {
  s.bytes.clear();
  appendWords(s, words);
}

// A list a service hands back as a new work stack, written straight into the stack's buffer
// (one freed before lends its buffer) word after word, and kept, owned by the caller, by keep().
// Until then no handle names it and the ledger does not count it: a service that fails before
// keep() leaves nothing behind.
class NewStack {
 public:
  explicit NewStack(std::int32_t itemSize = 4)
      : draft_(Host::current().draftStack(itemSize)), s_(draft_.item()) {}

  // Appends a 4-byte word: an item of a 4-byte stack, one word of a wider one's.
  void push(std::int32_t word) { s_.append(&word, 4); }
  // Appends the bytes of `value`, such as the doubles of a wider item.
  template <class T>
  requires std::is_trivially_copyable_v<T>
  void pushBytes(const T& value) { s_.append(&value, sizeof value); }
  template <class R>
  void append(const R& words) {
    appendWords(s_, words);
  }
  // Appends `word` unless the stack holds it already (one pass over the words).
  void pushOnce(std::int32_t word) {
    if (!holds(word)) push(word);
  }
  // Puts `word` in its place among words kept in ascending order, unless held already.
  void insertSorted(std::int32_t word) {
    std::size_t lo = 0, hi = words();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (wordAt(s_, mid * 4) < word) lo = mid + 1;
      else hi = mid;
    }
    if (lo < words() && wordAt(s_, lo * 4) == word) return;
    const std::size_t at = lo * 4, tail = s_.bytes.size() - at;
    s_.bytes.resize(s_.bytes.size() + 4);
    std::memmove(s_.bytes.data() + at + 4, s_.bytes.data() + at, tail);
    std::memcpy(s_.bytes.data() + at, &word, 4);
  }
  // Keeps the words `keep` answers true for, in order.
  template <class Pred>
  void keepIf(Pred keep) {
    std::size_t to = 0;
    for (std::size_t from = 0; from < s_.bytes.size(); from += 4)
      if (const std::int32_t w = wordAt(s_, from); keep(w)) {
        std::memcpy(s_.bytes.data() + to, &w, 4);
        to += 4;
      }
    s_.bytes.resize(to);
  }
  // Calls fn with each word, in order.
  template <class Fn>
  void forEach(Fn fn) const {
    for (std::size_t at = 0; at < s_.bytes.size(); at += 4) fn(wordAt(s_, at));
  }
  [[nodiscard]] bool holds(std::int32_t word) const {
    for (std::size_t at = 0; at < s_.bytes.size(); at += 4)
      if (wordAt(s_, at) == word) return true;
    return false;
  }

  [[nodiscard]] std::size_t words() const { return s_.bytes.size() / 4; }
  [[nodiscard]] std::int32_t count() const { return s_.count(); }
  [[nodiscard]] bool empty() const { return s_.bytes.empty(); }

  // The stack's handle, owned by the caller; made even when empty.
  [[nodiscard]] std::int32_t keep() { return draft_.keep(); }
  // The same, but 0 with nothing kept when the stack is empty.
  [[nodiscard]] std::int32_t keepOrNone() { return empty() ? 0 : keep(); }

 private:
  Host::Draft<WorkStack> draft_;
  WorkStack& s_;
};

// A new work stack of `itemSize`-byte items holding `words` (item after item), owned by the
// caller; made even when `words` is empty.
template <class R>
std::int32_t newStackOf(const R& words, std::int32_t itemSize = 4) {
  NewStack s(itemSize);
  s.append(words);
  return s.keep();
}
inline std::int32_t newStackOf(std::initializer_list<std::int32_t> words) {
  return newStackOf<std::initializer_list<std::int32_t>>(words);
}

}  // namespace minihost::svc::access
