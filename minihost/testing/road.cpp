// The creation road: association, check, write, each called by name through the binder.
#include "minihost/testing/road.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "gdt/exports.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/services/services.hpp"

namespace minihost::testing {

namespace {

constexpr std::int32_t kModel = Host::kModel;
constexpr std::int32_t kTextField = 8, kMaxTexts = 24, kWarningText = 80;
constexpr std::int32_t kRemoveMode = 1;  // gt3esa: remove the association

// The definition in the arrays the entries read: full size, zero and blank past each count.
struct Buffers {
  std::int32_t nInt = 0, nReal = 0, nStr = 0;
  std::array<std::int32_t, 6> ints{};
  std::array<double, 3> reals{};
  std::string strs = std::string(kMaxTexts * kTextField, ' ');
};
Buffers buffersOf(const RoadDefinition& d) {
  Buffers b;
  b.nInt = static_cast<std::int32_t>(d.ints.size());
  b.nReal = static_cast<std::int32_t>(d.reals.size());
  b.nStr = static_cast<std::int32_t>(d.strs.size());
  std::copy_n(d.ints.begin(), std::min(d.ints.size(), b.ints.size()), b.ints.begin());
  std::copy_n(d.reals.begin(), std::min(d.reals.size(), b.reals.size()), b.reals.begin());
  for (std::size_t i = 0; i < d.strs.size() && i < static_cast<std::size_t>(kMaxTexts); ++i)
    b.strs.replace(i * kTextField, kTextField,
                   (d.strs[i] + std::string(kTextField, ' ')).substr(0, kTextField));
  return b;
}

// Reads the WarningList of the six stacks and releases each stack that is not 0.
std::vector<RoadWarning> takeWarnings(Host& host, const std::array<std::int32_t, 6>& h) {
  std::vector<RoadWarning> out = readWarnings(host, h);
  for (std::int32_t s : h)
    if (s != 0) host.freeStack(s);
  return out;
}

int write(const Binder& module, const RoadRequest& r, std::int32_t owner, const Buffers& b,
          std::int32_t& satellite, std::int32_t& created, std::int32_t& err) {
  const std::int32_t type = r.definition.type, subtype = r.definition.subtype;
  const std::int32_t partner = r.partner;
  const gdt::TextIn strs{b.strs.data(), kTextField};
  created = 1;
  switch (r.writer) {
    case WriterEntry::kWts:
      return module.call<gdt::exp::GT3WTS>(kModel, owner, type, subtype, b.nInt, b.ints.data(),
                                           b.nReal, b.reals.data(), b.nStr, strs, satellite, err);
    case WriterEntry::kWdt:
      return module.call<gdt::exp::GT3WDT>(kModel, owner, partner, type, subtype, b.nInt,
                                           b.ints.data(), b.nReal, b.reals.data(), b.nStr, strs,
                                           satellite, err);
    case WriterEntry::kWbt:
      return module.call<gdt::exp::GT3WBT>(kModel, owner, partner, type, subtype, b.nInt,
                                           b.ints.data(), b.nReal, b.reals.data(), b.nStr, strs,
                                           satellite, created, err);
    case WriterEntry::kWat:
      return module.call<gdt::exp::GT3WAT>(kModel, owner, type, subtype, b.nInt, b.ints.data(),
                                           b.nReal, b.reals.data(), b.nStr, strs, satellite,
                                           created, err);
    case WriterEntry::kWmt:
      return module.call<gdt::exp::GT3WMT>(kModel, owner, type, subtype, b.nInt, b.ints.data(),
                                           b.nReal, b.reals.data(), b.nStr, strs, satellite,
                                           created, err);
  }
  err = code::kBadArgument;
  return 1;
}

}  // namespace

std::vector<RoadWarning> readWarnings(Host& host, const std::array<std::int32_t, 6>& h) {
  std::vector<RoadWarning> out;
  const auto item = [&](std::int32_t handle, std::int32_t i, void* into, std::size_t n) {
    const WorkStack* s = host.stack(handle);
    if (!s || i < 1 || i > s->count() || static_cast<std::size_t>(s->itemSize) < n) return false;
    std::memcpy(into, s->item(i), n);
    return true;
  };
  const WorkStack* codes = host.stack(h[0]);
  std::int32_t oi = 0, orl = 0, ot = 0;
  for (std::int32_t k = 1; codes && k <= codes->count(); ++k) {
    RoadWarning w;
    item(h[0], k, &w.code, 4);
    std::array<std::int32_t, 3> n{};
    item(h[1], k, n.data(), 12);
    for (std::int32_t i = 0; i < n[0]; ++i)
      if (std::int32_t v = 0; item(h[2], ++oi, &v, 4)) w.ints.push_back(v);
    for (std::int32_t i = 0; i < n[1]; ++i)
      if (double v = 0; item(h[3], ++orl, &v, 8)) w.reals.push_back(v);
    for (std::int32_t i = 0; i < n[2]; ++i) {
      char t[kWarningText];
      std::int32_t len = 0;
      ++ot;
      if (!item(h[4], ot, t, kWarningText)) continue;
      item(h[5], ot, &len, 4);
      w.texts.emplace_back(t, static_cast<std::size_t>(std::clamp(len, 0, kWarningText)));
    }
    out.push_back(std::move(w));
  }
  return out;
}

RoadResult runRoad(const Binder& module, Host& host, const RoadRequest& request) {
  RoadResult res;
  const auto stop = [&](RoadStep step, std::int32_t code) {
    res.status = 1;
    res.step = step;
    res.code = code;
    return res;
  };

  // (1) The owner: found or created on the picked elements.
  const std::int32_t selection = host.newStack(4);
  WorkStack* s = host.stack(selection);
  if (!s) return stop(RoadStep::kSelection, code::kBadArgument);
  for (model::Id id : request.picked) s->append(&id, sizeof id);
  std::int32_t owner = 0, created = 0, classWord = 0, err = 0;
  const int associated = module.call<gdt::exp::GT3WSA>(
      kModel, selection, request.kind, request.subKind, owner, created, classWord, err);
  host.freeStack(selection);
  if (associated != 0) return stop(RoadStep::kAssociate, err);
  res.owner = owner;
  res.created = created;
  res.classWord = classWord;

  // A failure after this point removes an owner this call created, through the sibling's
  // service as the host reaches it (logged, and failed where a test says so).
  const auto undo = [&](RoadStep step, std::int32_t code) {
    if (res.created == 1) {
      using Remove = gdt::imp::Service<gdt::imp::Id::gt3esa>::Sig;
      const auto remove = reinterpret_cast<Remove*>(serviceFor("gt3esa"));
      std::int32_t word = 0, stack = 0, e = 0;
      if (remove(kModel, res.owner, kRemoveMode, 0, word, stack, e) == 0) {
        res.ownerRemoved = true;
        res.owner = 0;
      } else {
        res.removeCode = e;
      }
      if (stack != 0) host.freeStack(stack);
    }
    return stop(step, code);
  };

  // (2) The check, with its warnings read and released.
  const Buffers b = buffersOf(request.definition);
  std::array<std::int32_t, 6> h{};
  err = 0;
  const int checked = module.call<gdt::exp::GT3VTL>(
      kModel, owner, request.definition.type, request.definition.subtype, b.nInt, b.ints.data(),
      b.nReal, b.reals.data(), b.nStr, gdt::TextIn{b.strs.data(), kTextField}, h[0], h[1], h[2],
      h[3], h[4], h[5], err);
  res.warnings = takeWarnings(host, h);
  if (checked != 0) return undo(RoadStep::kCheck, err);

  // (3) The write.
  std::int32_t satellite = 0, satelliteCreated = 0;
  err = 0;
  if (write(module, request, owner, b, satellite, satelliteCreated, err) != 0)
    return undo(RoadStep::kWrite, err);
  res.satellite = satellite;
  res.satelliteCreated = satelliteCreated;
  if (const model::Element* e = host.model().find(satellite); e && e->application())
    res.number = e->application()->number;
  res.status = 0;
  res.code = 0;
  return res;
}

}  // namespace minihost::testing
