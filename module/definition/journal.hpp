// What a writer changed in the model during one call, remembered before each write, so that its
// error exit can take every change back, last first.
//
//   definition::Journal j(f, model);
//   if (j.setMark(e, mark)) return j.failed(0, takeBack);   // remembered, then written
//   ...
//   return f.done();
//
// The journal lives in the call itself, not in a host work stack: the error exit must be able
// to read it whatever the host did, a release that failed after its work included. It holds
// kCapacity writes; one more fails the call before that write. The kinds below are taken back
// here; a writer numbers its own kinds from wrote::kOwn and takes them back itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"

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
inline constexpr std::int32_t kOwn = 100;        // the first kind of a writer's own
}  // namespace wrote

// One write: its kind, the element and two words.
using JournalEntry = std::array<std::int32_t, 4>;

class Journal {
 public:
  Journal(frame::Frame& f, const Model& model) : f_(f), model_(model) {}
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Remembers a write before it is made; a failure here fails the call before the write.
  [[nodiscard]] int remember(std::int32_t kind, Element e, std::int32_t a = 0,
                             std::int32_t b = 0);
  // Remembers what a call made (`a` not 0), also when the call reported a failure after its
  // work, keeping that call's code; `failed` is the call's result, passed on. One of the
  // journal's own kinds: what cannot be remembered is taken back at once.
  [[nodiscard]] int made(int failed, std::int32_t kind, Element e, std::int32_t a,
                         std::int32_t b = 0);

  // Sets a mark the element does not carry yet.
  [[nodiscard]] int setMark(Element e, std::int32_t mark);
  // Erases a mark the element carries.
  [[nodiscard]] int clearMark(Element e, std::int32_t mark);

  // A write that could not be taken back: the error exit gives the default code.
  void lose() { lost_ = true; }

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

 private:
  int takeBack(const JournalEntry& e, std::int32_t& st, bool& handled);
  int exit(bool ok, Code code, Code own);

  frame::Frame& f_;
  const Model& model_;
  static constexpr std::size_t kCapacity = 1024;
  std::array<JournalEntry, kCapacity> entries_{};
  std::size_t n_ = 0;
  bool lost_ = false;
};

// Stamps VersionLevel `level` on `e` only over a lower level: a level never goes down. With a
// journal, the level read is remembered before the stamp, for the error exit to stamp it again.
[[nodiscard]] int raiseLevel(frame::Frame& f, const Model& model, Element e, std::int32_t level,
                             Journal* log = nullptr);

}  // namespace gdt::definition
