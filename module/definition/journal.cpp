// The writers' journal of what one call changed, its take-back on the error path, and the
// VersionLevel stamp that never lowers a level.
#include "definition/journal.hpp"

#include "frame/codes.hpp"
#include "host/host_codes.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"

namespace gdt::definition {

// Each write goes into a fixed array before the host call that makes it, so the array read
// backwards is the recipe for restoring the model. Writes the host can't reverse go into a second
// array, which finish() runs last. Both paths meet in takeBack(): deleting a link is the reversal
// of one made and also the execution of one noted for deletion. The frame's status carries the
// failing call's code, so reversals report through a status of their own, and exit() picks the
// code that leaves.
int Journal::remember(std::int32_t kind, Element e, std::int32_t a, std::int32_t b) {
  if (n_ == entries_.size()) {
    f_.status = code::kInternal;
    return kFailed;
  }
  entries_[n_++] = JournalEntry{kind, e, a, b};
  return kGoOn;
}

int Journal::made(int failed, std::int32_t kind, Element e, std::int32_t a, std::int32_t b) {
  // With `a` at 0 the call made nothing, so there is nothing to reverse and only its result is
  // passed on.
  if (a != 0) {
    const Code code = f_.status;
    f_.status = 0;
    if (remember(kind, e, a, b)) {
      // Not remembered: taken back at once.
      std::int32_t st = 0;
      bool handled = false;
      // A writer's own kind comes back unhandled and can't be reversed from here, so it counts as
      // lost just like a failed reversal.
      if (takeBack(JournalEntry{kind, e, a, b}, st, handled) != kGoOn || !handled) lose();
      return kFailed;
    }
    f_.status = code;
  }
  return failed != kGoOn ? kFailed : kGoOn;
}

int Journal::later(std::int32_t kind, Element e, std::int32_t a, std::int32_t b) {
  if (m_ == later_.size()) {
    f_.status = code::kInternal;
    return kFailed;
  }
  const JournalEntry entry{kind, e, a, b};
  // gt3tnoa can note a link twice: when two of E's links lead to one label, that label's links
  // back are walked twice. A writer's own kinds aren't compared, so each one noted is run.
  if (kind < wrote::kOwn)
    for (std::size_t i = 0; i < m_; ++i)
      if (later_[i] == entry) return kGoOn;  // deleted once
  later_[m_++] = entry;
  return kGoOn;
}

int Journal::rememberRecord(Element e, std::int32_t number) {
  if (nRecords_ == records_.size()) {
    f_.status = code::kInternal;
    return kFailed;
  }
  // The slot is claimed only by the increment at the end, so a failure on the way, or a record not
  // defined, leaves it free for the next call.
  ToleranceRecord& was = records_[nRecords_];
  std::int32_t defined = 0;
  if (gmdrdl(model_, e, number, defined, was.nInt, was.nR4, was.nReal, was.nStr, f_.status))
    return kFailed;
  if (defined == 0) return remember(wrote::kNoRecord, e, number);
  // gmdrdv fills the slot's fixed arrays, so the lengths must be known to fit before it runs.
  if (was.nInt > static_cast<std::int32_t>(kStoredInts) || was.nR4 > 1 ||
      was.nReal > static_cast<std::int32_t>(kStoredReals) ||
      was.nStr > static_cast<std::int32_t>(kStoredTexts)) {
    f_.status = 0;  // could not be put back: the default code
    return kFailed;
  }
  if (gmdrdv(model_, e, number, defined, was.nInt, was.ints.data(), was.nR4, was.r4.data(),
             was.nReal, was.reals.data(), was.nStr, was.strs.arg(), f_.status))
    return kFailed;
  // The slot's index travels as b, and takeBack() finds the saved content through it.
  if (remember(wrote::kRecord, e, number, static_cast<std::int32_t>(nRecords_))) return kFailed;
  ++nRecords_;
  return kGoOn;
}

int Journal::rememberLevel(Element e) {
  std::int32_t level = 0;
  if (t3grver(model_, e, level, f_.status)) return kFailed;
  return remember(wrote::kVersion, e, level);
}

int Journal::repoint(Element holder, LinkId link, Element from, Element to) {
  if (remember(wrote::kRepointed, holder, link, from)) return kFailed;
  return t3glmod(model_, holder, link, TextIn{kStateRepoint}, to, f_.status);
}

int Journal::setMark(Element e, std::int32_t mark) {
  std::int32_t set = 0;
  if (t3grmk(model_, e, mark, set, f_.status)) return kFailed;
  // A mark that was there before the call must not be journaled, or undo() would erase it.
  if (set != 0) return kGoOn;
  if (remember(wrote::kMark, e, mark)) return kFailed;
  return t3gwmk(model_, e, mark, f_.status);
}

int Journal::clearMark(Element e, std::int32_t mark) {
  // The mark isn't read first, so the caller must know it is set: undo() sets it again regardless.
  if (remember(wrote::kUnmarked, e, mark)) return kFailed;
  std::int32_t was = 0;
  return t3gemk(model_, e, mark, was, f_.status);
}

int Journal::takeBack(const JournalEntry& e, std::int32_t& st, bool& handled) {
  handled = true;
  const Element at = e[1];
  switch (e[0]) {
    case wrote::kMark: {
      std::int32_t was = 0;
      return t3gemk(model_, at, e[2], was, st);
    }
    case wrote::kUnmarked: return t3gwmk(model_, at, e[2], st);
    case wrote::kSiblingLink: return t3gldel(model_, at, e[2], st);
    case wrote::kRepointed: return t3glmod(model_, at, e[2], TextIn{kStateRepoint}, e[3], st);
    case wrote::kHostLink: return gmldel(model_, at, e[2], st);
    case wrote::kSatellite: return g7lsde(model_, at, st);
    case wrote::kElement: return gieras(model_, at, st);
    case wrote::kVersion: return t3gwver(model_, at, e[2], st);
    case wrote::kRecord: {
      const ToleranceRecord& r = records_[static_cast<std::size_t>(e[3])];
      return gmdwri(model_, at, e[2], r.nInt, r.ints.data(), r.nR4, r.r4.data(), r.nReal,
                    r.reals.data(), r.nStr, r.strs.in(), st);
    }
    case wrote::kNoRecord: {
      if (gmddel(model_, at, e[2], st) == kGoOn) return kGoOn;
      // The entry precedes the write, so the record may never have been written; its absence is
      // then the state wanted, and the host's failure is cleared.
      if (st != host_code::kNoRecord) return kFailed;
      const std::int32_t none = 0;
      guedis(st, none);
      st = 0;
      return kGoOn;
    }
    // kGoOn here means only "not mine": callers must test `handled` before counting the entry as
    // done.
    default: handled = false; return kGoOn;
  }
}

// Answers by reading the model again, for entries from later() only, since link entries need their
// class in b. With {kSiblingLink, 20, 57, 126}, the walk asks element 20 for its class 126 links
// one by one; meeting link 57 gives false, reaching link 0 gives true.
bool Journal::madeAnyway(const JournalEntry& e, std::int32_t st) {
  const std::int32_t none = 0;
  std::int32_t check = 0;
  bool made = false;
  if (e[0] == wrote::kSiblingLink || e[0] == wrote::kHostLink) {
    // Gone when no link of its class held by the element is it any more.
    made = true;
    for (std::int32_t start = 1;; ++start) {
      const std::int32_t one = 1;
      Element to = 0;
      LinkId link = 0;
      // If the links can't be read, the deletion isn't proven and counts as refused.
      if (t3grcsa(model_, e[1], e[3], start, one, &to, &link, check)) {
        made = false;
        break;
      }
      if (link == 0) break;
      if (link == e[2]) {
        made = false;
        break;
      }
    }
  } else if (e[0] == wrote::kNoRecord) {
    std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
    made =
        gmdrdl(model_, e[1], e[2], defined, nInt, nR4, nR8, nText, check) == kGoOn && defined == 0;
  }
  // A failure of the check itself is cleared in either case, while `st` is cleared only for a
  // deletion that was made.
  if (check != 0) guedis(check, none);
  if (made) guedis(st, none);
  return made;
}

int Journal::exit(bool ok, Code code, Code own) {
  if (!ok) {
    f_.status = 0;  // the default code
    return f_.fail();
  }
  // `more()` may have changed the status since failed() saved the code, so it is put back before
  // leaving.
  f_.status = code;
  return own != 0 ? f_.raise(own) : f_.fail();
}

int raiseLevel(frame::Frame& f, const Model& model, Element e, std::int32_t level, Journal* log) {
  std::int32_t now = 0;
  if (t3grver(model, e, now, f.status)) return kFailed;
  // For level 7, an element at 9 is left alone and nothing is journaled; one at 4 has 4 remembered
  // and 7 stamped. The reversal calls t3gwver directly, because it has to lower the level.
  if (now >= level) return kGoOn;
  if (log && log->remember(wrote::kVersion, e, now)) return kFailed;
  return t3gwver(model, e, level, f.status);
}

}  // namespace gdt::definition
