// Records of reference elements: the marker of a marked element (GT3WMP), a single-surface
// association that replaces another as a reference (GT3WRES), and the tolerancing visualisation
// settings applied to a referenced element (T3GSRRP).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "definition/definition.hpp"
#include "frame/codes.hpp"
#include "definition/journal.hpp"
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "gdt/relations.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

// The marker: an element of the enumerated kind "MP  " in the attribute set of the marked
// element's set, with its identifier "MP_" + the element's identifier [+ "_" + number].
constexpr std::int32_t kKindMarker = 100;
constexpr char kMarkerKindName[] = "MP  ";
constexpr char kMarkerTag[] = "ZOR_F21.0_VXNT  ";
constexpr std::int32_t kFindOrMake = 1;  // t3grst2: the attribute set, made when missing
constexpr std::int32_t kSelectNext = 1;  // gmasel: the next element of the kind
constexpr std::int32_t kIdentifierRoom = 72;
constexpr std::string_view kMarkerPrefix = "MP_";
constexpr std::string_view kUnknownIdentifier = "UNKNOWN_ID";
constexpr std::int32_t kFirstNumber = 2, kLastNumber = 9999;
constexpr std::int32_t kNumberWidth = 4;
constexpr std::int32_t kDecimalFormat = 103;  // bcnv: an integer, left-aligned

constexpr std::int32_t kSubtypePoint = 1;
constexpr std::int32_t kVersionReplaced = 7;  // stamped on the new association of GT3WRES

// One GT3WMP call: what it made, so that its error path can take it back.
struct MarkerCall {
  Frame& f;
  const Model& model;
  const Element& association;
  std::int32_t& marker;
  std::int32_t& created;
  Element made = 0;     // the marker this call created
  LinkId backLink = 0;  // the association's link 120 to it

  // The error exit: the marker created here goes (the association's link to it first), with
  // `own` as the code when non-zero, else the failed call's code unchanged. A failed undo gives
  // the default code.
  [[nodiscard]] int abandon(Code own = 0) {
    bool undone = true;
    if (made != 0) {
      std::int32_t st = 0;
      if (backLink != 0 && t3gldel(model, association, backLink, st)) undone = false;
      st = 0;
      if (gieras(model, made, st)) undone = false;
    }
    made = backLink = 0;
    marker = 0;
    created = 0;
    if (!undone) {
      f.status = 0;
      return f.fail();
    }
    return own != 0 ? f.raise(own) : f.fail();
  }
};

// Walks the markers of `set` for the one holding a link 0 to `e` and a link 120 to
// `association`; `found` is 0 when there is none. A marker's walk stops at its first link 0 or
// 120 to another element.
int findMarker(Frame& f, const Model& model, Element set, Element e, Element association,
               Element& found) {
  found = 0;
  for (Element m = 0;;) {
    const Element prev = m;
    std::int32_t end = 0;
    if (gmasel(model, set, kKindMarker, prev, kSelectNext, m, end, f.status)) return kFailed;
    if (end != 0 || m == 0) return kGoOn;
    bool toElement = false, toAssociation = false;
    for (LinkId link = 0;;) {
      const LinkId prevLink = link;
      std::int32_t last = 0;
      if (t3glesc(model, m, prevLink, link, last, f.status)) {
        if (prevLink != 0 || f.status != host_code::kNoLink) return kFailed;
        f.forgive();  // a marker without links marks nothing
        break;
      }
      if (last != 0) break;
      std::int32_t cls = 0, state = 0;
      Element target = 0;
      if (t3glanl(model, m, link, cls, target, state, f.status)) return kFailed;
      if (cls == rel::kLinkPlain) {
        if (target != e) break;
        toElement = true;
      } else if (cls == rel::kLinkMarkerPair) {
        if (target != association) break;
        toAssociation = true;
      }
      if (toElement && toAssociation) {
        found = m;
        return kGoOn;
      }
    }
  }
}

// The marker's identifier: "MP_" + text, or, once `number` is 2 or more, "MP_" + text + "_" +
// number, the text shortened so that the whole fits the marker's 72 characters.
int markerIdentifier(Frame& f, std::string_view text, std::int32_t number,
                     FixedText<kIdentifierRoom>& id, std::int32_t& length) {
  std::string_view suffix;
  FixedText<kNumberWidth> digits;
  std::int32_t nDigits = 0;
  if (number >= kFirstNumber) {
    const double value = number;
    bcnv(value, digits, kDecimalFormat, kNumberWidth, 0);
    if (crcsup(digits, kNumberWidth, nDigits, f.status)) return kFailed;
    const auto n = static_cast<std::size_t>(std::clamp(nDigits, 0, kNumberWidth));
    suffix = digits.view().substr(0, n);
  }
  const std::size_t room = static_cast<std::size_t>(kIdentifierRoom) - kMarkerPrefix.size() -
                           (suffix.empty() ? 0 : suffix.size() + 1);
  text = text.substr(0, std::min(text.size(), room));
  id = FixedText<kIdentifierRoom>{};
  std::size_t at = 0;
  const auto put = [&](std::string_view s) {
    std::copy(s.begin(), s.end(), id.chars + at);
    at += s.size();
  };
  put(kMarkerPrefix);
  put(text);
  if (!suffix.empty()) {
    put("_");
    put(suffix);
  }
  length = static_cast<std::int32_t>(at);
  return kGoOn;
}

}  // namespace

// Gives element `element` (a point, once the sibling resolved it) its marker against
// `association`: the existing one (created 0), else a new marker of kind "MP  " in the attribute
// set of the element's set, linked to the element (0) and to the association (120, and back),
// named after the element's identifier; the set then gets the tag "ZOR_F21.0_VXNT  ". On
// failure the marker made here is erased and `marker` is 0.
int gt3wmp(const std::int32_t& model, const std::int32_t& element, const std::int32_t& association,
           std::int32_t& marker, std::int32_t& created, std::int32_t& err) {
  Frame f(spec("gt3wmp"), err);
  marker = 0;
  created = 0;
  MarkerCall call{f, model, association, marker, created};
  if (f.selectPool()) return call.abandon();

  std::int32_t substituted = 0;
  Element base = 0, working = 0, temporary = 0;
  const bool resolveFailed =
      t3gesk1(model, element, substituted, base, working, temporary, f.status) != kGoOn;
  f.holdTemporary(model, temporary);
  if (resolveFailed) return call.abandon();
  const bool bySibling = substituted == 1;
  const Element e = bySibling ? working : element;  // the element the marker links
  const Element b = bySibling ? base : element;     // the element whose set holds the marker
  const Element k = bySibling && temporary != 0 ? temporary : e;  // the point checked

  std::int32_t type = 0, subtype = 0, temp = 0;
  if (girtps(model, k, type, subtype, temp, f.status)) return call.abandon();
  if (type != type::kPoint || subtype != kSubtypePoint || association == 0)
    return call.abandon(code::kWrongElement);
  if (girtps(model, association, type, subtype, temp, f.status)) return call.abandon();
  if (!type::isTolerancing(type)) return call.abandon(code::kWrongElement);

  Element owning = 0, attributes = 0;
  if (gt3qpe(model, b, owning, f.status)) return call.abandon();
  if (t3grst2(model, owning, kFindOrMake, attributes, f.status)) return call.abandon();

  Element found = 0;
  if (findMarker(f, model, attributes, e, association, found)) return call.abandon();
  if (found != 0) {
    if (f.releaseTemporary(temporary)) return call.abandon();
    marker = found;
    return f.done();
  }

  Handle checks = 0;
  std::int32_t answer = 0, word1 = 0, word2 = 0;
  const bool askFailed =
      t3gvons(model, k, association, checks, answer, word1, word2, f.status) != kGoOn;
  f.holdStack(checks);
  if (askFailed || f.release(checks)) return call.abandon();
  if (answer != 1) return call.abandon(code::kNotMarkable);

  created = 1;
  const std::int32_t none = 0;
  if (gmaces(model, attributes, kKindMarker, none, word1, word2, call.made, f.status)) {
    if (f.status != host_code::kNotRegistered && f.status != host_code::kNotRegisteredOther)
      return call.abandon(f.status == host_code::kNotCreated ? code::kWrongElementType : 0);
    f.forgive();
    const std::int32_t one = 1;
    if (gmaeid(model, one, &kKindMarker, kMarkerKindName, f.status)) return call.abandon();
    if (gmaces(model, attributes, kKindMarker, none, word1, word2, call.made, f.status))
      return call.abandon(f.status == host_code::kNotCreated ? code::kWrongElementType : 0);
  }
  LinkId link = 0;
  if (t3glecr(model, call.made, rel::kLinkPlain, e, link, f.status) ||
      t3glecr(model, call.made, rel::kLinkMarkerPair, association, link, f.status) ||
      t3glecr(model, association, rel::kLinkMarkerPair, call.made, call.backLink, f.status))
    return call.abandon();

  FixedText<kIdentifierRoom> text;
  std::int32_t length = 0;
  if (bySibling) {
    if (gbride(model, b, e, length, text, f.status)) return call.abandon();
  } else if (giride(model, e, length, text, f.status)) {
    return call.abandon();
  }
  length = std::clamp(length, 0, kIdentifierRoom);
  std::string_view name = text.view().substr(0, static_cast<std::size_t>(length));
  if (bySibling && length == 0) name = kUnknownIdentifier;

  // The plain form first, then numbered ones while the host refuses the identifier, whatever
  // its reason; past the last number the marker goes.
  for (std::int32_t number = 0;; number = number == 0 ? kFirstNumber : number + 1) {
    if (number > kLastNumber) return call.abandon(code::kWrongElementType);
    FixedText<kIdentifierRoom> id;
    std::int32_t n = 0;
    if (markerIdentifier(f, name, number, id, n)) return call.abandon();
    if (!gicide(model, call.made, n, id, f.status)) break;
    guerjo();
    f.status = 0;
  }

  if (gmawmp(model, attributes, kMarkerTag, f.status)) return call.abandon();
  if (f.releaseTemporary(temporary)) return call.abandon();
  marker = call.made;
  return f.done();
}

// Records that single-surface association `newer` replaces `older` as a reference: flag 112 on
// `newer` and on each element of its PointedSet (a passive one is passed over), links 112 both
// ways, VersionLevel 7 on `newer`, then its plain links marked "UPDATE  ", which nothing takes
// back; `done` is 1 then. Either of them not a SING association: code 4, nothing written. A
// failure takes back what the call wrote.
int gt3wres(const std::int32_t& model, const std::int32_t& older, const std::int32_t& newer,
            std::int32_t& done, std::int32_t& err) {
  Frame f(spec("gt3wres"), err);
  done = 0;
  if (f.selectPool()) return f.fail();
  for (const Element a : {older, newer}) {
    std::int32_t type = 0, subtype = 0, temp = 0;
    if (girtps(model, a, type, subtype, temp, f.status)) return f.fail();
    if (!type::isTolerancing(type) || subtype != kind::kSing) return f.raise(code::kRefused);
  }
  definition::Journal j(f, model);
  // A release that fails gives the default code.
  const auto released = [&](Handle& h) {
    if (f.release(h) == kGoOn) return true;
    f.status = 0;
    return false;
  };

  if (j.setMark(newer, rel::kMarkReplacement)) return j.failed();
  Handle pointed = 0;
  std::int32_t word = 0, count = 0;
  if (records::heldList(f, pointed,
                        [&] { return gt3rps(model, newer, word, count, pointed, f.status); }))
    return j.failed();
  Items<Element> ids(pointed);
  if (ids.receive(f.status)) return j.failed();
  for (std::int32_t i = 1; i <= count; ++i) {
    Element e = 0;
    if (ids.read(i, e, f.status)) return j.failed();
    if (j.setMark(e, rel::kMarkReplacement)) {
      if (f.status != host_code::kPassiveElement) return j.failed();
      f.forgive();
      j.forgetMark(e, rel::kMarkReplacement);
    }
  }
  if (!released(pointed)) return j.failed();

  for (const auto& [from, to] : {std::pair{older, newer}, std::pair{newer, older}}) {
    LinkId link = 0;
    const int made = t3glecr(model, from, rel::kLinkReplacement, to, link, f.status);
    if (j.made(made, definition::wrote::kSiblingLink, from, link)) return j.failed();
  }
  if (j.rememberLevel(newer)) return j.failed();
  if (t3gwver(model, newer, kVersionReplaced, f.status)) return j.passed(definition::noOwnKinds);

  // The plain links' state, given last: a failure of their read or of one change is forgotten.
  constexpr std::int32_t kUpdated = definition::wrote::kOwn;  // newer, link, value
  Handle targets = 0, links = 0;
  std::int32_t nLinks = 0;
  const bool readFailed =
      gt3xae3(model, newer, rel::kLinkPlain, nLinks, targets, links, f.status) != kGoOn;
  f.holdStack(targets);
  f.holdStack(links);
  if (readFailed) {
    f.forgive();  // the links keep their state
  } else {
    Items<LinkId> held(links);
    if (held.receive(f.status)) return j.failed();
    for (std::int32_t i = 1; i <= nLinks; ++i) {
      LinkId link = 0;
      if (held.read(i, link, f.status) || j.later(kUpdated, newer, link, word)) return j.failed();
    }
  }
  if (!released(targets) || !released(links)) return j.failed();
  if (j.finish([&](const definition::JournalEntry& e, std::int32_t&) {
        if (t3glmod(model, e[1], e[2], kStateUpdate, e[3], f.status)) f.forgive();
        return kGoOn;
      }))
    return j.failed();
  done = 1;
  return f.done();
}

namespace {

// T3GSRRP sorts by host type: a reference is its own edge, a face's edges come from the host;
// lines, curves and a marker of this subtype are adjusted as they are.
constexpr std::int32_t kSubtypeAdjustedAsIs = 51;
// The host types whose line style is adjusted.
constexpr std::array<std::int32_t, 3> kStyled{type::kSurface, type::kFace, type::kType47};
constexpr char kVisualisation[] = "VISUALIZATION   ";

template <std::size_t N>
[[nodiscard]] bool among(const std::array<std::int32_t, N>& types, std::int32_t t) {
  return std::find(types.begin(), types.end(), t) != types.end();
}

// The model's visualisation settings: the attribute switch a, thickness b, style value c and
// visualisation value d.
struct Settings {
  std::int32_t a = 0, b = 0, c = 0, d = 0;
};

// Takes away the elements an expansion made for itself (a list the frame holds): a temporary
// one is deleted, any other erased. On the error path (`onError`) an element that fails is
// passed over so that the others still go; 1 when one failed.
int dropMade(const Model& model, const Handle& made, bool onError, std::int32_t& status) {
  if (made == 0) return kGoOn;
  Handle list = made;
  Items<Element> ids(list);
  std::int32_t size = 0, count = 0;
  if (ids.receive(status) || gusinf(list, size, count, status)) return kFailed;
  bool failed = false;
  for (std::int32_t i = 1; i <= count; ++i) {
    Element e = 0;
    std::int32_t type = 0, subtype = 0, temporary = 0;
    if (ids.read(i, e, status) ||
        (e != 0 && (girtps(model, e, type, subtype, temporary, status) ||
                    (temporary != 0 ? gidelt(model, e, status) : gieras(model, e, status))))) {
      if (!onError) return kFailed;
      // Gone already: taken away before the failure.
      failed = failed || status != host_code::kNoElement;
      status = 0;
    }
  }
  return failed ? kFailed : kGoOn;
}

// What T3GSRRP changes, remembered before each change with what it was.
namespace wrote {
using namespace definition::wrote;
inline constexpr std::int32_t kLineStyle = kOwn;          // e: its words in `Display::style`
inline constexpr std::int32_t kThickness = kOwn + 1;      // e, the thickness read
inline constexpr std::int32_t kTextAttribute = kOwn + 2;  // e, the text attribute read
inline constexpr std::int32_t kGraphic = kOwn + 3;        // e, the property's two values read
}  // namespace wrote

// One T3GSRRP call's changes: the journal, and the line-style words of the element as read.
struct Display {
  const Model& model;
  definition::Journal j;
  std::array<std::int32_t, 7> style{};

  Display(Frame& f, const Model& m) : model(m), j(f, m) {}

  int takeBack(const definition::JournalEntry& e, std::int32_t& st) {
    const Element at = e[1];
    const std::array<std::int32_t, 7>& w = style;
    switch (e[0]) {
      case wrote::kLineStyle:
        return gicdrs(model, at, w[0], w[1], w[2], w[3], w[4], w[5], w[6], st);
      case wrote::kThickness: return gicthk(model, at, e[2], st);
      case wrote::kTextAttribute: return gictxt(model, at, e[2], st);
      case wrote::kGraphic: return gicgra(model, at, kVisualisation, e[2], e[3], st);
      default: return kFailed;
    }
  }
};

// The adjustment itself; 1 with the frame's status word holding the failed call's code (0 for
// a refusal of 27, which ends the routine with nothing changed: `stop`).
int adjust(Frame& f, Display& d, Element element, const Settings& s, Handle& made, bool& stop) {
  const Model& model = d.model;
  definition::Journal& j = d.j;
  stop = false;
  std::int32_t substituted = 0;
  Element w1 = 0, w2 = 0, temporary = 0;
  const bool resolveFailed =
      t3geskd(model, element, substituted, w1, w2, temporary, f.status) != kGoOn;
  f.holdTemporary(model, temporary);
  if (resolveFailed) return kFailed;
  if (substituted == 1) return kGoOn;
  std::int32_t type = 0, subtype = 0, temp = 0;
  if (girtps(model, element, type, subtype, temp, f.status)) return kFailed;
  if (temp != 0 || type == type::kPoint) return kGoOn;
  std::int32_t word1 = 0, passive = 0, word3 = 0, word4 = 0, word5 = 0;
  if (girele(model, element, word1, passive, word3, word4, word5, f.status)) return kFailed;
  if (passive != 0) return kGoOn;

  // A: the elements whose thickness and text attribute are adjusted; E: the edges.
  Handle adjusted = 0, edges = 0;
  Items<Element> toAdjust(adjusted);
  if (records::newStack(f, toAdjust)) return kFailed;
  std::int32_t nAdjusted = 0;
  bool expanded = false;
  if (type == type::kReference) {
    Items<Element> own(edges);
    if (records::newStack(f, own)) return kFailed;
    std::int32_t n = 0;
    if (own.push(element, n, f.status)) return kFailed;
  } else if (type::isLineOrCurve(type) ||
             (type == type::kMarker && subtype == kSubtypeAdjustedAsIs)) {
    if (toAdjust.push(element, nAdjusted, f.status)) return kFailed;
  } else {
    Handle other1 = 0, other2 = 0, other3 = 0;
    bool failed = false;
    if (type == type::kFace) {
      std::int32_t word = 0, count = 0;
      failed = gsfaed(model, element, word, count, other1, edges, other2, f.status) != kGoOn;
    } else {
      failed = gt3gefa(model, element, other1, other2, other3, edges, made, f.status) != kGoOn;
    }
    for (Handle h : {other1, other2, other3, edges, made}) f.holdStack(h);
    if (failed) {
      // Forgotten by the host; 27 ends the routine with nothing changed, any other code fails it.
      const Code code = f.status;
      f.forgive();
      stop = code == host_code::kCannotExpand;
      f.status = stop ? 0 : code;
      return kFailed;
    }
    if (f.release(other1) || f.release(other2) || f.release(other3)) return kFailed;
    expanded = true;
  }

  if (s.a == 1 && edges != 0) {
    Items<Element> edgeIds(edges);
    std::int32_t size = 0, count = 0;
    if (edgeIds.receive(f.status) || gusinf(edges, size, count, f.status)) return kFailed;
    for (std::int32_t i = 1; i <= count; ++i) {
      Element edge = 0;
      if (edgeIds.read(i, edge, f.status)) return kFailed;
      std::int32_t p = 0, q = 0;
      if (girmnp(model, edge, p, q, f.status)) return kFailed;
      if (p != 0 && q != 0 && toAdjust.push(p, nAdjusted, f.status)) return kFailed;
    }
  }
  if (f.release(edges)) return kFailed;

  // A change the host refuses is forgotten, as the adjustment goes on.
  const auto tolerated = [&](int failed) {
    if (failed != kGoOn) f.forgive();
    return kGoOn;
  };
  if (s.a == 1) {
    if (among(kStyled, type)) {
      std::array<std::int32_t, 7>& w = d.style;
      if (girdrs(model, element, w[0], w[1], w[2], w[3], w[4], w[5], w[6], f.status)) {
        f.forgive();
      } else if ((w[2] != s.c && w[0] == 1) || (w[6] != s.c && (w[3] > 0 || w[4] > 0))) {
        if (j.remember(wrote::kLineStyle, element) ||
            tolerated(gicdrs(model, element, w[0], w[1], s.c, w[3], w[4], w[5], s.c, f.status)))
          return kFailed;
      }
    }
    std::int32_t shown = 0, pickable = 0, colour = 0, blink = 0, thickness = 0, text = 0;
    if (girvis(model, element, shown, pickable, colour, blink, thickness, text, f.status)) {
      f.forgive();
    } else if (thickness != s.b) {
      if (j.remember(wrote::kThickness, element, thickness) ||
          tolerated(gicthk(model, element, s.b, f.status)))
        return kFailed;
    }
    for (std::int32_t i = 1; i <= nAdjusted; ++i) {
      Element p = 0;
      if (toAdjust.read(i, p, f.status)) return kFailed;
      if (girvis(model, p, shown, pickable, colour, blink, thickness, text, f.status))
        return kFailed;
      if (thickness != s.b && (j.remember(wrote::kThickness, p, thickness) ||
                               tolerated(gicthk(model, p, s.b, f.status))))
        return kFailed;
      if (text != s.c && (j.remember(wrote::kTextAttribute, p, text) ||
                          tolerated(gictxt(model, p, s.c, f.status))))
        return kFailed;
    }
  }

  if (s.d > 0 && expanded) {
    std::int32_t value = 0, second = 0;
    if (girgra(model, element, kVisualisation, value, second, f.status)) return kFailed;
    const std::int32_t wanted = s.d - 1;
    if (value != wanted && (j.remember(wrote::kGraphic, element, value, second) ||
                            gicgra(model, element, kVisualisation, wanted, second, f.status)))
      return kFailed;
  }
  return f.release(adjusted);
}

}  // namespace

// Applies the model's tolerancing visualisation settings to a referenced element: its line
// style, thickness and text attribute, those of its edges, and its "VISUALIZATION" property. An
// element the sibling substitutes, a temporary, passive or point element, and one the host
// cannot expand are left as they are. Elements an expansion made for itself are taken away on
// either exit; on failure what was changed is put back.
int t3gsrrp(const std::int32_t& model, const std::int32_t& element, std::int32_t& err) {
  Frame f(spec("t3gsrrp"), err);
  if (f.selectPool()) return f.pass();
  Settings s;
  if (t3grnsr(model, s.a, s.b, s.c, s.d, f.status)) return f.fail();
  if (s.a == 0 && s.d == 0) return f.done();

  Handle made = 0;
  bool stop = false;
  Display d(f, model);
  if ((adjust(f, d, element, s, made, stop) == kGoOn || stop) &&
      dropMade(model, made, false, f.status) == kGoOn && f.release(made) == kGoOn)
    return f.done();
  // The error path takes back what was changed, and takes the elements made away too; the
  // failed call's code stays unless that fails.
  return d.j.failed(
      0, [&](const definition::JournalEntry& e, std::int32_t& st) { return d.takeBack(e, st); },
      [&] {
        std::int32_t st = 0;
        return dropMade(model, made, true, st) == kGoOn;
      });
}

}  // namespace gdt
