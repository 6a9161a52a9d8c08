// Drafting: the host drafting group of an annotation, the drafting standards with their
// parameters, DraftingContext and parameter tables, view frames and the test of two axes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <span>
#include <string_view>
#include <type_traits>

#include "gdt/drafting_parameters.hpp"
#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

// The drafting parameter that is the standard's own name, and the length of that name.
constexpr std::string_view kStandardParameter = "UNMSTD";
constexpr std::int32_t kStandardLength = 16;

}  // namespace

// The group of `annotation` as a new 4-byte stack: for its owner (`leads` 1) the members in
// the order they joined, without the owner; for a member its owner alone. An annotation in no
// group gets no stack and a count of 0.
int gyregp(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& leads,
           std::int32_t& count, std::int32_t& members, std::int32_t& err) {
  leads = count = members = 0;
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, annotation, err)) return 1;
  const model::Id owner = m->draftingLeader(annotation);
  const std::int32_t size = m->draftingGroupSize(annotation);
  if (owner == 0 || size < 2) return 0;
  const bool leading = owner == annotation;
  Host::Draft<WorkStack> group = Host::current().draftStack(4);
  WorkStack& s = group.item();
  s.bytes.resize(static_cast<std::size_t>(leading ? size - 1 : 1) * 4);
  if (leading) {
    std::size_t at = 0;
    for (model::Id e = m->nextInDraftingGroup(owner); e != 0 && at < s.bytes.size();
         e = m->nextInDraftingGroup(e), at += 4)
      std::memcpy(s.bytes.data() + at, &e, 4);
  } else {
    std::memcpy(s.bytes.data(), &owner, 4);
  }
  leads = leading ? 1 : 0;
  count = s.count();
  members = group.keep();
  return 0;
}

// `member` joins the group of `owner`, at its end; the group is made when the owner leads none.
// A member of that group already stays where it is. Refused with kGroupRefused: owner = member,
// a member in another group or owning one, an owner that is a member of another group.
int gycgrp(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& member,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!access::liveAnnotationIn(m, owner, err) || !access::liveAnnotationIn(m, member, err))
    return 1;
  if (member != owner && m->draftingLeader(member) == owner) return 0;
  if (!m->joinDraftingGroup(owner, member)) return fail(err, code::kGroupRefused);
  return 0;
}

// `element` leaves its group, the others keeping their order; an owner dissolves its group.
// An element in no group is left as it is.
int gydgrp(const std::int32_t& model, const std::int32_t& element, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  m->leaveDraftingGroup(element);
  return 0;
}

// Makes the named standard current for the model; a blank name keeps the current one. The name
// is taken as given (without trailing blanks), of up to 16 characters; a name the model has no
// standard of makes one of the host's defaults (every value 0, no table entry).
int gylin2(const std::int32_t& model, gdt::TextIn standard, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  const gdt::TextIn name = access::given(standard);
  if (name.len < 0) return fail(err, code::kBadArgument);
  const std::int32_t n = gdt::significantLength(name);
  if (n > kStandardLength) return fail(err, code::kBadArgument);
  if (n > 0) m->setDraftingStandard(name.view().substr(0, static_cast<std::size_t>(n)));
  return 0;
}

namespace {

using gdt::drafting::kCatalogue;
using gdt::drafting::kParameterCount;

// The catalogue row of parameter `name` (its significant characters), checked against the type
// and count a call gives and the values it hands; kParameterCount with kBadArgument for a name
// outside the catalogue, another type or count, or no values.
std::size_t rowOf(gdt::TextIn name, std::int32_t type, std::int32_t count, const void* values,
                  std::int32_t& err) {
  const gdt::TextIn given = access::given(name);
  const std::size_t row = given.len < 0
                              ? kParameterCount
                              : gdt::drafting::indexOf(given.view().substr(
                                    0, static_cast<std::size_t>(gdt::significantLength(given))));
  if (row == kParameterCount || kCatalogue[row].type != type || kCatalogue[row].count != count ||
      !values) {
    err = code::kBadArgument;
    return kParameterCount;
  }
  return row;
}

bool isStandardName(std::size_t row) { return kCatalogue[row].name == kStandardParameter; }

}  // namespace

// Reads every value of a parameter of the current standard, of the catalogue's type and count
// (gdt/drafting_parameters.hpp): "UNMSTD" is the standard's name, blank-padded to 16. Another
// name, type or count is a bad argument and nothing is written. The context word is handed back
// as given.
int gyrcpn(const std::int32_t& model, gdt::TextIn name, const std::int32_t& valueType,
           const std::int32_t& count, void* values, std::int32_t& /*context*/, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  const std::size_t row = rowOf(name, valueType, count, values, err);
  if (row == kParameterCount) return 1;
  const model::DraftingStandard& s = m->drafting().current();
  if (isStandardName(row)) {
    gdt::padCopy({static_cast<char*>(values), kStandardLength}, m->draftingStandard());
  } else if (kCatalogue[row].type == gdt::drafting::kIntegers) {
    const std::span<const std::int32_t> v = s.ints(row);
    std::memcpy(values, v.data(), v.size_bytes());
  } else {
    const std::span<const double> v = s.reals(row);
    std::memcpy(values, v.data(), v.size_bytes());
  }
  return 0;
}

// Writes every value of a parameter of the current standard, of the catalogue's type and count.
// Another name, type or count is a bad argument, "UNMSTD" (the standard's name) fails with
// kParameterReadOnly; nothing is written then. The call log notes the name and the values. With
// the host's switch set (Host::fontHeights), a write of "UGRPRG" also sets "IAFHAU" to the height
// of the font written, which the log does not show.
int gymcpn(const std::int32_t& model, gdt::TextIn name, const std::int32_t& valueType,
           const std::int32_t& count, const void* values, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  const std::size_t row = rowOf(name, valueType, count, values, err);
  if (row == kParameterCount) return 1;
  if (isStandardName(row)) return fail(err, code::kParameterReadOnly);
  model::DraftingStandard& s = m->drafting().current();
  testing::CallLog& log = Host::current().log();
  log.noteText(kCatalogue[row].name);
  if (kCatalogue[row].type == gdt::drafting::kIntegers) {
    const std::span<std::int32_t> v = s.ints(row);
    std::memcpy(v.data(), values, v.size_bytes());
    for (std::int32_t x : v) log.note(x);
    if (kCatalogue[row].name == gdt::drafting::param::kUgrprg.name) {
      const std::map<std::int32_t, double>& heights = Host::current().fontHeights;
      if (const auto h = heights.find(v[0]); h != heights.end())
        s.set(gdt::drafting::param::kIafhau, {h->second});
    }
  } else {
    const std::span<double> v = s.reals(row);
    std::memcpy(v.data(), values, v.size_bytes());
    for (double x : v) log.noteReal(x);
  }
  return 0;
}

namespace {

// The DraftingContext as gyusec leaves it in the caller's areas: in area 1 a tag, the model, the
// current standard's name and every value of its parameters; in area 2 the tag again. The tag is
// a mark and a digest of what follows it in area 1, so that gyurec takes only areas that one
// save filled. The host keeps nothing per save.
constexpr std::size_t kArea1Size = 2384, kArea2Size = 6256;  // what the module's savers reserve
constexpr std::array<char, 8> kContextMark{'D', 'C', 'O', 'N', 'T', 'E', 'X', 'T'};

struct ContextTag {
  std::array<char, 8> mark{};
  std::uint64_t digest = 0;
};
struct SavedContext {
  ContextTag tag;
  std::int32_t model = 0;
  std::array<char, kStandardLength> standard{};
  std::array<std::int32_t, model::kParameterInts> ints{};
  std::array<double, model::kParameterReals> reals{};
};
static_assert(sizeof(SavedContext) <= kArea1Size && sizeof(ContextTag) <= kArea2Size);
static_assert(std::is_trivially_copyable_v<SavedContext>);

// 64-bit FNV-1a over the saved fields after the tag.
std::uint64_t digestOf(const SavedContext& c) {
  std::uint64_t h = 14695981039346656037ull;
  const auto add = [&h](const void* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(p)[i];
      h *= 1099511628211ull;
    }
  };
  add(&c.model, sizeof c.model);
  add(c.standard.data(), sizeof c.standard);
  add(c.ints.data(), sizeof c.ints);
  add(c.reals.data(), sizeof c.reals);
  return h;
}

}  // namespace

// Saves the DraftingContext of the model (its current standard and every value of it) into the
// two areas, which hold at least 2384 and 6256 bytes; it takes the first bytes of each (area 2
// the tag only) and nothing past them. A save into areas that hold one replaces it.
int gyusec(const std::int32_t& model, void* area1, void* area2, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (!area1 || !area2) return fail(err, code::kBadArgument);
  const model::DraftingStandard& s = m->drafting().current();
  SavedContext c;
  c.model = model;
  gdt::padCopy({c.standard.data(), kStandardLength}, m->draftingStandard());
  c.ints = s.intValues;
  c.reals = s.realValues;
  c.tag.mark = kContextMark;
  c.tag.digest = digestOf(c);
  std::memcpy(area1, &c, sizeof c);
  std::memcpy(area2, &c.tag, sizeof c.tag);
  return 0;
}

// Restores the DraftingContext gyusec saved into the two areas: its standard is current again
// and every value of it is written back. Areas that hold no context saved for this model (no
// mark, tags that differ, a digest that fails) fail with kNoDraftingContext and nothing changes.
int gyurec(const std::int32_t& model, const void* area1, const void* area2, std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  if (!area1 || !area2) return fail(err, code::kBadArgument);
  SavedContext c;
  ContextTag tag2;
  std::memcpy(&c, area1, sizeof c);
  std::memcpy(&tag2, area2, sizeof tag2);
  const std::string_view standard(c.standard.data(), c.standard.size());
  if (c.tag.mark != kContextMark || tag2.mark != kContextMark || c.tag.digest != tag2.digest ||
      c.tag.digest != digestOf(c) || c.model != model ||
      model::trimmedName(standard, kStandardLength).empty())
    return fail(err, code::kNoDraftingContext);
  model::DraftingStandard& s = m->drafting().select(standard);
  s.intValues = c.ints;
  s.realValues = c.reals;
  return 0;
}

namespace {

// The table of `kind` of the current standard of the host's model; null with kBadArgument for a
// kind no standard has.
const model::ParameterTable* tableOf(std::int32_t kind, std::int32_t& err) {
  const model::ParameterTable* t = Host::current().model().drafting().current().table(kind);
  if (!t) err = code::kBadArgument;
  return t;
}

// The entry named `name` of table `kind`; null with kNoTableEntry for none (kBadArgument for a
// kind no standard has).
const model::TableEntry* entryNamed(gdt::TextIn name, std::int32_t kind, std::int32_t& err) {
  const model::ParameterTable* t = tableOf(kind, err);
  if (!t) return nullptr;
  const model::TableEntry* e = t->at(t->cursorOf(access::given(name).view()));
  if (!e) err = code::kNoTableEntry;
  return e;
}

constexpr auto kEntryName = static_cast<std::int32_t>(model::kEntryNameLength);

std::int32_t countOf(std::size_t n) { return static_cast<std::int32_t>(n); }

}  // namespace

// The name of the entry of table `kind` at `cursor`, blank-padded to 16 characters. A name field
// shorter than 16 is a bad argument; no entry at the cursor fails with kNoTableEntry.
int gyrpnm(const std::int32_t& kind, const std::int32_t& cursor, gdt::Text name,
           std::int32_t& err) {
  const std::int32_t at = cursor;
  const model::ParameterTable* t = tableOf(kind, err);
  if (!t) return 1;
  if (!name.chars || name.len < kEntryName) return fail(err, code::kBadArgument);
  const model::TableEntry* e = t->at(at);
  if (!e) return fail(err, code::kNoTableEntry);
  gdt::padCopy({name.chars, kEntryName}, e->name);
  return 0;
}

// How many doubles, integers and texts the entry named `name` of table `kind` holds. No entry of
// that name fails with kNoTableEntry and nothing is written.
int gyrpin(gdt::TextIn name, const std::int32_t& kind, std::int32_t& nReal, std::int32_t& nInt,
           std::int32_t& nText, std::int32_t& err) {
  const model::TableEntry* e = entryNamed(name, kind, err);
  if (!e) return 1;
  nReal = countOf(e->reals.size());
  nInt = countOf(e->ints.size());
  nText = countOf(e->texts.size());
  return 0;
}

// The values of the entry named `name` of table `kind`: exactly as many doubles, integers and
// texts as gyrpin counts, the texts one after the other, 16 characters each, in `texts`, and one
// integer per text. A text field whose declared length has no room for them all, or a missing
// array for values the entry has, is a bad argument; no entry of that name fails with
// kNoTableEntry. Nothing is written then.
int gyrpds(gdt::TextIn name, const std::int32_t& kind, double* reals, std::int32_t* ints,
           gdt::Text texts, std::int32_t* textInts, std::int32_t& err) {
  const model::TableEntry* e = entryNamed(name, kind, err);
  if (!e) return 1;
  const std::size_t nText = e->texts.size();
  const bool room = nText == 0 || (texts.chars && textInts && texts.len >= 0 &&
                                   static_cast<std::size_t>(texts.len) >= nText * kEntryName);
  if ((!e->reals.empty() && !reals) || (!e->ints.empty() && !ints) || !room)
    return fail(err, code::kBadArgument);
  std::copy(e->reals.begin(), e->reals.end(), reals);
  std::copy(e->ints.begin(), e->ints.end(), ints);
  for (std::size_t i = 0; i < nText; ++i)
    gdt::padCopy({texts.chars + i * model::kEntryNameLength, kEntryName}, e->texts[i]);
  std::copy_n(e->textInts.begin(), std::min(nText, e->textInts.size()), textInts);
  return 0;
}

// The cursor of the entry of table `kind` after `previous` (0: the first), end flag 0. Past the
// last entry (or in an empty table) the end flag is 1 and next = previous. A previous cursor
// outside 0..n fails with kNoTableEntry and nothing is written.
int gyspee(const std::int32_t& kind, const std::int32_t& previous, std::int32_t& next,
           std::int32_t& endFlag, std::int32_t& err) {
  const std::int32_t from = previous;  // read before the outputs, which may share it
  const model::ParameterTable* t = tableOf(kind, err);
  if (!t) return 1;
  if (from < 0 || from > t->size()) return fail(err, code::kNoTableEntry);
  const bool end = from == t->size();
  next = end ? from : from + 1;
  endFlag = end ? 1 : 0;
  return 0;
}

namespace {
constexpr std::size_t kFormatFields = 26;     // the integers of tculsf's 24 fields
constexpr std::size_t kLeadingZeroField = 4;  // field 4 (integers 4..6), its second integer
constexpr std::int32_t kNumberFormats = 3;    // the table of numeric display formats
}  // namespace

// Decodes the numeric display format named `format` (table 3 of the current standard) into the
// 26 integers of its 24 fields: the second integer of field 4 is its LeadingZeroMode, every
// other one 0. No format of that name fails with kNoTableEntry and nothing is written.
int tculsf(gdt::TextIn format, std::int32_t* fields, std::int32_t& err) {
  const model::TableEntry* e = entryNamed(format, kNumberFormats, err);
  if (!e) return 1;
  if (!fields) return fail(err, code::kBadArgument);
  std::fill_n(fields, kFormatFields, 0);
  fields[kLeadingZeroField] = e->leadingZeroMode;
  return 0;
}

// The ViewAxisFrame (nine reals, interleaved by coordinate) of the drafting view that carries an
// element, asked in mode 1: the frame a fixture set for the element, else the frame of the view
// an annotation stands in, else for an annotation (host type 37 or 98) the plain frame of a view
// on x and y (access::viewFrameOf). Another element, another mode or
// no frame is a bad argument. The two work words come back 0.
int gytudb(const std::int32_t& model, const std::int32_t& element, const std::int32_t& mode,
           std::int32_t& word1, std::int32_t& word2, double* frame, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  const std::int32_t how = mode;
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  if (!e) return 1;
  if (how != 1 || !frame) return fail(err, code::kBadArgument);
  const std::array<double, 9>* f = access::viewFrameOf(*m, *e);
  if (!f) return fail(err, code::kBadArgument);
  word1 = word2 = 0;
  std::copy(f->begin(), f->end(), frame);
  return 0;
}

// The host drafting test of two axes U and V (three values each): the six one-byte flags and the
// multipliers mU, mV of the host's setting (Host::axisTest; by default the flags 0 and the
// multipliers 1.0), whatever the axes. The axes are not changed. A missing axis, or one that is
// not finite, is a bad argument and a zero one fails with 4710; nothing is written then.
int gymtst(const double* u, const double* v, std::uint8_t& flag1, std::uint8_t& flag2,
           std::uint8_t& flag3, double& mU, std::uint8_t& flag4, std::uint8_t& flag5,
           std::uint8_t& flag6, double& mV, std::int32_t& err) {
  if (!u || !v) return fail(err, code::kBadArgument);
  for (const double* axis : {u, v}) {
    const double length = std::hypot(axis[0], axis[1], axis[2]);
    if (!std::isfinite(length)) return fail(err, code::kBadArgument);
    if (!(length > geometry::kZeroLength)) return fail(err, code::kZeroVector);
  }
  const testing::AxisTestAnswer& a = Host::current().axisTest;
  flag1 = a.flags[0];
  flag2 = a.flags[1];
  flag3 = a.flags[2];
  flag4 = a.flags[3];
  flag5 = a.flags[4];
  flag6 = a.flags[5];
  mU = a.mU;
  mV = a.mV;
  return 0;
}

}  // namespace minihost::svc
