// Name and text records: the name record of a tolerance (GT3WNOA), a name-label pair
// (GT3TNOA), an identifier text under the first free record number (gt3wudb), a text kept for an
// element by the sibling (GT3ADT).
#include <algorithm>
#include <array>
#include <bitset>

#include "definition/definition.hpp"
#include "frame/codes.hpp"
#include "definition/journal.hpp"
#include "frame/frame.hpp"
#include "gdt/relations.hpp"
#include "host/stubs.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

constexpr std::int32_t kTextItem = 8;
constexpr std::int32_t kNameVersion = 7;  // stamped on the owner by a name record
constexpr std::int32_t kTextVersion = 4;  // stamped on an element given a text
constexpr std::int32_t kMaxIdentifier = 80;

// Notes for deletion the links of class 126 that `holder` holds to `target`, but for the first
// one when `keepOne`; `kept` tells whether one was kept.
int dropLaterLinksTo(Frame& f, const Model& model, definition::Journal& j, Element holder,
                     Element target, bool keepOne, bool& kept) {
  kept = false;
  for (std::int32_t start = 1;; ++start) {
    const std::int32_t one = 1;
    Element to = 0;
    LinkId link = 0;
    if (t3grcsa(model, holder, rel::kLinkNameLabel, start, one, &to, &link, f.status))
      return kFailed;
    if (link == 0) return kGoOn;
    if (to != target) continue;  // another element's: it stays
    if (keepOne && !kept) {
      kept = true;
      continue;
    }
    if (j.later(definition::wrote::kSiblingLink, holder, link, rel::kLinkNameLabel)) return kFailed;
  }
}
}  // namespace

// Writes the name record (data record 2) of tolerance S: the two numbers, the name and the two
// 16-character texts in 8-character pieces; then stamps VersionLevel 7 on S's owner. On failure
// both are as they were.
int gt3wnoa(const std::int32_t& model, const std::int32_t& satellite, const std::int32_t& first,
            TextIn name, TextIn text1, TextIn text2, const std::int32_t& second,
            std::int32_t& err) {
  Frame f(spec("gt3wnoa"), err);
  const std::array<std::int32_t, 2> ints{first, second};
  FixedText<5 * kTextItem> texts;
  padCopy({texts.chars, 8}, name.view());
  padCopy({texts.chars + 8, 16}, text1.view());
  padCopy({texts.chars + 24, 16}, text2.view());
  if (f.selectPool()) return f.fail();
  Element owner = 0;
  std::int32_t type = 0, subtype = 0, nI = 0, nR = 0, nS = 0;
  if (gt3rtl(model, satellite, owner, type, subtype, nI, nR, nS, f.status)) return f.fail();
  definition::Journal j(f, model);
  const std::int32_t nInt = 2, none = 0, nText = 5;
  if (j.rememberRecord(satellite, rel::kRecordName) ||
      gmdwri(model, satellite, rel::kRecordName, nInt, ints.data(), none, nullptr, none, nullptr,
             nText, TextIn{texts.chars, kTextItem}, f.status))
    return j.failed();
  if (definition::raiseLevel(f, model, owner, kNameVersion, &j)) return j.failed();
  return f.done();
}

// Gives element E the name label L: record 125 (the side and two offsets) on E, and links 126
// from E to L and back. E's earlier pair goes: E's first link 126 is re-pointed to L; its others,
// and on each earlier label that label's links 126 back to E, are deleted last. On failure the
// model is as it was, unless a deletion failed after its work (the new pair stands) or the host
// refused one (the old links deleted before it stay deleted).
int gt3tnoa(const std::int32_t& model, const std::int32_t& element, const std::int32_t& label,
            const std::int32_t& side, const double& offset1, const double& offset2,
            std::int32_t& err) {
  Frame f(spec("gt3tnoa"), err);
  if (f.selectPool()) return f.fail();
  definition::Journal j(f, model);
  // E's earlier pair, read before anything is written.
  LinkId kept = 0;        // E's link 126 re-pointed to L
  Element keptTo = 0;     // its label
  bool backHeld = false;  // L holds its link back to E already
  for (std::int32_t start = 1;; ++start) {
    const std::int32_t one = 1;
    Element to = 0;
    LinkId link = 0;
    if (t3grcsa(model, element, rel::kLinkNameLabel, start, one, &to, &link, f.status))
      return f.fail();
    if (link == 0) break;
    if (kept == 0 && to != 0) {
      kept = link;
      keptTo = to;
    } else if (j.later(definition::wrote::kSiblingLink, element, link, rel::kLinkNameLabel)) {
      return f.fail();
    }
    if (to == 0) continue;  // an erased label holds no link back
    bool held = false;
    if (dropLaterLinksTo(f, model, j, to, element, to == label, held)) return f.fail();
    if (to == label) backHeld = held;
  }

  const std::array<double, 2> offsets{offset1, offset2};
  const std::int32_t one = 1, none = 0, two = 2;
  if (j.rememberRecord(element, rel::kRecordNameLabel) ||
      gmdwri(model, element, rel::kRecordNameLabel, one, &side, none, nullptr, two, offsets.data(),
             none, TextIn{}, f.status))
    return j.failed();
  LinkId link = 0;
  if (kept == 0) {
    const int made = t3glecr(model, element, rel::kLinkNameLabel, label, link, f.status);
    if (j.made(made, definition::wrote::kSiblingLink, element, link)) return j.failed();
  } else if (keptTo != label && j.repoint(element, kept, keptTo, label)) {
    return j.failed();
  }
  if (!backHeld) {
    link = 0;
    const int made = t3glecr(model, label, rel::kLinkNameLabel, element, link, f.status);
    if (j.made(made, definition::wrote::kSiblingLink, label, link)) return j.failed();
  }
  if (j.finish()) return j.failed();
  return f.done();
}

int gt3wudb(const std::int32_t& model, const std::int32_t& element, const std::int32_t& n,
            TextIn text, std::int32_t& number, std::int32_t& err) {
  Frame f(spec("gt3wudb"), err);
  number = 0;
  if (n < 0 || n > kMaxIdentifier) return f.raise(code::kBadArgument);
  if (f.selectPool()) return f.fail();
  std::int32_t count = 0;
  if (gmdrnd(model, element, count, f.status)) return f.fail();
  // The numbers in use in 401..15999, one bit each.
  std::bitset<rel::kIdentifierEnd - rel::kIdentifierFirst> used;
  if (count > 0) {
    Handle array = 0;
    std::int32_t* numbers = nullptr;
    if (records::heldArray(f, array, [&] { return giali4(count, array, numbers, f.status); }))
      return f.fail();
    if (gmdrds(model, element, count, numbers, f.status)) return f.fail();
    for (std::int32_t i = 0; i < count; ++i)
      if (numbers[i] >= rel::kIdentifierFirst && numbers[i] < rel::kIdentifierEnd)
        used.set(static_cast<std::size_t>(numbers[i] - rel::kIdentifierFirst));
    if (f.releaseArray(array)) return f.fail();
  }
  std::int32_t r = rel::kIdentifierFirst;
  while (r < rel::kIdentifierEnd && used.test(static_cast<std::size_t>(r - rel::kIdentifierFirst)))
    ++r;
  if (r == rel::kIdentifierEnd) return f.raise(code::kRefused);
  FixedText<kMaxIdentifier> buffer;
  padCopy(buffer, text.view().substr(0, static_cast<std::size_t>(n)));
  const std::int32_t pieces = n >= 1 ? (n - 1) / kTextItem + 1 : 1, none = 0;
  definition::Journal j(f, model);  // a record written and then reported failed goes
  if (j.remember(definition::wrote::kNoRecord, element, r) ||
      gmdwri(model, element, r, none, nullptr, none, nullptr, none, nullptr, pieces,
             TextIn{buffer.chars, kTextItem}, f.status))
    return j.failed();
  number = r;
  return f.done();
}

// Hands a text of `length` characters (0..80) to the sibling for an element and raises the
// element to VersionLevel 4 (a higher level stays).
int gt3adt(const std::int32_t& model, const std::int32_t& element, TextIn text,
           const std::int32_t& length, std::int32_t& err) {
  Frame f(spec("gt3adt"), err);
  if (length < 0 || length > kMaxIdentifier) return f.raise(code::kBadArgument);
  if (f.selectPool()) return f.fail();
  // The level goes first: the sibling keeps no text to put back, so the text is the last write
  // and a failure takes back the level.
  definition::Journal log(f, model);
  if (definition::raiseLevel(f, model, element, kTextVersion, &log)) return log.failed();
  if (t3gmad3(model, element, text, length, f.status)) return log.failed();
  return f.done();
}

}  // namespace gdt
