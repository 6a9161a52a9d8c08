// The host exits of this module: the elements the datum targets of a set refer to (gt3xx2), the
// satellites an element affects (gt3xx3), and the exits it leaves empty.
#include <array>

#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

constexpr std::int32_t kAsList = 1;  // gt3rts: the satellites as a list
constexpr std::array<std::int32_t, 3> kTargetSubtypes = {111, 112, 113};
constexpr std::array<std::int32_t, 2> kTargetOwnerKinds = {kind::kSing, kind::kProf};

// The datum targets of one subtype on owner E: the target element of each satellite, found
// under the link of the satellite's own number, onto `elements`; the satellites onto
// `satellites` (the first non-empty list becomes it).
int targetsOf(Frame& f, const Model& model, Element e, std::int32_t subtype, Items<Element>& out,
              std::int32_t& count, Handle& satellites) {
  Handle got = 0;
  std::int32_t n = 0;
  if (records::heldList(
          f, got, [&] { return gt3rts(model, e, kTypeDatum, subtype, kAsList, n, got, f.status); }))
    return kFailed;
  Items<Element> sats(got);
  if (sats.receive(f.status)) return kFailed;
  // Each target by its satellite's number: a gap left in the numbering hides none.
  for (std::int32_t i = 1; got != 0 && i <= n; ++i) {
    Element s = 0;
    if (sats.read(i, s, f.status)) return kFailed;
    records::SatelliteHeader h;
    if (records::readHeader(model, s, h, f.status)) return kFailed;
    const std::int32_t from = 0, one = 1;
    Element target = 0;
    LinkId link = 0;
    if (t3grcsa(model, e, rel::targetGeometry(h.number), from, one, &target, &link, f.status))
      return kFailed;
    if (target != 0 && out.push(target, count, f.status)) return kFailed;
  }
  if (got == 0) return kGoOn;
  if (satellites == 0) {
    satellites = got;
    f.handOver(satellites);
    return kGoOn;
  }
  if (n > 0 && asgusc(got, satellites, f.status)) return kFailed;
  return f.release(got);
}

}  // namespace

// GT3XX2: the elements that the datum targets of the SING and PROF tolerancing elements of a set
// refer to (one item per target, repeats kept) and the datum-target satellites themselves. An
// empty result is count 0 and handle 0.
int gt3xx2(const std::int32_t& model, const std::int32_t& set, std::int32_t& count,
           std::int32_t& elements, std::int32_t& satellites, std::int32_t& err) {
  Frame f(spec("gt3xx2"), err);
  f.zeroOnError(count);
  count = 0;
  elements = 0;
  satellites = 0;
  if (f.selectPool()) return f.fail();
  Items<Element> out(elements);
  if (records::newResultStack(f, out)) return f.fail();
  for (std::int32_t kind : kTargetOwnerKinds) {
    for (Element cursor = 0;;) {
      Element e = 0;
      std::int32_t done = 0;
      if (gt3sss(model, set, kind, cursor, e, done, f.status)) return f.fail();
      if (done == 1 || e == 0) break;
      cursor = e;
      for (std::int32_t subtype : kTargetSubtypes)
        if (targetsOf(f, model, e, subtype, out, count, satellites)) return f.fail();
    }
  }
  if (count == 0 && f.release(elements)) return f.fail();
  return f.done();
}

// GT3XX3: the ToleranceSatellites affected by an element, each once: those that concern the
// elements related to it (to its tolerancing element when it belongs to one and is not
// temporary). An empty result is count 0 and handle 0.
int gt3xx3(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
           std::int32_t& satellites, std::int32_t& err) {
  Frame f(spec("gt3xx3"), err);
  f.zeroOnError(count);
  count = 0;
  satellites = 0;
  if (f.selectPool()) return f.fail();
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, element, type, subtype, temporary, f.status)) return f.fail();
  Element x = element;
  if (temporary == 0) {
    Element owner = 0;
    std::int32_t code = 0;
    if (gt3xte(model, element, owner, code, f.status)) return f.fail();
    if (code == host_code::kMember && owner != 0) x = owner;
  }

  Handle one = 0;
  Items<Element> oneItem(one);
  std::int32_t nOne = 0;
  if (records::newStack(f, oneItem) || oneItem.push(x, nOne, f.status)) return f.fail();
  Handle related = 0;
  std::int32_t m = 0;
  if (records::heldList(f, related, [&] { return gt3xss(model, one, m, related, f.status); }))
    return f.fail();
  if (f.release(one)) return f.fail();
  Items<Element> relatedIds(related);
  if (relatedIds.receive(f.status)) return f.fail();

  for (std::int32_t i = 1; related != 0 && i <= m; ++i) {
    Element e = 0;
    if (relatedIds.read(i, e, f.status)) return f.fail();
    Handle found = 0;
    std::int32_t n = 0;
    if (records::heldList(f, found, [&] { return gt3xtf(model, e, n, found, f.status); }))
      return f.fail();
    if (found == 0) continue;
    if (satellites == 0) {
      satellites = found;
      f.handOver(satellites);
      count = n;
      continue;
    }
    Items<Element> foundIds(found);
    if (foundIds.receive(f.status)) return f.fail();
    for (std::int32_t k = 1; k <= n; ++k) {
      Element s = 0;
      if (foundIds.read(k, s, f.status)) return f.fail();
      if (asgusp(satellites, s, count, f.status)) return f.fail();
    }
    if (f.release(found)) return f.fail();
  }
  if (f.release(related)) return f.fail();
  return f.done();
}

// GT3XX4 to GT3XX9: generic model operations this module takes no part in. They read no
// argument and change nothing, the error word included.
int gt3xx4(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx5(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx6(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx7(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx8(std::int32_t& /*err*/) { return kGoOn; }
int gt3xx9(std::int32_t& /*err*/) { return kGoOn; }

// Kept for the host's exit family; nothing calls it.
[[nodiscard]] int gt3esca(std::int32_t& /*err*/) { return kGoOn; }

}  // namespace gdt
