// The WarningList: one warning appended (T3GAWRN), warnings of a code removed (T3GEWRN).
//
// A list is six work stacks owned by the caller, named by six handles (0 = not made yet):
// codes (4 bytes), counts (12: integers, reals, texts of the warning), integers (4), reals (8),
// texts (80, blank-padded) and their significant lengths (4). Warning k is item k of the first
// two; its values follow those of warnings 1 .. k-1 on the other four.
#include <algorithm>
#include <array>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::OnError;
using frame::spec;

constexpr Code kPassed = 7;  // T3GEWRN hands this host code on unchanged
constexpr std::int32_t kTextItem = 80;
constexpr std::size_t kStacks = 6;

// The six handle variables of a list and a typed view of each.
struct List {
  explicit List(const std::array<Handle*, kStacks>& h)
      : handles(h),
        codes(*h[0]),
        counts(*h[1]),
        ints(*h[2]),
        reals(*h[3]),
        texts(*h[4]),
        lengths(*h[5]) {}

  std::array<Handle*, kStacks> handles;
  Items<std::int32_t> codes;
  Items<Counts3> counts;
  Items<std::int32_t> ints;
  Items<double> reals;
  Items<Chars80> texts;
  Items<std::int32_t> lengths;
};

// Two stacks of a list under one handle would mix their items, and be released twice.
bool distinct(const std::array<Handle*, kStacks>& h) {
  for (std::size_t i = 0; i < kStacks; ++i)
    for (std::size_t j = i + 1; j < kStacks; ++j)
      if (*h[i] != 0 && *h[i] == *h[j]) return false;
  return true;
}

// Makes a stack of the list when its handle is 0. A stack made here is held by the frame and,
// when `toCaller`, handed over (freed on the error exit).
template <StackItem T>
int ensure(Frame& f, Items<T>& items, Handle& h, bool toCaller) {
  if (h != 0) return kGoOn;
  return toCaller ? records::newResultStack(f, items) : records::newStack(f, items);
}

// Pushes `item` onto a stack of the list, made first when its handle is 0.
template <StackItem T>
int push(Frame& f, Items<T>& items, Handle& h, const T& item, bool toCaller) {
  if (ensure(f, items, h, toCaller)) return kFailed;
  std::int32_t n = 0;
  return items.push(item, n, f.status);
}

// Takes a stack the caller gave as one of T items; `count` is its count (0 for handle 0).
template <StackItem T>
int take(Frame& f, Items<T>& items, const Handle& h, std::int32_t& count) {
  count = 0;
  if (h == 0) return kGoOn;
  std::int32_t itemSize = 0;
  if (gusinf(h, itemSize, count, f.status)) return kFailed;
  return items.receive(f.status);
}

// Warning k of a list: its code and counts, and where its values start on stacks 3 to 5/6.
struct Warning {
  std::int32_t code = 0;
  Counts3 n{};
};

// The text stack and the length stack are made together, with the first text.
int ensureTexts(Frame& f, List& l, bool toCaller) {
  return ensure(f, l.texts, *l.handles[4], toCaller) ||
         ensure(f, l.lengths, *l.handles[5], toCaller);
}

// Copies warning `w`, whose values start after item `at` of each value stack, from `from` onto
// `to` (made on first need).
int copyWarning(Frame& f, List& from, List& to, const Warning& w, const Counts3& at) {
  if (push(f, to.codes, *to.handles[0], w.code, false) ||
      push(f, to.counts, *to.handles[1], w.n, false))
    return kFailed;
  for (std::int32_t i = at[0] + 1; i <= at[0] + w.n[0]; ++i) {
    std::int32_t v = 0;
    if (from.ints.read(i, v, f.status) || push(f, to.ints, *to.handles[2], v, false))
      return kFailed;
  }
  for (std::int32_t i = at[1] + 1; i <= at[1] + w.n[1]; ++i) {
    double v = 0.0;
    if (from.reals.read(i, v, f.status) || push(f, to.reals, *to.handles[3], v, false))
      return kFailed;
  }
  if (w.n[2] > 0 && ensureTexts(f, to, false)) return kFailed;
  for (std::int32_t i = at[2] + 1; i <= at[2] + w.n[2]; ++i) {
    Chars80 text{};
    std::int32_t length = 0;
    if (from.texts.read(i, text, f.status) || from.lengths.read(i, length, f.status) ||
        push(f, to.texts, *to.handles[4], text, false) ||
        push(f, to.lengths, *to.handles[5], length, false))
      return kFailed;
  }
  return kGoOn;
}

}  // namespace

// Appends one warning to the caller's WarningList: its code, its counts, then its integers,
// reals and texts (each text an 80-character item, its length beside it), making each stack it
// needs that does not exist yet. A count below 0, a text length outside 0..80, a null array for
// values it is given, two stacks under one handle or a stack of another item size is refused
// with 18151 and nothing pushed. A failed stack call loses the whole list: all six stacks are
// released and their handles set to 0 (code 18100; 4 when a release fails too).
int t3gawrn(const std::int32_t& code, const std::int32_t& nInt, const std::int32_t* ints,
            const std::int32_t& nReal, const double* reals, const std::int32_t& nText, TextIn texts,
            const std::int32_t* textLengths, std::int32_t& codeStack, std::int32_t& countStack,
            std::int32_t& intStack, std::int32_t& realStack, std::int32_t& textStack,
            std::int32_t& lengthStack, std::int32_t& err) {
  Frame f(spec("t3gawrn"), err);
  const std::array<Handle*, kStacks> handles{&codeStack, &countStack, &intStack,
                                             &realStack, &textStack,  &lengthStack};
  if (nInt < 0 || nReal < 0 || nText < 0 || (nInt > 0 && !ints) || (nReal > 0 && !reals))
    return f.raise(code::kBadArgument);
  if (nText > 0) {
    if (texts.len < 0 || texts.len > kTextItem || (texts.len > 0 && !texts.chars) || !textLengths)
      return f.raise(code::kBadArgument);
    for (std::int32_t i = 0; i < nText; ++i)
      if (textLengths[i] < 0 || textLengths[i] > kTextItem) return f.raise(code::kBadArgument);
  }
  if (!distinct(handles)) return f.raise(code::kBadArgument);

  // The item size of each stack it pushes onto is checked before anything is pushed.
  List list(handles);
  const int taken = list.codes.receive(f.status) || list.counts.receive(f.status) ||
                    (nInt > 0 && list.ints.receive(f.status)) ||
                    (nReal > 0 && list.reals.receive(f.status)) ||
                    (nText > 0 && (list.texts.receive(f.status) || list.lengths.receive(f.status)));
  if (taken && f.status == 0) return f.raise(code::kBadArgument);  // a stack of another item size
  // From here on the list goes with a failure: the error exit releases every stack of it.
  for (Handle* h : handles) {
    f.holdStack(*h);
    f.handOver(*h);
  }
  if (taken) return f.raise(code::kInternal);

  if (push(f, list.codes, codeStack, code, true) ||
      push(f, list.counts, countStack, Counts3{nInt, nReal, nText}, true))
    return f.raise(code::kInternal);
  for (std::int32_t i = 0; i < nInt; ++i)
    if (push(f, list.ints, intStack, ints[i], true)) return f.raise(code::kInternal);
  for (std::int32_t i = 0; i < nReal; ++i)
    if (push(f, list.reals, realStack, reals[i], true)) return f.raise(code::kInternal);
  if (nText > 0 && ensureTexts(f, list, true)) return f.raise(code::kInternal);
  const auto length = static_cast<std::size_t>(std::max(texts.len, 0));
  for (std::int32_t i = 0; i < nText; ++i) {
    Chars80 item;
    item.fill(' ');
    std::copy_n(texts.chars + static_cast<std::size_t>(i) * length, length, item.begin());
    if (push(f, list.texts, textStack, item, true) ||
        push(f, list.lengths, lengthStack, textLengths[i], true))
      return f.raise(code::kInternal);
  }
  return f.done();
}

// Removes from the caller's WarningList the warnings with `code`: every one (occurrence 0) or
// the n-th from the start. The kept warnings are copied, in order, into six new stacks that
// replace the caller's (0 for a stack that received nothing); the old stacks are released
// after the new handles are the caller's, so the caller's handles always name live stacks. A
// list without that code, or without a first stack, stays as it is. A negative occurrence, or a
// list whose counts disagree with its stacks, is refused with 18151. A failure while the new
// list is built leaves the caller's list as it was (host code 7 passed on, else 18100); a
// failed release of an old stack gives 4, the new list in place.
int t3gewrn(const std::int32_t& code, const std::int32_t& occurrence, std::int32_t& codeStack,
            std::int32_t& countStack, std::int32_t& intStack, std::int32_t& realStack,
            std::int32_t& textStack, std::int32_t& lengthStack, std::int32_t& err) {
  Frame f(spec("t3gewrn"), err);
  const auto failed = [&] { return f.status == kPassed ? f.fail() : f.raise(code::kInternal); };
  const std::array<Handle*, kStacks> handles{&codeStack, &countStack, &intStack,
                                             &realStack, &textStack,  &lengthStack};
  if (occurrence < 0 || !distinct(handles)) return f.raise(code::kBadArgument);
  if (codeStack == 0) return f.done();
  std::int32_t itemSize = 0, warnings = 0, at = 0;
  if (gusinf(codeStack, itemSize, warnings, f.status)) return failed();
  if (asguss(codeStack, code, at, f.status)) return failed();
  if (at == 0) return f.done();

  List old(handles);
  std::array<std::int32_t, kStacks> count{warnings};
  if (old.codes.receive(f.status) || take(f, old.counts, countStack, count[1]) ||
      take(f, old.ints, intStack, count[2]) || take(f, old.reals, realStack, count[3]) ||
      take(f, old.texts, textStack, count[4]) || take(f, old.lengths, lengthStack, count[5]))
    return f.status == 0 ? f.raise(code::kBadArgument) : failed();
  if (count[1] != count[0] || count[5] != count[4]) return f.raise(code::kBadArgument);

  std::array<Handle, kStacks> fresh{};
  List built({&fresh[0], &fresh[1], &fresh[2], &fresh[3], &fresh[4], &fresh[5]});
  Counts3 offset{};  // values of the warnings before warning k, on stacks 3, 4 and 5/6
  std::int32_t seen = 0;
  for (std::int32_t k = 1; k <= count[0]; ++k) {
    Warning w;
    if (old.codes.read(k, w.code, f.status) || old.counts.read(k, w.n, f.status)) return failed();
    for (std::size_t j = 0; j < 3; ++j)
      if (w.n[j] < 0 || w.n[j] > count[j + 2] - offset[j]) return f.raise(code::kBadArgument);
    bool removed = false;
    if (w.code == code) removed = occurrence == 0 || ++seen == occurrence;
    if (!removed && copyWarning(f, old, built, w, offset)) return failed();
    for (std::size_t j = 0; j < 3; ++j) offset[j] += w.n[j];
  }
  for (std::size_t j = 0; j < 3; ++j)
    if (offset[j] != count[j + 2]) return f.raise(code::kBadArgument);

  // The new list becomes the caller's on both exits, then the old stacks go.
  std::array<Handle, kStacks> before{};
  for (std::size_t i = 0; i < kStacks; ++i) {
    before[i] = *handles[i];
    f.holdStack(before[i]);
    *handles[i] = fresh[i];
    f.handOver(*handles[i], OnError::Kept);
  }
  for (Handle& h : before)
    if (f.release(h)) {
      f.status = 0;  // the default code: the removal is done, an old stack is not released
      return f.fail();
    }
  return f.done();
}

}  // namespace gdt
