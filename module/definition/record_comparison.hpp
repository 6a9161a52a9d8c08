// What the definition checks share when they compare a definition with the tolerances already
// on the model: how a check stops and leaves, its WarningList, the exclusion pairs, the records
// of a type on an element, the inspected set and the tolerances related to an element.
//
// A check runs its body without taking an exit itself; where it stops, the function that
// stopped it records in a Stop how it leaves (the failed call's code handed on unchanged or
// mapped, or an own code), and the check ends with Warnings::leave, which puts the WarningList
// in the frame's hands first: the caller's on the normal exit, released (handles 0) by the error
// exit. A failed append loses the list inside t3gawrn, so nothing of it is held twice.
//
//   Frame f(spec("gt3vxx"), err);
//   comparison::Warnings warnings({&w1, &w2, &w3, &w4, &w5, &w6});
//   comparison::Stop stop;
//   const int r = body(f, stop, warnings, ...);
//   return warnings.leave(f, r, stop);
//
// Every function here answers kGoOn or kFailed; kFailed means it recorded the exit in `stop`
// (or left it unset when the frame refused a misused handle: the default code then). The work
// stacks a function makes are held by the frame from the moment they exist; those it does not
// hand back are released before it returns kGoOn.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/classification.hpp"
#include "gdt/numbering.hpp"

namespace gdt::definition::comparison {

// A feature modifier the type-2 and type-4 checks admit when they examine one: 1 to 4, or 11 to
// 14 (the same with a diameter zone).
[[nodiscard]] constexpr bool admittedModifier(std::int32_t m) {
  return (m >= 1 && m <= 4) || (m >= 11 && m <= 14);
}

// How a check leaves when it stops.
struct Stop {
  enum class Exit : std::uint8_t {
    Default,    // nothing recorded: the error exit with the default code
    Unchanged,  // the failed call's code (in the status word) handed on as it is
    Mapped,     // the failed call's code mapped the common way (PassSet of the routine)
    Own,        // the check's own code, its message parameters already given to the frame
  };
  Exit exit = Exit::Default;
  Code code = 0;

  [[nodiscard]] int unchanged() { return record(Exit::Unchanged, 0); }
  [[nodiscard]] int mapped() { return record(Exit::Mapped, 0); }
  [[nodiscard]] int own(Code c) { return record(Exit::Own, c); }
  // The exit of a call whose code passes unchanged (`map` false) or is mapped (`map` true).
  [[nodiscard]] int failed(bool map) { return map ? mapped() : unchanged(); }

 private:
  int record(Exit e, Code c) {
    if (exit == Exit::Default) {  // the first stop counts
      exit = e;
      code = c;
    }
    return kFailed;
  }
};

// Takes the exit `stop` records: raise, fail or pass.
[[nodiscard]] int takeExit(frame::Frame& f, const Stop& stop);

// The six WarningList handles of a check, set to 0 on construction; warnings are appended with
// t3gawrn. A failed append hands t3gawrn's code on unchanged; t3gawrn has then released the
// whole list and set the handles to 0.
class Warnings {
 public:
  explicit Warnings(const std::array<Handle*, 6>& handles);

  // Appends warning `code` with its integers and reals, and at most one text of `textLength`
  // significant characters (the text given in an 80-character field, blank-padded).
  [[nodiscard]] int add(frame::Frame& f, Stop& stop, Code code,
                        std::initializer_list<std::int32_t> ints,
                        std::initializer_list<double> reals, std::string_view text = {},
                        std::int32_t textLength = 0);

  // Ends the check: `result` kGoOn takes the normal exit with the list the caller's; kFailed
  // holds the list so that the error exit releases it (its handles 0), then takes the exit
  // `stop` records.
  [[nodiscard]] int leave(frame::Frame& f, int result, const Stop& stop);

 private:
  std::array<Handle*, 6> h_;
};

// The exclusion list of a check: satellites whose records are left out of every comparison,
// each turned into its (owner, SatelliteNumber) pair with the host header read g7lsgt. One
// pair is kept locally; more are kept in a host WorkArray of twice the count of integers
// (giali4), released with giares. Failures of giali4, g7lsgt and giares are mapped. A negative
// count, one whose pairs do not fit a WorkArray's count, or a positive count without a list, is
// refused with 18151.
class Exclusions {
 public:
  [[nodiscard]] int read(frame::Frame& f, Stop& stop, const Model& model, std::int32_t count,
                         const std::int32_t* satellites);
  // Whether the record `number` of `element` is left out.
  [[nodiscard]] bool excludes(Element element, std::int32_t number) const;
  // Releases the WorkArray (none held: nothing called).
  [[nodiscard]] int release(frame::Frame& f, Stop& stop);

 private:
  std::int32_t count_ = 0;
  std::array<std::int32_t, 2> local_{};
  Handle array_ = 0;
  std::int32_t* items_ = nullptr;
};

// A ToleranceRecord as the sibling reader t3grvtl returns it, read into cleared buffers: what
// the record does not hold reads as 0, 0.0 or blank, never as a previous record's value.
// Record integer k is the k-th integer the reader returns (integer 1 of a type-2, -3 or -4
// record is its modifier); record real k and text k likewise, counted from 1.
struct Record {
  std::int32_t number = 0;
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
  std::array<std::int32_t, kRecordInts> ints{};
  std::array<double, kRecordReals> reals{};
  FixedText<8 * kRecordTexts> texts;

  // 0 (0.0) past the count or outside the buffers.
  [[nodiscard]] std::int32_t integer(std::int32_t k) const;
  [[nodiscard]] double real(std::int32_t k) const;
  // Whether the record holds text k; text k itself (8 characters), blank when it does not.
  [[nodiscard]] bool hasText(std::int32_t k) const;
  [[nodiscard]] std::string_view text(std::int32_t k) const;
  // Text k compared with an 8-character text, only when the record holds it: false otherwise.
  [[nodiscard]] bool textEquals(std::int32_t k, std::string_view other) const;
};

// Reads record `number` of `element` into `r` (cleared first). A failure of t3grvtl passes
// unchanged.
[[nodiscard]] int readRecord(frame::Frame& f, Stop& stop, const Model& model, Element element,
                             std::int32_t number, Record& r);

// The records of one type (2 to 6) on an element, found by its satellites of that type in
// number order (the sibling's gt3rts, selection 0, as a list; each satellite's number from its
// header, g7lsgt): a record is found also when the numbering of the type has a gap. Records the
// exclusions leave out are passed over.
//
//   RecordWalk walk(model, element, 2, exclusions);
//   if (walk.start(f, stop)) return kFailed;
//   Record r;
//   for (bool more = true;;) {
//     if (walk.next(f, stop, r, more)) return kFailed;
//     if (!more) break;
//     ...
//   }
//   if (walk.finish(f, stop)) return kFailed;
//
// The list is held by the frame until finish() (or the exit) frees it. `mapList` says whether a
// failure of gt3rts, or of the release of its list, is mapped (else it passes unchanged); a
// failure of g7lsgt is mapped, one of t3grvtl passes unchanged.
class RecordWalk {
 public:
  RecordWalk(const Model& model, Element element, std::int32_t type, const Exclusions& ex,
             bool mapList = false)
      : model_(model), element_(element), type_(type), ex_(ex), mapList_(mapList) {}
  RecordWalk(const RecordWalk&) = delete;
  RecordWalk& operator=(const RecordWalk&) = delete;

  [[nodiscard]] int start(frame::Frame& f, Stop& stop);
  // The next record not excluded into `r`; `more` false (r cleared) past the last.
  [[nodiscard]] int next(frame::Frame& f, Stop& stop, Record& r, bool& more);
  // Releases the list (also when the walk stopped early).
  [[nodiscard]] int finish(frame::Frame& f, Stop& stop);

 private:
  Model model_;
  Element element_;
  std::int32_t type_;
  const Exclusions& ex_;
  bool mapList_;
  Handle list_ = 0;
  std::int32_t count_ = 0;
  std::int32_t at_ = 0;
};

// A held 4-byte list of elements: a handle (0 = none) and its count.
struct ElementList {
  Handle handle = 0;
  std::int32_t count = 0;
};

// Item i (1..count) of a list of elements; 0 past its count or for an empty list. Reads pass
// unchanged.
[[nodiscard]] int item(frame::Frame& f, Stop& stop, const ElementList& list, std::int32_t i,
                       Element& e);

// Releases a held list (gusend passes unchanged; `map` true maps it).
[[nodiscard]] int release(frame::Frame& f, Stop& stop, ElementList& list, bool map = false);

// The classification words of an element (sibling gt3rcl). A failure passes unchanged.
[[nodiscard]] int classify(frame::Frame& f, Stop& stop, const Model& model, Element e,
                           Classification& c);

// The case refinement of a case-3 element: the element related to `e` (t3gxstp, mode 1; 0 =
// none); when there is one, the case becomes 30 when its FeatureClass (gt3rcl) is 2, else 31.
// Any other case, or no related element, leaves `featureCase` as it is. `related` is the
// related element found (0 when none, or when the case was not 3). Failures pass unchanged.
[[nodiscard]] int refineCase(frame::Frame& f, Stop& stop, const Model& model, Element e,
                             std::int32_t& featureCase, Element& related);

// The inspected set of `e` for its (refined) case: case 3 its components under key 1, cases
// 30 and 31 its components under key 2 (gt3rcs), any other case a new list holding `e` alone.
// The list is held by the frame; failures pass unchanged.
[[nodiscard]] int inspectedSet(frame::Frame& f, Stop& stop, const Model& model, Element e,
                               std::int32_t featureCase, ElementList& set);

// Extends the set once: for each element it held before this call, the elements related to it
// (gt3rsp, selector 3, asked on a one-element list) whose main mark (gt3rm1) is 0 are appended
// unless already present (asgusp); appended elements are not extended in turn. An empty set
// (handle 0) stays empty. Failures pass unchanged.
[[nodiscard]] int extendSet(frame::Frame& f, Stop& stop, const Model& model, ElementList& set);

// The tolerances whose records are compared for an inspected element `w`: the elements related
// to it (gt3rsp, selector 21, on a one-element list) whose main mark is 0 and whose PointedSet
// (gt3rps) has `w` as its first item, in the sibling's order. The list is held by the frame and
// released by the caller (release()). Failures pass unchanged.
[[nodiscard]] int tolerancesOn(frame::Frame& f, Stop& stop, const Model& model, Element w,
                               ElementList& out);

}  // namespace gdt::definition::comparison
