// Leaders of drafting annotations (gyatlp ... gydtlp), the drafting switch (tczl3d), and what the
// host keeps per annotation beside them: tcvapi's point and direction, the table variable
// "LVMECA" (tcbrte, tcbmte) and the descriptor count (gyucnv, tcglda).
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/model/leaders.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::annotationIn;
using access::elementIn;
using access::fail;
using access::modelOf;
using model::Point2;

namespace {

// The anchor points gygapt numbers.
constexpr auto kAnchors = static_cast<std::int32_t>(model::kAnchorCount);
constexpr std::int32_t kSides = 4;                   // anchor sides 1 to 4
constexpr std::int32_t kAttachModes = 2;             // attach modes 1 and 2
constexpr std::int32_t kDetachMode = 1;              // gydtlp's only mode
constexpr std::int32_t kUsable = 2, kNotUsable = 1;  // gyzsym's table entries
// tczl3d: its first argument, and the words that turn the switch on and off.
constexpr std::int32_t kSwitchKind = 2, kSwitchOn = 2, kSwitchOff = 0;
// The host table variable per annotation, of 4-byte integers, one value.
constexpr std::string_view kLvmeca = "LVMECA";
constexpr std::int32_t kIntegerVariable = 4, kVariableCount = 1;
// gyucnv's descriptors: the annotation's identifier with this bit set, so that neither the
// identifier nor an internal reference (giucnv) passes for one.
constexpr std::int32_t kDescriptorBit = 0x40000000;

// The state of live annotation `id` to write, made on first use.
model::AnnotationState& writable(model::Model& m, model::Id id) {
  return *model::annotationFor(m, id);
}

bool finite(double v) { return std::isfinite(v); }
bool finitePoint(const double* p) { return finite(p[0]) && finite(p[1]); }
bool within(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

double squaredDistance(Point2 a, Point2 b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

// Whether the refusal a fixture set applies to a leader of `count` points, attached in `mode`.
bool refuses(const model::LeaderRefusal& r, std::int32_t count, std::int32_t mode) {
  return r.code != 0 && (r.pointCount == 0 || r.pointCount == count) &&
         (r.attachMode == 0 || r.attachMode == mode);
}

// The table variable a call names, of the type and count it gives: "LVMECA", 4, 1. Another name
// fails with kNoTableVariable, another type or count is a bad argument.
bool variableIn(gdt::TextIn name, std::int32_t valueType, std::int32_t count, std::int32_t& err) {
  const gdt::TextIn n = access::given(name);
  if (n.view().substr(0, static_cast<std::size_t>(gdt::significantLength(n))) != kLvmeca) {
    err = code::kNoTableVariable;
    return false;
  }
  if (valueType != kIntegerVariable || count != kVariableCount) {
    err = code::kBadArgument;
    return false;
  }
  return true;
}

}  // namespace

// A new leader of `annotation`, numbered after its others: `count` (2 or 3) view points, the
// start first, anchored at anchor point `anchor` (1 to 9) on `side` (1 to 4), attached in mode
// 1 or 2 to the live element `attach`, which it does not follow (erasing it changes nothing of
// the leader). A three-point leader whose knee lies within t2 (girtol's second tolerance) of its
// end is refused with kLeaderKneeAtEnd; a refusal a fixture set on the annotation fails the call
// with its code. A refused call makes nothing. The call log notes the count, anchor, side, mode
// and element, and the points.
int gyatlp(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& count,
           const double* points, const std::int32_t& anchor, const std::int32_t& side,
           const std::int32_t& attachMode, const std::int32_t& attach, std::int32_t& err) {
  const std::int32_t n = count, a = anchor, sd = side, mode = attachMode;
  const model::Id id = annotation, target = attach;
  testing::CallLog& log = Host::current().log();
  for (const std::int32_t v : {n, a, sd, mode, target}) log.note(v);
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* s = annotationIn(m, id, err);
  if (!s || !elementIn(m, target, err)) return 1;
  if (!within(n, model::kMinLeaderPoints, model::kMaxLeaderPoints) || !points ||
      !within(a, 1, kAnchors) || !within(sd, 1, kSides) || !within(mode, 1, kAttachModes))
    return fail(err, code::kBadArgument);
  std::array<Point2, model::kMaxLeaderPoints> list{};
  for (std::int32_t i = 0; i < n; ++i) {
    if (!finitePoint(points + 2 * i)) return fail(err, code::kBadArgument);
    list[static_cast<std::size_t>(i)] = {points[2 * i], points[2 * i + 1]};
    log.noteReal(points[2 * i]);
    log.noteReal(points[2 * i + 1]);
  }
  const double t2 = m->tolerances[1];
  if (n == model::kMaxLeaderPoints && squaredDistance(list[1], list[2]) <= t2 * t2)
    return fail(err, code::kLeaderKneeAtEnd);
  if (refuses(s->leaderRefusal, n, mode)) return fail(err, s->leaderRefusal.code);
  model::AnnotationState& state = writable(*m, id);
  state.leaders.push_back(
      model::makeLeader(state, std::span<const Point2>(list.data(), static_cast<std::size_t>(n)), a,
                        sd, mode, target));
  return 0;
}

// The number of leaders of `annotation` and its presentation word; the other words 0.
int gynanl(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& count,
           std::int32_t& presentation, std::int32_t& word3, std::int32_t& word4,
           std::int32_t& word5, std::int32_t& err) {
  const model::Id id = annotation;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* s = annotationIn(m, id, err);
  count = presentation = word3 = word4 = word5 = 0;
  if (!s) return 1;
  count = static_cast<std::int32_t>(s->leaders.size());
  presentation = s->presentation;
  return 0;
}

// The number of leaders of `annotation`, as the sixth argument; the other words 0.
int gyganl(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& word1,
           std::int32_t& word2, std::int32_t& word3, std::int32_t& count, std::int32_t& word5,
           std::int32_t& word6, std::int32_t& word7, std::int32_t& word8, std::int32_t& err) {
  const model::Id id = annotation;  // read before the outputs, which may share it
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* s = annotationIn(m, id, err);
  word1 = word2 = word3 = count = word5 = word6 = word7 = word8 = 0;
  if (!s) return 1;
  count = static_cast<std::int32_t>(s->leaders.size());
  return 0;
}

// Leader `number` of `annotation`: its end symbol, two sizes, and its data, four doubles: the
// start (where the annotation's move took it) and the end, in view coordinates; the words 0.
// The leader is the one gyzsym and gymayn address from now on.
int gygayi(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& number,
           std::int32_t& symbol, double& size1, double& size2, std::int32_t& word1,
           std::int32_t& word2, double* data, std::int32_t& word3, std::int32_t& word4,
           std::int32_t& word5, std::int32_t& err) {
  const model::Id id = annotation;  // read before the outputs, which may share them
  const std::int32_t k = number;
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* s = annotationIn(m, id, err);
  symbol = word1 = word2 = word3 = word4 = word5 = 0;
  size1 = size2 = 0.0;
  if (!s) return 1;
  if (!data) return fail(err, code::kBadArgument);
  if (k < 1 || static_cast<std::size_t>(k) > s->leaders.size())
    return fail(err, code::kNoSuchLeader);
  model::AnnotationState& state = writable(*m, id);
  const model::LeaderState& l = state.leaders[static_cast<std::size_t>(k - 1)];
  const Point2 start = model::leaderStart(state, l), end = model::leaderEnd(l);
  symbol = l.symbol;
  size1 = l.size1;
  size2 = l.size2;
  data[0] = start[0];
  data[1] = start[1];
  data[2] = end[0];
  data[3] = end[1];
  state.lastLeaderRead = k;
  return 0;
}

// Which of the 13 end symbols the host can draw on the leader gygayi read last (leader 1 when
// none): 2 for those it can, 1 for the others. `data` is the leader data from its byte 16 on
// (the end point), not used but noted in the call log.
int gyzsym(const std::int32_t& model, const std::int32_t& annotation, const double* data,
           std::int32_t* usable, std::int32_t& err) {
  const model::Id id = annotation;
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* s = annotationIn(m, id, err);
  if (!s) return 1;
  if (!data || !usable) return fail(err, code::kBadArgument);
  const model::LeaderState* l = model::addressedLeader(*s);
  if (!l) return fail(err, code::kNoSuchLeader);
  testing::CallLog& log = Host::current().log();
  for (const double v : {data[0], data[1]}) log.noteReal(v);
  for (std::int32_t k = 1; k <= model::kEndSymbols; ++k)
    usable[k - 1] = model::symbolUsable(*l, k) ? kUsable : kNotUsable;
  return 0;
}

// Writes the leader gygayi read last (leader 1 when none): its end point (the first two doubles
// of `data`, the leader data from its byte 16 on), its end symbol (0 to 13), its second and
// first size (in that order) and the scale of its symbol. Sizes and scale are finite and not
// negative (a scale of 0 comes from a text style without a size); nothing is written otherwise.
// The call log notes the symbol, then the end point, the two sizes and the scale as given.
int gymayn(const std::int32_t& model, const std::int32_t& annotation, const double* data,
           const std::int32_t& symbol, const double& size2, const double& size1,
           const double& scale, std::int32_t& err) {
  const model::Id id = annotation;
  const std::int32_t sym = symbol;
  const double second = size2, first = size1, factor = scale;
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* s = annotationIn(m, id, err);
  if (!s) return 1;
  if (!data || !finitePoint(data) || !within(sym, 0, model::kEndSymbols) ||
      !(finite(second) && second >= 0.0) || !(finite(first) && first >= 0.0) ||
      !(finite(factor) && factor >= 0.0))
    return fail(err, code::kBadArgument);
  if (!model::addressedLeader(*s)) return fail(err, code::kNoSuchLeader);
  testing::CallLog& log = Host::current().log();
  log.note(sym);
  for (const double v : {data[0], data[1], second, first, factor}) log.noteReal(v);
  model::LeaderState& l = *model::addressedLeader(writable(*m, id));
  l.points[model::endIndex(l)] = {data[0], data[1]};
  l.symbol = sym;
  l.size1 = first;
  l.size2 = second;
  l.scale = factor;
  return 0;
}

// Detaches every leader of `annotation` (mode 1): it has none afterwards, and gyzsym and
// gymayn address leader 1 again. An annotation without leaders is no failure. The word is the
// caller's (it may hand the same storage on to gyatlp) and is left as it is.
int gydtlp(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& mode,
           std::int32_t& /*word*/, std::int32_t& err) {
  const model::Id id = annotation;
  const std::int32_t md = mode;
  model::Model* m = modelOf(model, err);
  const model::AnnotationState* s = annotationIn(m, id, err);
  if (!s) return 1;
  if (md != kDetachMode) return fail(err, code::kBadArgument);
  if (s->leaders.empty() && s->lastLeaderRead == 0) return 0;
  model::AnnotationState& state = writable(*m, id);
  state.leaders.clear();
  state.lastLeaderRead = 0;
  return 0;
}

// The host's drafting switch: (2, 2) turns it on, (2, 0) off, whatever it was; any other call
// changes nothing. The call log notes the two arguments.
void tczl3d(const std::int32_t& two, const std::int32_t& word) {
  Host& h = Host::current();
  h.log().note(two);
  h.log().note(word);
  if (two != kSwitchKind) return;
  if (word == kSwitchOn) h.draftingSwitch = true;
  if (word == kSwitchOff) h.draftingSwitch = false;
}

// From the internal reference of an annotation of the host's model (giucnv): a point, a 2D
// direction and a length, as a fixture set them (the origin, (1, 0) and 0 unless); kNoApiAnswer
// when a fixture made the host refuse them. The outputs are 0 after a failure; the work word
// is 0. The three words are the caller's (the annotation's words) and change nothing.
int tcvapi(const std::int32_t& internal, double* point, double* direction, double& length,
           std::int32_t& work, const std::int32_t& /*word1*/, const std::int32_t& /*word2*/,
           const std::int32_t& /*word3*/, std::int32_t& err) {
  const model::Id id = access::elementOfReference(internal);
  const model::AnnotationState* s = annotationIn(&Host::current().model(), id, err);
  length = 0.0;
  work = 0;
  if (!point || !direction) return fail(err, code::kBadArgument);
  point[0] = point[1] = direction[0] = direction[1] = 0.0;
  if (!s) return 1;
  if (s->apiRefuses) return fail(err, code::kNoApiAnswer);
  point[0] = s->apiPoint[0];
  point[1] = s->apiPoint[1];
  direction[0] = s->apiDirection[0];
  direction[1] = s->apiDirection[1];
  length = s->apiLength;
  return 0;
}

// The host table variable `name` of the annotation whose giucnz handle is given: "LVMECA", of
// one 4-byte integer (type 4, count 1), 0 unless written. The work word is 0.
int tcbrte(const std::int32_t& handle, gdt::TextIn name, const std::int32_t& valueType,
           const std::int32_t& count, std::int32_t& value, std::int32_t& work, std::int32_t& err) {
  const model::Id id = handle;  // read before the outputs, which may share it
  const std::int32_t type = valueType, n = count;
  const model::AnnotationState* s = annotationIn(&Host::current().model(), id, err);
  value = work = 0;
  if (!s || !variableIn(name, type, n, err)) return 1;
  value = s->lvmeca;
  return 0;
}

// Writes the host table variable `name` ("LVMECA", type 4, count 1) of the annotation whose
// giucnz handle is given. The work word is 0.
int tcbmte(const std::int32_t& handle, gdt::TextIn name, const std::int32_t& valueType,
           const std::int32_t& count, const std::int32_t& value, std::int32_t& work,
           std::int32_t& err) {
  const model::Id id = handle;  // read before the outputs, which may share them
  const std::int32_t type = valueType, n = count, v = value;
  model::Model& m = Host::current().model();
  const model::AnnotationState* s = annotationIn(&m, id, err);
  work = 0;
  if (!s || !variableIn(name, type, n, err)) return 1;
  writable(m, id).lvmeca = v;
  return 0;
}

// The descriptor of an annotation of the host's model, for tcglda; the other words 0.
int gyucnv(const std::int32_t& annotation, std::int32_t& descriptor, std::int32_t& word2,
           std::int32_t& word3, std::int32_t& word4, std::int32_t& err) {
  const model::Id id = annotation;  // read before the outputs, which may share it
  const model::AnnotationState* s = annotationIn(&Host::current().model(), id, err);
  descriptor = word2 = word3 = word4 = 0;
  if (!s) return 1;
  if ((id & kDescriptorBit) != 0) return fail(err, code::kBadArgument);
  descriptor = id | kDescriptorBit;
  return 0;
}

// The count of a descriptor from gyucnv: 1 unless a fixture set another. A value that is no such
// descriptor fails with kNotADescriptor; one whose annotation went with kNoElement.
int tcglda(const std::int32_t& descriptor, std::int32_t& count, std::int32_t& err) {
  const std::int32_t d = descriptor;  // read before the output, which may share it
  count = 0;
  if (d <= 0 || (d & kDescriptorBit) == 0) return fail(err, code::kNotADescriptor);
  const model::AnnotationState* s =
      annotationIn(&Host::current().model(), d & ~kDescriptorBit, err);
  if (!s) return 1;
  count = s->descriptorCount;
  return 0;
}

}  // namespace minihost::svc
