// Datum-target slots and renumbering after an erase: the declaration that switches renumbering
// off (T3GQDAT, T3GQDA1), the gap test of the subtype-111 targets (T3GQREN, T3GQRE2), closing
// the gap one erased record leaves (T3GMPTG) and compacting the subtype-111 slots (T3GMPT1).
#include <array>
#include <string_view>

#include "definition/definition.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

constexpr std::string_view kNoAutonumber = "ZORDRAW.VXR.DATUM.NO_AUTONUMBER";
constexpr std::int32_t kLinkBatch = 10;  // links of class -n taken per t3grcs2 call
constexpr std::int32_t kRenumber = 2;    // g7lsrp mode
constexpr std::int32_t kSubtypeTarget111 = 111;

// The target element of the owner's link of class n x 1000 (0 when none) and that link.
int slotLink(Frame& f, const Model& model, Element owner, std::int32_t n, Element& target,
             LinkId& link) {
  const std::int32_t start = 0, one = 1, cls = rel::targetGeometry(n);
  target = 0;
  link = 0;
  return t3grcsa(model, owner, cls, start, one, &target, &link, f.status);
}

// The owner's targets of one datum-target subtype (gt3rts, no list).
int targetCount(Frame& f, const Model& model, Element owner, std::int32_t subtype,
                std::int32_t& count) {
  const std::int32_t type = 1, noList = 0;
  Handle list = 0;
  if (gt3rts(model, owner, type, subtype, noList, count, list, f.status)) {
    f.holdStack(list);
    return kFailed;
  }
  f.holdStack(list);
  return f.release(list);
}

// One changed link, to put back: its holder, the link and its class before the change.
using LinkChange = std::array<std::int32_t, 3>;

// Moving slot n of an owner to number m (m < n): its record, its links of class -n with the
// annotations' links +n back, its link n x 1000 (datum targets) and its satellite. What the move
// changes is found before any of it changes (the links of class -n beyond the first ten as the
// move goes); a failure part-way puts back what this move changed, so that the slot stays whole
// under n. Changes are logged before they are made, so that a call that fails after its work is
// put back too.
class SlotMove {
 public:
  SlotMove(Frame& f, const Model& model, Element owner, bool target)
      : f_(f), model_(model), owner_(owner), target_(target) {}

  int move(std::int32_t n, std::int32_t m) {
    n_ = n;
    m_ = m;
    if (find()) return kFailed;
    if (change()) {
      undo();
      return own_ != 0 ? f_.raise(own_) : kFailed;
    }
    return f_.release(log_);
  }

 private:
  int find() {
    // The satellite first: a slot without one fails before anything moved.
    satellite_ = 0;
    records::SatelliteHeader h;
    for (Element app = 0;;) {
      if (records::nextApplication(model_, owner_, app, h, f_.status)) return kFailed;
      if (app == 0) break;
      if (!h.satelliteNamed()) continue;
      if (h.number == m_) return f_.raise(code::kInternal);  // never two satellites of one number
      if (h.number == n_ && satellite_ == 0) satellite_ = app;
    }
    if (satellite_ == 0) return f_.raise(code::kInternal);
    nR4_ = nR8_ = nText_ = nInt_ = 0;
    if (gmdrdv(model_, owner_, n_, defined_, nInt_, ints_.data(), nR4_, r4_.data(), nR8_,
               r8_.data(), nText_, Text{texts_.chars, 8}, f_.status))
      return kFailed;
    targetLink_ = 0;
    if (target_) {
      Element geometry = 0;
      if (slotLink(f_, model_, owner_, n_, geometry, targetLink_)) return kFailed;
    }
    if (batch()) return kFailed;
    return records::newStack(f_, changes_);
  }

  // The next links of class -n (at most ten), 0 after the last.
  int batch() {
    const std::int32_t key = rel::ownerToDrafting(n_), capacity = kLinkBatch;
    // Room for what the sibling may write beyond the first ten places, which is not used.
    std::array<Element, 2 * kLinkBatch> targets{};
    std::array<LinkId, 2 * kLinkBatch> links{};
    if (t3grcs2(model_, owner_, key, key, capacity, targets.data(), links.data(), f_.status))
      return kFailed;
    for (std::int32_t i = 0; i < kLinkBatch; ++i) {
      batchTargets_[static_cast<std::size_t>(i)] = targets[static_cast<std::size_t>(i)];
      batchLinks_[static_cast<std::size_t>(i)] = links[static_cast<std::size_t>(i)];
    }
    return kGoOn;
  }

  int logged(Element holder, LinkId link, std::int32_t oldClass) {
    std::int32_t count = 0;
    return changes_.push(LinkChange{holder, link, oldClass}, count, f_.status);
  }

  int change() {
    const TextIn newClass = kStateNewClass;
    if (defined_ != 0) {
      deleted_ = true;
      if (gmddel(model_, owner_, n_, f_.status)) return kFailed;
      written_ = true;
      if (gmdwri(model_, owner_, m_, nInt_, ints_.data(), nR4_, r4_.data(), nR8_, r8_.data(),
                 nText_, TextIn{texts_.chars, 8}, f_.status))
        return kFailed;
    }
    const std::int32_t toOwner = rel::ownerToDrafting(m_), back = rel::draftingToOwner(m_);
    std::array<LinkId, kLinkBatch> previous{};
    while (batchLinks_[0] != 0) {
      for (std::size_t i = 0; i < batchLinks_.size() && batchLinks_[i] != 0; ++i) {
        const LinkId link = batchLinks_[i];
        // A link met again kept its class: the host did not move it.
        for (LinkId p : previous)
          if (p == link) {
            own_ = code::kInternal;
            return kFailed;
          }
        if (logged(owner_, link, rel::ownerToDrafting(n_))) return kFailed;
        if (gmlmod(model_, owner_, link, newClass, toOwner, f_.status)) return kFailed;
        const Element annotation = batchTargets_[i];
        if (annotation == 0) continue;  // erased: no link back
        const std::int32_t start = 0, one = 1, cls = rel::draftingToOwner(n_);
        Element to = 0;
        LinkId backLink = 0;
        if (t3grcsa(model_, annotation, cls, start, one, &to, &backLink, f_.status)) return kFailed;
        if (backLink == 0) continue;
        if (logged(annotation, backLink, cls)) return kFailed;
        if (gmlmod(model_, annotation, backLink, newClass, back, f_.status)) return kFailed;
      }
      previous = batchLinks_;
      if (batch()) return kFailed;
    }
    if (targetLink_ != 0) {
      targetMoved_ = true;
      const std::int32_t cls = rel::targetGeometry(m_);
      if (t3glmod(model_, owner_, targetLink_, newClass, cls, f_.status)) return kFailed;
    }
    renumbered_ = true;
    const std::int32_t mode = kRenumber;
    return g7lsrp(model_, satellite_, mode, m_, " ", f_.status);
  }

  // Puts back what change() did or tried, last first; what fails here is left as it is.
  void undo() {
    std::int32_t st = 0;
    const TextIn newClass = kStateNewClass;
    const std::int32_t mode = kRenumber;
    if (renumbered_) (void)g7lsrp(model_, satellite_, mode, n_, " ", st);
    st = 0;
    if (targetMoved_) {
      const std::int32_t cls = rel::targetGeometry(n_);
      (void)t3glmod(model_, owner_, targetLink_, newClass, cls, st);
    }
    for (;;) {
      st = 0;
      LinkChange c{};
      std::int32_t empty = 0;
      if (log_ == 0 || changes_.pop(c, empty, st) || empty != 0) break;
      st = 0;
      (void)gmlmod(model_, c[0], c[1], newClass, c[2], st);
    }
    st = 0;
    if (written_) (void)gmddel(model_, owner_, m_, st);
    st = 0;
    if (deleted_)
      (void)gmdwri(model_, owner_, n_, nInt_, ints_.data(), nR4_, r4_.data(), nR8_, r8_.data(),
                   nText_, TextIn{texts_.chars, 8}, st);
  }

  Frame& f_;
  const Model& model_;
  Element owner_;
  bool target_;
  std::int32_t n_ = 0, m_ = 0;
  Element satellite_ = 0;
  LinkId targetLink_ = 0;
  std::int32_t defined_ = 0, nInt_ = 0, nR4_ = 0, nR8_ = 0, nText_ = 0;
  std::array<std::int32_t, kStoredInts> ints_{};
  std::array<float, 1> r4_{};
  std::array<double, kStoredReals> r8_{};
  FixedText<8 * kStoredTexts> texts_;
  std::array<Element, kLinkBatch> batchTargets_{};
  std::array<LinkId, kLinkBatch> batchLinks_{};
  Handle log_ = 0;
  Items<LinkChange> changes_{log_};
  Code own_ = 0;  // an own code found part-way, raised once the move is put back
  bool deleted_ = false, written_ = false, targetMoved_ = false, renumbered_ = false;
};

int moveSlot(Frame& f, const Model& model, Element owner, std::int32_t n, std::int32_t m,
             bool target) {
  SlotMove move(f, model, owner, target);
  return move.move(n, m);
}

// The body of T3GQREN (mode 0) and T3GQRE2 (mode 1).
int gapTest(Frame& f, const Model& model, Element owner, bool counting, std::int32_t& gap,
            std::int32_t& slots) {
  gap = 0;
  slots = 0;
  // Codes the frame would replace by its default are reported as 27009.
  const auto failed = [&f]() {
    if (frame::selection(f.routine(), f.status) == frame::Selection::Default)
      return f.raise(code::kInternalOther);
    return f.fail();
  };
  if (f.selectPool()) return failed();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, owner, type, subtype, temporary, f.status)) {
    f.forgive();
    return f.done();
  }
  if (!type::isTolerancing(type)) return f.raise(code::kInternalOther);
  std::int32_t c = 0;
  if (targetCount(f, model, owner, kSubtypeTarget111, c)) return failed();
  bool marked = false;
  std::int32_t found = 0, last = 0;
  for (std::int32_t j = 1; j <= kMaxTargets; ++j) {
    if (counting ? found >= c : j > c) break;
    Element target = 0;
    LinkId link = 0;
    if (slotLink(f, model, owner, targetNumber(kSubtypeTarget111, j), target, link))
      return failed();
    last = j;
    // A slot whose geometry was erased still has its link: counted, but a gap all the same.
    if (link != 0) ++found;
    if (target == 0 && j <= c) {
      marked = true;
      if (!counting) break;
    }
  }
  gap = marked ? 1 : 0;
  if (counting) slots = last;
  return f.done();
}

}  // namespace

int t3gqdat() {
  std::int32_t flag = 0;
  (void)t3gqda1(flag);
  return flag == 0 ? 1 : 0;
}

int t3gqda1(std::int32_t& flag) {
  FixedText<64> key;
  padCopy(key, kNoAutonumber);
  std::int32_t set = 0;
  t3gqdec(TextIn{key.chars, 64}, set);
  flag = set != 0 ? 1 : 0;
  return kGoOn;
}

int t3gqren(const std::int32_t& model, const std::int32_t& owner, std::int32_t& gap,
            std::int32_t& err) {
  Frame f(spec("t3gqren"), err);
  std::int32_t slots = 0;
  return gapTest(f, model, owner, false, gap, slots);
}

int t3gqre2(const std::int32_t& model, const std::int32_t& owner, std::int32_t& gap,
            std::int32_t& slots, std::int32_t& err) {
  Frame f(spec("t3gqre2"), err);
  return gapTest(f, model, owner, true, gap, slots);
}

int t3gmptg(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& type,
            const std::int32_t& number, const std::int32_t& count, std::int32_t& err) {
  Frame f(spec("t3gmptg"), err);
  const Element o = owner;
  const std::int32_t n = number, remaining = count;
  if (type == 1) {
    const std::int32_t subtype = targetSubtypeOf(n);
    if (subtype == 0) return f.done();
    const std::int32_t base = targetBase(subtype);
    std::int32_t c = 0;
    if (targetCount(f, model, o, subtype, c)) return f.fail();
    // The remaining targets sat in base + 1 .. base + c + 1 before the erase.
    const std::int32_t last = base + c + 1;
    if (last > base + kMaxTargets) return f.raise(code::kInternal);
    for (std::int32_t k = n + 1; k <= last; ++k)
      if (moveSlot(f, model, o, k, k - 1, true)) return f.fail();
    return f.done();
  }
  std::int32_t base = 0;
  switch (type) {
    case 2: base = kBaseType2; break;
    case 3: base = kBaseType3; break;
    case 4: base = kBaseType4; break;
    case 5: base = kBaseType5; break;
    case 6: base = kBaseType6; break;
    default: return f.raise(code::kInternal);
  }
  if (!inSlots(n, base) || remaining < 0 || remaining >= kMaxRecordsOfAType)
    return f.raise(code::kBadArgument);
  const std::int32_t last = base + kNumberStep * remaining;
  if (n >= last) return f.done();
  if (moveSlot(f, model, o, last, n, false)) return f.fail();
  return f.done();
}

int t3gmpt1(const std::int32_t& model, const std::int32_t& owner, std::int32_t& err) {
  Frame f(spec("t3gmpt1"), err);
  const Element o = owner;
  if (f.selectPool()) return f.fail();
  std::int32_t empty = 0;
  for (std::int32_t n = targetNumber(kSubtypeTarget111, 1);
       n <= targetNumber(kSubtypeTarget111, kMaxTargets); ++n) {
    Element target = 0;
    LinkId link = 0;
    if (slotLink(f, model, o, n, target, link)) return f.fail();
    if (target == 0) {
      ++empty;
    } else if (empty > 0) {
      if (moveSlot(f, model, o, n, n - empty, true)) return f.fail();
    }
  }
  return f.done();
}

}  // namespace gdt
