// Tolerance record readers: the satellite an annotation shows (gt3rst), the satellite of an
// owner by number (gt3rs1), the validated record of a satellite (gt3rto, gt3rtl), and the
// limits or fit text of a size tolerance (gt3rtd).
#include <algorithm>
#include <cstring>

#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "gdt/tolerance_definition.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "records/records.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;
using records::SatelliteHeader;

constexpr std::int32_t kLimits = 1;
constexpr std::int32_t kFitText = 2;

// An annotation's link that names its tolerance: +N (a SatelliteNumber) or the older 102.
bool namesTolerance(std::int32_t cls) {
  return cls == rel::kLinkSatelliteZone || recordTypeOf(cls) != 0;
}

// The shared step: the satellite numbered `n` on owner `owner`. For 102 the owner is itself the
// satellite, and its header gives the owner back.
int satelliteOf(Frame& f, const Model& model, std::int32_t n, Element& owner, Element& satellite) {
  satellite = 0;
  if (n == rel::kLinkSatelliteZone) {
    SatelliteHeader h;
    if (records::readHeader(model, owner, h, f.status)) return kFailed;
    satellite = owner;
    owner = h.owner;
    return kGoOn;
  }
  // Numbers from 1602 are taken down to the slot 1601 + 10k below them.
  if (n > kBaseType4) n = kBaseType4 + kNumberStep * ((n - kBaseType4) / kNumberStep);
  for (Element app = 0;;) {
    SatelliteHeader h;
    if (records::nextApplication(model, owner, app, h, f.status)) return kFailed;
    if (app == 0) return kGoOn;
    if (h.satelliteNamed() && h.number == n) {
      satellite = app;
      return kGoOn;
    }
  }
}

// gt3rto and gt3rtl: the validated record of satellite `s`; `values` is false for gt3rtl,
// which copies no value.
struct RecordOut {
  std::int32_t* ints;
  double* reals;
  Text strs;
};

int readRecord(Spec sp, const Model& model, Element s, Element& owner, std::int32_t& type,
               std::int32_t& subtype, std::int32_t& nInt, std::int32_t& nReal, std::int32_t& nStr,
               const RecordOut* out, std::int32_t& err) {
  Frame f(sp, err);
  if (f.selectPool()) return f.fail();
  owner = 0;
  SatelliteHeader h;
  bool valid = false;
  if (records::checkSatellite(model, s, h, valid, f.status)) return f.fail();
  if (!valid) return f.raise(code::kWrongElementType);
  owner = h.owner;
  // Only the values the reader counts are copied out.
  std::array<std::int32_t, kRecordInts> ints;
  std::array<double, kRecordReals> reals;
  std::array<char, 8 * kRecordTexts> texts;
  if (t3grvtl(model, owner, h.number, type, subtype, nInt, ints.data(), nReal, reals.data(), nStr,
              Text{texts.data(), 8}, f.status))
    return f.fail();
  if (!validPair(type, subtype)) {
    f.param(type);
    f.param(subtype);
    return f.raise(code::kInvalidPair);
  }
  // The reader refuses records larger than its buffers; counts beyond them would overrun the
  // caller's arrays, so they are refused here too.
  if (!kDefinitionBounds.hold(nInt, nReal, nStr)) return f.raise(code::kInternal);
  if (out) {
    const auto ni = static_cast<std::size_t>(nInt);
    const auto nr = static_cast<std::size_t>(nReal);
    const auto nt = static_cast<std::size_t>(nStr);
    std::copy_n(ints.begin(), ni, out->ints);
    std::copy_n(reals.begin(), nr, out->reals);
    for (std::size_t i = 0; i < nt; ++i)
      padCopy({out->strs.chars + i * static_cast<std::size_t>(out->strs.len), out->strs.len},
              std::string_view(texts.data() + i * 8, 8));
  }
  return f.done();
}

}  // namespace

// The satellite that annotation A shows and its owner (0 and 0 when it shows none). A secondary
// annotation (mark 115) answers for its main annotation.
int gt3rst(const std::int32_t& model, const std::int32_t& annotation, std::int32_t& satellite,
           std::int32_t& owner, std::int32_t& err) {
  Frame f(spec("gt3rst"), err);
  satellite = 0;
  owner = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, annotation, type, subtype, temporary, f.status)) return f.fail();
  if (type != type::kAnnotation) return f.raise(code::kWrongElementType);

  Element shown = annotation;
  std::int32_t secondary = 0;
  if (t3grmk(model, annotation, rel::kMarkSecondary, secondary, f.status)) return f.fail();
  if (secondary != 0) {
    const std::int32_t start = 0, one = 1;
    Element main = 0;
    LinkId link = 0;
    if (t3grcsa(model, annotation, rel::kLinkAdditionalText, start, one, &main, &link, f.status))
      return f.fail();
    if (main == 0) return f.done();  // a secondary annotation without its main one shows nothing
    shown = main;
  }

  LinkId link = 0;
  for (;;) {
    std::int32_t end = 0;
    const LinkId prev = link;
    if (gmlesc(model, shown, prev, link, end, f.status)) {
      // asilerr gets the 954.
      if (f.status == host_code::kNoLink) return f.raise(code::kNotManaged);
      return f.fail();
    }
    if (end != 0) return f.done();
    std::int32_t cls = 0, state = 0, word = 0;
    Element target = 0;
    if (t3granl(model, shown, link, cls, target, state, word, f.status)) return f.fail();
    // Links of other classes (plain, additional text, groups) precede the tolerance's at times.
    if (!namesTolerance(cls)) continue;
    if (target == 0) return f.raise(code::kNotManaged);
    owner = target;
    if (satelliteOf(f, model, cls, owner, satellite)) return f.fail();
    return f.done();
  }
}

// The satellite of `owner` with number `n` (0 when there is none). For 102 the element given
// is itself the satellite and `owner` comes back as its owner.
int gt3rs1(const std::int32_t& model, std::int32_t& owner, const std::int32_t& number,
           std::int32_t& satellite, std::int32_t& err) {
  Frame f(spec("gt3rs1"), err);
  satellite = 0;
  if (f.selectPool()) return f.fail();
  if (satelliteOf(f, model, number, owner, satellite)) return f.fail();
  return f.done();
}

// Validates satellite S and reads its ToleranceRecord: owner, type, subtype and the counted
// integers, reals and 8-character texts (`strs`: 24 items of its declared length).
int gt3rto(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& owner,
           std::int32_t& type, std::int32_t& subtype, std::int32_t& nInt, std::int32_t* ints,
           std::int32_t& nReal, double* reals, std::int32_t& nStr, Text strs, std::int32_t& err) {
  const RecordOut out{ints, reals, strs};
  return readRecord(spec("gt3rto"), model, satellite, owner, type, subtype, nInt, nReal, nStr, &out,
                    err);
}

// As gt3rto, without the values: the caller's value arrays are not touched.
int gt3rtl(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& owner,
           std::int32_t& type, std::int32_t& subtype, std::int32_t& nInt, std::int32_t& nReal,
           std::int32_t& nStr, std::int32_t& err) {
  return readRecord(spec("gt3rtl"), model, satellite, owner, type, subtype, nInt, nReal, nStr,
                    nullptr, err);
}

// The limits (kind 1) or the fit text (kind 2) of size tolerance S: values are reals 1 and 2 of
// its record; the fit text its text 1 with its significant length.
int gt3rtd(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& kind,
           double* values, Text fitText, std::int32_t& length, std::int32_t& err) {
  Frame f(spec("gt3rtd"), err);
  padCopy(fitText, "");
  length = 0;
  records::WholeRecord r;
  if (r.read(model, satellite, f.status)) return f.fail();
  const auto& reals = r.reals;
  const auto& texts = r.texts;
  const std::int32_t nStr = r.nStr;
  if (r.type != kTypeSize) return f.raise(code::kWrongTypeOfTolerance);
  values[0] = reals[0];
  values[1] = reals[1];
  if (nStr > 0) {
    kind = kFitText;
    padCopy(fitText, texts.view().substr(0, 8));
    const std::int32_t width = 8;
    if (crcsup(TextIn{texts.chars, 8}, width, length, f.status)) return f.fail();
  } else {
    kind = kLimits;
  }
  return f.done();
}

}  // namespace gdt
