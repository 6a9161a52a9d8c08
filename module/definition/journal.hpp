// What a writer changed in the model during one call, remembered before each write, so that its
// error exit can take every change back, last first.
//
//   definition::Journal j(f, model);
//   if (j.setMark(e, mark)) return j.failed(0, takeBack);   // remembered, then written
//   if (j.later(wrote::kSiblingLink, holder, link, cls)) ...  // a deletion, made last
//   ...
//   if (j.finish(own)) return j.failed(0, takeBack);
//   return f.done();
//
// The journal lives in the call itself, not in a host work stack: the error exit must be able
// to read it whatever the host did, a release that failed after its work included. It holds
// kCapacity writes; one more fails the call before that write. The kinds below are taken back
// here; a writer numbers its own kinds from wrote::kOwn and takes them back itself.
//
// Writes the host cannot take back (a deleted link or record, a placement) are not made as the
// call goes: they are noted with later() and made by finish(), once every call that can fail has
// been made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/tolerance_definition.hpp"

namespace gdt::definition {

// The kinds of write taken back by the journal itself.
namespace wrote {
inline constexpr std::int32_t kMark = 1;         // e, mark (it was not set): erased
inline constexpr std::int32_t kUnmarked = 2;     // e, mark (it was set): set again
inline constexpr std::int32_t kSiblingLink = 3;  // holder, link: deleted
inline constexpr std::int32_t kHostLink = 4;     // holder, link: deleted
inline constexpr std::int32_t kVersion = 5;      // e, the VersionLevel read: stamped again
inline constexpr std::int32_t kNoRecord = 6;     // e, number (it was not defined): deleted
inline constexpr std::int32_t kSatellite = 7;    // the satellite made, a: the same: deleted
inline constexpr std::int32_t kElement = 8;      // the element made, a: the same: erased
inline constexpr std::int32_t kRecord = 9;       // e, number, b: the record kept: written back
inline constexpr std::int32_t kRepointed = 10;   // holder, sibling link, b: old target: put back
inline constexpr std::int32_t kOwn = 100;        // the first kind of a writer's own
}  // namespace wrote

// One write: its kind, the element and two words.
using JournalEntry = std::array<std::int32_t, 4>;

// The take-back of a writer without kinds of its own.
inline int noOwnKinds(const JournalEntry&, std::int32_t&) { return kFailed; }

class Journal {
 public:
  Journal(frame::Frame& f, const Model& model) : f_(f), model_(model) {}
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Remembers a write before it is made; a failure here fails the call before the write.
  [[nodiscard]] int remember(std::int32_t kind, Element e, std::int32_t a = 0, std::int32_t b = 0);
  // Remembers what a call made (`a` not 0), also when the call reported a failure after its
  // work, keeping that call's code; `failed` is the call's result, passed on. One of the
  // journal's own kinds: what cannot be remembered is taken back at once.
  [[nodiscard]] int made(int failed, std::int32_t kind, Element e, std::int32_t a,
                         std::int32_t b = 0);

  // Sets a mark the element does not carry yet.
  [[nodiscard]] int setMark(Element e, std::int32_t mark);
  // Erases a mark the element carries.
  [[nodiscard]] int clearMark(Element e, std::int32_t mark);
  // Remembers data record `number` of e as it stands, before the call writes it: none, or its
  // content, written back. One larger than a stored tolerance record is not read: the call
  // fails with the default code before it writes.
  [[nodiscard]] int rememberRecord(Element e, std::int32_t number);
  // Remembers the VersionLevel of e before the call stamps it.
  [[nodiscard]] int rememberLevel(Element e);
  // Re-points a sibling link of `holder` from `from` (not 0) to `to`.
  [[nodiscard]] int repoint(Element holder, LinkId link, Element from, Element to);

  // Notes a write the host cannot take back, made by finish(): a deletion in the journal's own
  // kinds (kSiblingLink and kHostLink with the link's class as b, kNoRecord with the record's
  // number as a), or one of the writer's own. A deletion noted twice is made once.
  [[nodiscard]] int later(std::int32_t kind, Element e, std::int32_t a, std::int32_t b = 0);
  // Makes the writes noted with later(), in order: the journal's own kinds here, the others
  // through `own(entry, status)`. A write the host refused stops them, with its code: the error
  // exit then takes back what the journal holds (what finish() made stays). A deletion that
  // failed after its work counts as made and the others follow; once all are made, what the
  // call wrote stays and the first such failure's code is the call's.
  template <class Own>
  int finish(Own&& own) {
    Code first = 0;
    for (std::size_t i = 0; i < m_; ++i) {
      const JournalEntry& e = later_[i];
      std::int32_t st = 0;
      bool handled = false;
      if (takeBack(e, st, handled) == kGoOn && (handled || own(e, st) == kGoOn)) continue;
      if (!handled || !madeAnyway(e, st)) {
        m_ = 0;
        f_.status = st;
        return kFailed;
      }
      if (first == 0) first = st;
    }
    m_ = 0;
    if (first == 0) return kGoOn;
    n_ = 0;  // what the call wrote stays
    f_.status = first;
    return kFailed;
  }
  int finish() { return finish(noOwnKinds); }

  // The writes the journal holds: one more fails the call before that write.
  static constexpr std::size_t kCapacity = 1024;

  // A write that could not be taken back: the error exit gives the default code.
  void lose() { lost_ = true; }
  // The mark on `e` that setMark last remembered was not set (the host refused it, and the call
  // goes on); nothing is forgotten when the refusal came before it was remembered.
  void forgetMark(Element e, std::int32_t mark) {
    if (n_ > 0 && entries_[n_ - 1] == JournalEntry{wrote::kMark, e, mark, 0}) --n_;
  }

  // Takes back everything remembered, last first: the journal's own kinds here, the others
  // through `own(entry, status)`. False when one of them failed.
  template <class Own>
  bool undo(Own&& own) {
    bool ok = true;
    while (n_ > 0) {
      const JournalEntry& e = entries_[--n_];
      std::int32_t st = 0;
      bool handled = false;
      if (takeBack(e, st, handled) != kGoOn) ok = false;
      st = 0;
      if (!handled && own(e, st) != kGoOn) ok = false;
    }
    return ok && !lost_;
  }

  // The error exit: what the call wrote taken back, then `more()` (false when it failed), and
  // the first failure's code kept: `own` is an own code to raise, 0 for the failed call's. When
  // something could not be taken back, the routine's default code.
  template <class Own, class More>
  int failed(Code own, Own&& takeBackOwn, More&& more) {
    const Code code = f_.status;
    bool ok = undo(takeBackOwn);
    if (!more()) ok = false;
    return exit(ok, code, own);
  }
  template <class Own>
  int failed(Code own, Own&& takeBackOwn) {
    return failed(own, takeBackOwn, [] { return true; });
  }
  int failed(Code own = 0) { return failed(own, noOwnKinds); }
  // The error exit of a call whose failed call's code passes unchanged (Frame::pass).
  template <class Own>
  int passed(Own&& takeBackOwn) {
    const Code code = f_.status;
    const bool ok = undo(takeBackOwn);
    f_.status = ok ? code : 0;
    return f_.pass();
  }

 private:
  int takeBack(const JournalEntry& e, std::int32_t& st, bool& handled);
  // Whether a deletion that failed with code `st` was made all the same; the host then forgets
  // that failure, which the call reports at its exit.
  bool madeAnyway(const JournalEntry& e, std::int32_t st);
  int exit(bool ok, Code code, Code own);

  frame::Frame& f_;
  const Model& model_;
  // Left uninitialised: only the entries written are read.
  std::array<JournalEntry, kCapacity> entries_;
  std::size_t n_ = 0;
  std::array<JournalEntry, kCapacity> later_;
  std::size_t m_ = 0;
  static constexpr std::size_t kRecords = 2;  // records kept for one call
  std::array<ToleranceRecord, kRecords> records_{};
  std::size_t nRecords_ = 0;
  bool lost_ = false;
};

// Stamps VersionLevel `level` on `e` only over a lower level: a level never goes down. With a
// journal, the level read is remembered before the stamp, for the error exit to stamp it again.
[[nodiscard]] int raiseLevel(frame::Frame& f, const Model& model, Element e, std::int32_t level,
                             Journal* log = nullptr);

}  // namespace gdt::definition
