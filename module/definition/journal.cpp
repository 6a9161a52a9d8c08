// The writers' journal of what one call changed, its take-back on the error path, and the
// VersionLevel stamp that never lowers a level.
#include "definition/journal.hpp"

#include "host/stubs.hpp"

namespace gdt::definition {

namespace {
constexpr Code kNoRecord = 1726;  // gmddel: no such record
constexpr Code kInternal = 18100;
}  // namespace

int Journal::remember(std::int32_t kind, Element e, std::int32_t a, std::int32_t b) {
  if (n_ == entries_.size()) {
    f_.status = kInternal;
    return kFailed;
  }
  entries_[n_++] = JournalEntry{kind, e, a, b};
  return kGoOn;
}

int Journal::made(int failed, std::int32_t kind, Element e, std::int32_t a, std::int32_t b) {
  if (a != 0) {
    const Code code = f_.status;
    f_.status = 0;
    if (remember(kind, e, a, b)) {
      // Not remembered: taken back at once.
      std::int32_t st = 0;
      bool handled = false;
      if (takeBack(JournalEntry{kind, e, a, b}, st, handled) != kGoOn || !handled) lose();
      return kFailed;
    }
    f_.status = code;
  }
  return failed != kGoOn ? kFailed : kGoOn;
}

int Journal::setMark(Element e, std::int32_t mark) {
  std::int32_t set = 0;
  if (t3grmk(model_, e, mark, set, f_.status)) return kFailed;
  if (set != 0) return kGoOn;
  if (remember(wrote::kMark, e, mark)) return kFailed;
  return t3gwmk(model_, e, mark, f_.status);
}

int Journal::clearMark(Element e, std::int32_t mark) {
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
    case wrote::kHostLink: return gmldel(model_, at, e[2], st);
    case wrote::kSatellite: return g7lsde(model_, at, st);
    case wrote::kElement: return gieras(model_, at, st);
    case wrote::kVersion: return t3gwver(model_, at, e[2], st);
    case wrote::kNoRecord: {
      if (gmddel(model_, at, e[2], st) == kGoOn) return kGoOn;
      if (st != kNoRecord) return kFailed;
      const std::int32_t none = 0;
      guedis(st, none);
      st = 0;
      return kGoOn;
    }
    default: handled = false; return kGoOn;
  }
}

int Journal::exit(bool ok, Code code, Code own) {
  if (!ok) {
    f_.status = 0;  // the default code
    return f_.fail();
  }
  f_.status = code;
  return own != 0 ? f_.raise(own) : f_.fail();
}

int raiseLevel(frame::Frame& f, const Model& model, Element e, std::int32_t level, Journal* log) {
  std::int32_t now = 0;
  if (t3grver(model, e, now, f.status)) return kFailed;
  if (now >= level) return kGoOn;
  if (log && log->remember(wrote::kVersion, e, now)) return kFailed;
  return t3gwver(model, e, level, f.status);
}

}  // namespace gdt::definition
