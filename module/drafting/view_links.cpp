// The links a set holds on annotation elements: collected (t3gxvln, t3gxvl1), re-pointed
// (t3gmvln) and copied onto new elements (t3gwvln).
#include <algorithm>
#include <cstdint>

#include "definition/journal.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/exports.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;

// The first place (from 0) of `e` among the n elements, or -1.
std::int32_t placeOf(const std::int32_t* elems, std::int32_t n, Element e) {
  const std::int32_t* at = std::find(elems, elems + n, e);
  return at == elems + n ? -1 : static_cast<std::int32_t>(at - elems);
}

// Whether one of the n elements is 0.
bool anyElementZero(const std::int32_t* elems, std::int32_t n) { return placeOf(elems, n, 0) >= 0; }

// The set that holds the links on the annotations: the set owning the target of the first
// class-1 link of `first`; when that gives none (no such link, a target erased or in no set),
// the set owning the element of the tolerance `first` shows. When that gives none either, the
// own code to raise is in `own`.
int findOwner(Frame& f, const Model& model, Element first, Element& owner, Code& own) {
  owner = 0;
  const std::int32_t cls = rel::kLinkExternal1, start = 1, one = 1;
  Element target = 0;
  LinkId link = 0;
  if (t3grcsa(model, first, cls, start, one, &target, &link, f.status)) return kFailed;
  // Target 0 (no link, or its target erased) fails here too: the tolerance answers instead.
  if (gmares(model, target, owner, f.status)) {
    f.forgive();
    owner = 0;
  }
  if (owner != 0) return kGoOn;
  Element satellite = 0, element = 0;
  if (gt3rst(model, first, satellite, element, f.status)) return kFailed;
  if (element != 0 && gmares(model, element, owner, f.status)) return kFailed;
  if (owner != 0) return kGoOn;
  own = code::kInternal;  // no tolerance, or one whose element is in no set
  return kFailed;
}

// The owner's links, each pushed onto the stack of the first of the n elements it points at.
int collect(Frame& f, const Model& model, Element owner, const std::int32_t* elems, std::int32_t n,
            std::int32_t* counts, StackRow<LinkId>& stacks) {
  for (LinkId link = 0;;) {
    const LinkId prev = link;
    std::int32_t end = 0;
    if (gmlesc(model, owner, prev, link, end, f.status)) {
      if (prev != 0 || f.status != host_code::kNoLink) return kFailed;
      f.forgive();  // the owner holds no link
      return kGoOn;
    }
    if (end != 0) return kGoOn;
    std::int32_t cls = 0, word = 0;
    Element target = 0;
    if (gmlanl(model, owner, link, cls, target, word, f.status)) return kFailed;
    const std::int32_t i = target == 0 ? -1 : placeOf(elems, n, target);
    if (i >= 0 && stacks.push(i, link, counts[i], f.status)) return kFailed;
  }
}

// The body of t3gxvln (the owner found, into `found`) and t3gxvl1 (the owner `given`, not 0):
// for each element, its links from the owner in the owner's order, as a stack and a count. The
// stacks are the caller's on the normal exit; the error exit frees them and leaves every entry
// and count 0, and the owner found 0.
int collectLinks(Spec sp, const Model& model, const std::int32_t& n, const std::int32_t* elems,
                 Element given, std::int32_t* found, std::int32_t* counts, std::int32_t* stacks,
                 std::int32_t& err) {
  const std::int32_t length = std::max(n, 0);  // the held list's length, outliving the frame
  std::int32_t handed = 0;                     // only the error exit writes it
  Frame f(sp, err);
  if (found) *found = 0;
  if (n < 0 || (n > 0 && (!elems || !counts || !stacks))) return f.raise(code::kBadArgument);
  if (n == 0) return f.done();
  std::fill_n(counts, length, 0);
  StackRow<LinkId> row(stacks, length);
  f.holdList(model, stacks, length, Frame::ListOf::Stacks, counts);
  f.handOverList(stacks, handed);
  if (anyElementZero(elems, n) || (!found && given == 0)) return f.raise(code::kBadArgument);
  if (f.selectPool()) return f.fail();
  Element owner = given;
  Code own = 0;
  if (found && findOwner(f, model, elems[0], owner, own)) return own != 0 ? f.raise(own) : f.fail();
  if (collect(f, model, owner, elems, n, counts, row)) return f.fail();
  const int result = f.done();
  if (result == kGoOn && found) *found = owner;
  return result;
}

}  // namespace

// For each of the n annotation elements, the links that the set owning them holds on it: its
// count and a stack of link handles, in the set's order, 0 and 0 for an element without one.
// The set is found through the first element and returned in `owner`. The stacks are the
// caller's; after a failure the caller owns none and every count is 0.
int t3gxvln(const std::int32_t& model, const std::int32_t& n, const std::int32_t* elements,
            std::int32_t& owner, std::int32_t* counts, std::int32_t* stacks, std::int32_t& err) {
  return collectLinks(spec("t3gxvln"), model, n, elements, 0, &owner, counts, stacks, err);
}

// The same with the set given as `owner`.
int t3gxvl1(const std::int32_t& model, const std::int32_t& n, const std::int32_t* elements,
            const std::int32_t& owner, std::int32_t* counts, std::int32_t* stacks,
            std::int32_t& err) {
  return collectLinks(spec("t3gxvl1"), model, n, elements, owner, nullptr, counts, stacks, err);
}

// Re-points the links collected for element i (the first counts(i) of stacks(i)) to
// targets(i); an element with count 0 or stack 0 is passed over. A count below 0, or a target
// or owner 0 for an element that moves, is refused before anything is done. The stacks stay
// the caller's. A failure leaves the links re-pointed before it as they are.
int t3gmvln(const std::int32_t& model, const std::int32_t& n, const std::int32_t* targets,
            const std::int32_t& owner, const std::int32_t* counts, const std::int32_t* stacks,
            std::int32_t& err) {
  Frame f(spec("t3gmvln"), err);
  if (n < 0 || (n > 0 && (!targets || !counts || !stacks))) return f.raise(code::kBadArgument);
  const auto moves = [&](std::int32_t i) { return stacks[i] != 0 && counts[i] > 0; };
  for (std::int32_t i = 0; i < n; ++i)
    if (counts[i] < 0 || (moves(i) && (targets[i] == 0 || owner == 0)))
      return f.raise(code::kBadArgument);
  if (n == 0) return f.done();
  if (f.selectPool()) return f.fail();
  for (std::int32_t i = 0; i < n; ++i) {
    if (!moves(i)) continue;
    Handle stack = stacks[i];
    Items<LinkId> links(stack);
    if (links.receive(f.status)) return f.fail();
    for (std::int32_t j = 1; j <= counts[i]; ++j) {
      LinkId link = 0;
      if (links.read(j, link, f.status)) return f.fail();
      if (gmlmod(model, owner, link, TextIn{kStateRepoint}, targets[i], f.status)) return f.fail();
    }
  }
  return f.done();
}

// Copies the first `count` links of `stack` onto each of the n new elements: for every link,
// one new link of its class from `owner` to each element, link by link, element by element; a
// count of 0 or a stack of 0 does nothing. A count below 0 is refused, and so are an element or
// owner 0 when there is work. More links than the call can take back fail it before the first
// is made. The stack stays the caller's. A failure deletes the links the call made.
int t3gwvln(const std::int32_t& model, const std::int32_t& n, const std::int32_t* elements,
            const std::int32_t& owner, const std::int32_t& count, const std::int32_t& stack,
            std::int32_t& err) {
  Frame f(spec("t3gwvln"), err);
  if (n < 0 || count < 0 || (n > 0 && !elements)) return f.raise(code::kBadArgument);
  const std::int32_t m = stack != 0 ? count : 0;
  if (n == 0 || m == 0) return f.done();
  if (anyElementZero(elements, n) || owner == 0) return f.raise(code::kBadArgument);
  if (std::int64_t{n} * m > std::int64_t{definition::Journal::kCapacity}) {
    f.status = code::kInternal;  // more links than the call can take back
    return f.fail();
  }
  if (f.selectPool()) return f.fail();
  definition::Journal log(f, model);
  Handle given = stack;
  Items<LinkId> links(given);
  if (links.receive(f.status)) return f.fail();
  for (std::int32_t j = 1; j <= m; ++j) {
    LinkId link = 0;
    std::int32_t cls = 0, word = 0;
    Element target = 0;
    if (links.read(j, link, f.status) || gmlanl(model, owner, link, cls, target, word, f.status))
      return log.failed();
    for (std::int32_t k = 0; k < n; ++k) {
      LinkId made = 0;
      const int linked = gmlecr(model, owner, cls, elements[k], made, f.status);
      if (log.made(linked, definition::wrote::kHostLink, owner, made, cls)) return log.failed();
    }
  }
  return f.done();
}

}  // namespace gdt
