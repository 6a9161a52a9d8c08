// The support geometry's outputs as its tests read them, and its fault sweep, shared by the
// by-name and white-box tests: which failed calls the routine forgives, found by their place in
// the run, and what every run must leave.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gdt/support_geometry.hpp"
#include "minihost/host.hpp"
#include "support/projection_sweep.hpp"
#include "support/sweep.hpp"

namespace gdt::test::supports {

using minihost::model::Id;

// The caller's classification words (arguments 3..8).
struct Words {
  std::int32_t type = 0, subtype = 0;
  Id owner = 0;
  std::int32_t ownerSubtype = 0;
  Id featureA = 0, featureB = 0;
  friend bool operator==(const Words&, const Words&) = default;
};

// One call's outputs, each set to a value no call gives before the call.
struct Out {
  int status = -1;
  std::int32_t err = -1;
  std::int32_t pointedSetAnswer = -1;
  std::int32_t count = -1;
  std::array<Id, 2> supports{-1, -1};
  std::array<Id, 2> display{-1, -1};
  std::array<std::int32_t, 2> kinds{-1, -1};
  std::array<Id, 2> geometricElements{-1, -1};
  std::array<Id, 2> associations{-1, -1};
  SupportGeometry geometry;
  std::int32_t supportKind = -9;
  std::int32_t reference = -1;
  std::int32_t circleStatus = -9;

  Out() { geometry.values.fill(-1.0); }

  // The supports and display supports the call named, without repeats.
  [[nodiscard]] std::vector<Id> named() const {
    std::vector<Id> out;
    for (const auto* pair : {&supports, &display})
      for (const Id e : *pair)
        if (e > 0 && std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    return out;
  }
  // What a call that succeeded hands to its caller: the temporaries among them.
  [[nodiscard]] std::vector<Id> handed(const minihost::model::Model& m) const {
    std::vector<Id> out;
    for (const Id e : named())
      if (const minihost::model::Element* x = m.find(e); x && x->temporary()) out.push_back(e);
    return out;
  }
};

// The calls logged since `from` in the routine's own frame (its own, and those of a light routine
// it calls; not those inside a framed routine it calls), in order.
[[nodiscard]] inline std::vector<minihost::testing::Call> ownCalls(
    const minihost::testing::CallLog& log, std::size_t from) {
  std::vector<minihost::testing::Call> out;
  int depth = 0;
  for (std::size_t i = from; i < log.calls().size(); ++i) {
    const minihost::testing::Call& c = log.calls()[i];
    if (c.service == "giuope") ++depth;
    if (depth == 1) out.push_back(c);
    if (c.service == "giuclo") --depth;
  }
  return out;
}

// The flags of the routine's own gt3weg calls (gt3weg notes its flag), in order.
[[nodiscard]] inline std::vector<std::int64_t> wegFlags(const minihost::testing::CallLog& log,
                                                        std::size_t from) {
  std::vector<std::int64_t> out;
  for (const minihost::testing::Call& c : ownCalls(log, from))
    if (c.service == "gt3weg" && !c.ints.empty()) out.push_back(c.ints.front());
  return out;
}

// The failed calls the routine goes on from, whatever their code: a datum target's projection
// (gsopob) and, in the display steps, the related element of a support (gircpr) and its circle
// (gt3xfil). Inside a routine it calls (the annotation plane, the section circle), that routine's
// own sweeps say what it forgives: the body goes on exactly when it did.
inline const std::set<std::string> kForgiven = {"gsopob", "gircpr", "gt3xfil"};

// The temporaries that a refused call of the run logged since `from` left and no exit can delete,
// made since `last` and not among `handed`: the feet gsopob made (it notes them, then the stack
// that lists them) when a read of that list was refused while the list was being freed (the frame
// then goes on with the free: it reads the next item, deletes one or releases the list, instead of
// reporting); and the element a refused finalisation (t3geeva) would have erased, with the faces
// and limits it was made of. Those are the end of the unit of work's to delete.
[[nodiscard]] inline std::vector<Id> leftByRefusal(minihost::Host& host, std::size_t from, Id last,
                                                   const std::vector<Id>& handed) {
  const std::vector<minihost::testing::Call>& calls = host.log().calls();
  static const std::set<std::string> freeing = {"gusrea", "gidelt", "gusend"};
  std::vector<Id> out;
  for (std::size_t i = from; i < calls.size(); ++i) {
    const minihost::testing::Call& c = calls[i];
    if (!c.failed || c.text != "injected" || c.ints.size() < 2) continue;
    if ((c.service == "gusinf" || c.service == "gusrea") && i + 1 < calls.size() &&
        freeing.count(calls[i + 1].service) != 0) {
      for (std::size_t j = from; j < i; ++j) {
        const minihost::testing::Call& made = calls[j];
        if (made.service != "gsopob" || made.failed || made.ints.empty() ||
            made.ints.back() != c.ints[1])
          continue;
        out.insert(out.end(), made.ints.begin(), made.ints.end() - 1);
      }
    }
    if (c.service == "t3geeva" && c.ints.size() >= 3) {
      const minihost::model::Model* m = host.model(static_cast<std::int32_t>(c.ints[1]));
      const auto e = static_cast<Id>(c.ints[2]);
      if (!m) continue;
      out.push_back(e);
      for (const auto& next :
           {&minihost::model::Model::nextSkinFace, &minihost::model::Model::nextLimit})
        for (std::optional<Id> part = (m->*next)(e, 0); part && *part != 0;
             part = (m->*next)(e, *part))
          out.push_back(*part);
    }
  }
  // Those still there, once each.
  std::vector<Id> left;
  for (const Id e : out) {
    const minihost::model::Element* x = host.model().find(e);
    if (e > last && x && x->temporary() && std::count(handed.begin(), handed.end(), e) == 0 &&
        std::count(left.begin(), left.end(), e) == 0)
      left.push_back(e);
  }
  return left;
}

// Every call that reports a status failed in turn with `code`: a call the routine forgives ends
// with status 0 and error word 0; any other with status 1, the style-1 code, count 0 and no
// support named. After every run the geometric switch is off, and nothing the call made is left
// but the temporaries it handed out.
inline void sweep(minihost::Host& host, const std::string& routine,
                  const std::function<Out()>& call, std::int32_t code = 9999) {
  std::size_t from = 0;
  minihost::model::Id last = 0;
  Out out;
  sweepFaults(host, {.routine = routine,
                     .call =
                         [&](std::int32_t& err) {
                           from = host.log().calls().size();
                           last = host.model().lastId();
                           out = call();
                           err = out.err;
                           return out.status;
                         },
                     .check =
                         [&](const FaultPoint& p, int status, std::int32_t err) {
                           const std::optional<projection::Place> at =
                               projection::placeOf(host.log(), from, p.service, p.k);
                           ASSERT_TRUE(at.has_value()) << p;
                           const bool forgiven =
                               at->depth >= 2 ? at->calleeWentOn : kForgiven.count(p.service);
                           if (forgiven) {
                             EXPECT_EQ(status, 0) << p << " is forgiven";
                             EXPECT_EQ(err, 0) << p;
                           } else {
                             EXPECT_EQ(status, 1) << p;
                             EXPECT_EQ(err, projection::mapped(code)) << p;
                             EXPECT_EQ(out.count, 0) << p;
                             EXPECT_TRUE(out.named().empty()) << p << ": a support named";
                           }
                           EXPECT_EQ(host.ledger().geometricSwitch, 0) << p;
                         },
                     .code = code,
                     .handed =
                         [&] {
                           Handed h;
                           if (out.status == 0) h.temporaries = out.handed(host.model());
                           for (const Id e : leftByRefusal(host, from, last, h.temporaries))
                             h.temporaries.push_back(e);
                           return h;
                         }});
}

}  // namespace gdt::test::supports
