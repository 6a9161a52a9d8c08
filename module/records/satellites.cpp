// Satellite iterators: the next ToleranceSatellite of an owner (gt3stl and its entries) and of
// an element and its related elements (gt3sts, gt3st1).
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/numbering.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::Spec;
using frame::spec;
using records::SatelliteHeader;

constexpr std::int32_t kRelatedOfRecords = 3;  // gt3rsp selector: tolerancing records pointing at E
constexpr std::int32_t kTwoSides = 2;          // gt3rc1 count word of a two-sided TTRS

bool isDatumBuilt(std::int32_t subtype) {
  return subtype == 2 || subtype == 11 || subtype == 12 || subtype == 13;
}

// The filters a walk applies.
struct Filters {
  bool activity;
  bool datumFamily;
};

// From `prev` on, the next satellite of `owner` that passes the filters (0 at the end).
int nextOnOwner(Frame& f, const Model& model, Element owner, Element prev, const Filters& filters,
                std::int32_t v, Element& found) {
  found = 0;
  for (Element app = prev;;) {
    SatelliteHeader h;
    if (records::nextApplication(model, owner, app, h, f.status)) return kFailed;
    if (app == 0) return kGoOn;
    if (!records::isToleranceSatellite(h)) continue;
    if (filters.activity) {
      bool active = true;
      if (records::passesActivity(model, app, v, active, f.status)) return kFailed;
      if (!active) continue;
    }
    if (filters.datumFamily && recordTypeOf(h.number) == 1) {
      std::int32_t o = 0, type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
      if (gt3rtl(model, app, o, type, subtype, nInt, nReal, nStr, f.status)) return kFailed;
      if (isDatumBuilt(subtype)) continue;
    }
    found = app;
    return kGoOn;
  }
}

// gt3stl and its entries: the next satellite of an owner after `current` (0 = from the first).
int nextOfOwner(Spec s, const Model& model, Element owner, Element current, Element& next,
                std::int32_t& end, std::int32_t& err, Filters filters) {
  Frame f(s, err);
  next = 0;
  end = 0;
  if (f.selectPool()) return f.fail();
  Element walked = owner;
  if (current != 0) {
    SatelliteHeader h;
    bool valid = false;
    if (records::checkSatellite(model, current, h, valid, f.status)) return f.fail();
    if (!valid) return f.raise(code::kWrongElementType);
    walked = h.owner;
  }
  std::int32_t v = 0;
  if (filters.activity && records::activityValue(model, walked, v, f.status)) return f.fail();
  if (nextOnOwner(f, model, walked, current, filters, v, next)) return f.fail();
  if (next == 0) end = 1;
  return f.done();
}

// The satellite a related element contributes: its type-3 satellite of lowest number that
// passes the activity filter, or 0.
int firstSizeTolerance(Frame& f, const Model& model, Element x, bool activity, std::int32_t v,
                       Element& found) {
  found = 0;
  std::int32_t lowest = 0;
  for (Element app = 0;;) {
    SatelliteHeader h;
    if (records::nextApplication(model, x, app, h, f.status)) return kFailed;
    if (app == 0) return kGoOn;
    if (!records::isToleranceSatellite(h) || recordTypeOf(h.number) != 3) continue;
    if (lowest != 0 && h.number >= lowest) continue;
    if (activity) {
      bool active = true;
      if (records::passesActivity(model, app, v, active, f.status)) return kFailed;
      if (!active) continue;
    }
    lowest = h.number;
    found = app;
  }
}

// The related elements of E as a new work stack, held by the frame: the PointedSet of a
// two-sided TTRS, otherwise the tolerancing records that point at E (asked with a one-item stack).
int relatedElements(Frame& f, const Model& model, Element e, std::int32_t subtype, Handle& related,
                    std::int32_t& count) {
  related = 0;
  count = 0;
  if (subtype == kind::kTtrs) {
    Classification c;
    if (records::classifyCounted(f, model, e, c)) return kFailed;
    if (c.count == kTwoSides) {
      std::int32_t word = 0;
      return records::heldList(f, related,
                               [&] { return gt3rps(model, e, word, count, related, f.status); });
    }
  }
  Handle one = 0;
  Items<Element> ids(one);
  if (records::newStack(f, ids)) return kFailed;
  std::int32_t n = 0;
  if (ids.push(e, n, f.status)) return kFailed;
  if (records::heldList(f, related, [&] {
        return gt3rsp(model, one, kRelatedOfRecords, count, related, f.status);
      }))
    return kFailed;
  return f.release(one);
}

// gt3sts and gt3st1: the next satellite of E, then one size tolerance of each related element.
int nextOfElement(Spec s, const Model& model, Element e, Element current, Element& next,
                  std::int32_t& end, std::int32_t& err, bool activity) {
  Frame f(s, err);
  end = 0;
  next = 0;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, e, type, subtype, temporary, f.status)) return f.fail();
  if (f.selectPool()) return f.fail();
  Element w = e;
  if (current != 0) {
    SatelliteHeader h;
    bool valid = false;
    if (records::checkSatellite(model, current, h, valid, f.status)) return f.fail();
    if (!valid) return f.raise(code::kWrongElementType);
    w = h.owner;
  }
  // One activity value for the whole iteration: E's, also when a call resumes after the
  // satellite of a related element.
  std::int32_t v = 0;
  if (activity && records::activityValue(model, e, v, f.status)) return f.fail();

  if (w == e) {
    // Phase 1: E's own satellites after the current one.
    if (nextOnOwner(f, model, e, current, {activity, false}, v, next)) return f.fail();
    if (next != 0) return f.done();
    if (subtype != kind::kSing && subtype != kind::kTtrs) {
      end = 1;
      return f.done();
    }
  }
  // Phase 2: one size tolerance of each related element, resuming after W.
  Handle related = 0;
  std::int32_t count = 0;
  if (relatedElements(f, model, e, subtype, related, count)) return f.fail();
  Items<Element> relatedIds(related);
  if (relatedIds.receive(f.status)) return f.fail();
  bool passedW = w == e;
  for (std::int32_t i = 1; i <= count && next == 0; ++i) {
    Element x = 0;
    if (relatedIds.read(i, x, f.status)) return f.fail();
    if (x == 0) continue;  // an erased element keeps its place in a PointedSet
    if (!passedW) {
      passedW = x == w;
      continue;
    }
    if (firstSizeTolerance(f, model, x, activity, v, next)) return f.fail();
  }
  if (next == 0) end = 1;
  if (f.release(related)) return f.fail();
  return f.done();
}

}  // namespace

int gt3stl(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& current,
           std::int32_t& next, std::int32_t& end, std::int32_t& err) {
  return nextOfOwner(spec("gt3stl"), model, owner, current, next, end, err, {true, true});
}

int gt3st4(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& current,
           std::int32_t& next, std::int32_t& end, std::int32_t& err) {
  return nextOfOwner(spec("gt3st4"), model, owner, current, next, end, err, {true, false});
}

int gt3st2(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& current,
           std::int32_t& next, std::int32_t& end, std::int32_t& err) {
  return nextOfOwner(spec("gt3st2"), model, owner, current, next, end, err, {false, true});
}

int gt3st3(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& current,
           std::int32_t& next, std::int32_t& end, std::int32_t& err) {
  return nextOfOwner(spec("gt3st3"), model, owner, current, next, end, err, {false, false});
}

int gt3sts(const std::int32_t& model, const std::int32_t& element, const std::int32_t& current,
           std::int32_t& next, std::int32_t& end, std::int32_t& err) {
  return nextOfElement(spec("gt3sts"), model, element, current, next, end, err, true);
}

int gt3st1(const std::int32_t& model, const std::int32_t& element, const std::int32_t& current,
           std::int32_t& next, std::int32_t& end, std::int32_t& err) {
  return nextOfElement(spec("gt3st1"), model, element, current, next, end, err, false);
}

}  // namespace gdt
