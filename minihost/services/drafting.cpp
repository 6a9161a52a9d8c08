// Drafting: the host drafting group of an annotation, the drafting standard, view frames, the
// test of two axes and the label text of an annotation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

// The drafting parameter that names the standard, its value type (texts of 16 characters) and
// the one value this host keeps of it.
constexpr std::string_view kStandardParameter = "UNMSTD";
constexpr std::int32_t kTextType = 18;
constexpr std::int32_t kStandardLength = 16;

}  // namespace

// The group of `annotation` as a new 4-byte stack, the leader first; `leads` is 1 when the
// annotation is that leader. An annotation in no group gets no stack and a count of 0.
int gyregp(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& leads,
           std::int32_t& count, std::int32_t& members, std::int32_t& err) {
  leads = count = members = 0;
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, annotation, err)) return 1;
  const model::Id leader = m->draftingLeader(annotation);
  if (leader == 0) return 0;
  Host::Draft<WorkStack> group = Host::current().draftStack(4);
  WorkStack& s = group.item();
  s.bytes.resize(static_cast<std::size_t>(m->draftingGroupSize(annotation)) * 4);
  std::size_t at = 0;
  for (model::Id e = leader; e != 0 && at < s.bytes.size(); e = m->nextInDraftingGroup(e), at += 4)
    std::memcpy(s.bytes.data() + at, &e, 4);
  leads = leader == annotation ? 1 : 0;
  count = s.count();
  members = group.keep();
  return 0;
}

// Makes the named standard current for the model; a blank name keeps the current one. The name
// is taken as given (without trailing blanks), of up to 16 characters.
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

// Reads a drafting parameter. This host keeps one: "UNMSTD", one text of 16 characters, the
// current standard blank-padded. Any other name, value type or count is a bad argument and
// nothing is written. The context word is handed back as given.
int gyrcpn(const std::int32_t& model, gdt::TextIn name, const std::int32_t& valueType,
           const std::int32_t& count, void* values, std::int32_t& /*context*/, std::int32_t& err) {
  const std::int32_t type = valueType, n = count;
  model::Model* m = modelOf(model, err);
  if (!m) return 1;
  const gdt::TextIn given = access::given(name);
  if (given.len < 0) return fail(err, code::kBadArgument);
  const std::string_view key =
      given.view().substr(0, static_cast<std::size_t>(gdt::significantLength(given)));
  if (key != kStandardParameter || type != kTextType || n != 1 || !values)
    return fail(err, code::kBadArgument);
  gdt::padCopy({static_cast<char*>(values), kStandardLength}, m->draftingStandard());
  return 0;
}

// The ViewAxisFrame (nine reals, interleaved by coordinate) of the drafting view that carries an
// element, asked in mode 1: the frame a fixture set for the element, else for an annotation
// (host type 37 or 98) the plain frame of a view on x and y. Another element, another mode or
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

namespace {

// The cell of an annotation that holds its label text, as four words: the access (1 read, 0
// write), the annotation's own text block (0; the host keeps no other), the field (2, the label
// text) and its line (1). The label holds at most 132 characters.
constexpr std::array<std::int32_t, 4> kReadLabel{1, 0, 2, 1};
constexpr std::array<std::int32_t, 4> kWriteLabel{0, 0, 2, 1};
constexpr auto kLabelLength = static_cast<std::int32_t>(model::Model::kMaxAnnotationText);

bool isCell(const std::int32_t* address, const std::array<std::int32_t, 4>& cell) {
  return address && std::equal(cell.begin(), cell.end(), address);
}

// The annotation (host type 37) `id` of `m`; another live element is a bad argument.
const model::Element* annotationIn(model::Model* m, model::Id id, std::int32_t& err) {
  const model::Element* e = elementIn(m, id, err);
  if (e && e->type != model::type::kAnnotation) {
    err = code::kBadArgument;
    return nullptr;
  }
  return e;
}

}  // namespace

// The label text of an annotation, read at (1, 0, 2, 1): blank-padded to 132 characters, with
// its length (0 for none). Another address, or a text of fewer than 132 characters, is a bad
// argument and nothing is written.
int gyraxa(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t* address,
           std::int32_t& length, gdt::Text text, std::int32_t& err) {
  const model::Id id = annotation;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  if (!annotationIn(m, id, err)) return 1;
  if (!isCell(address, kReadLabel) || !text.chars || text.len < kLabelLength)
    return fail(err, code::kBadArgument);
  const std::string label = m->annotationText(id);
  gdt::padCopy({text.chars, kLabelLength}, label);
  length = static_cast<std::int32_t>(label.size());
  return 0;
}

// Writes the label text of an annotation at (0, 0, 2, 1): exactly `length` characters of the
// text (0 clears it). a and b say how the host lays the text out (-1: keep the annotation's text
// style, 0: keep its place); this host keeps no layout, so they are not read. Another address,
// or a length outside 0..132 or beyond the text, is a bad argument and nothing is written.
int gymaxc(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t* address,
           const std::int32_t& /*a*/, const std::int32_t& /*b*/, const std::int32_t& length,
           gdt::TextIn text, std::int32_t& err) {
  const std::int32_t n = length;
  model::Model* m = modelOf(model, err);
  if (!annotationIn(m, annotation, err)) return 1;
  const gdt::TextIn t = access::given(text);
  if (!isCell(address, kWriteLabel) || n < 0 || n > kLabelLength || n > t.len)
    return fail(err, code::kBadArgument);
  m->setAnnotationText(annotation, t.view().substr(0, static_cast<std::size_t>(n)));
  return 0;
}

}  // namespace minihost::svc
