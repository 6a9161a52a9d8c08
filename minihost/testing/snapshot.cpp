// A snapshot of a model, its digest and the first difference between two snapshots.
#include "minihost/testing/snapshot.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <string_view>

#include "gdt/drafting_parameters.hpp"
#include "gdt/numbering.hpp"
#include "minihost/model/view_elements.hpp"

namespace minihost::testing {

namespace {

using model::DataRecord;
using model::Id;

// Every value is compared, hashed and shown through one readable form, exact to the bit for
// reals (shortest round-trip text), so that the three never disagree.
std::string show(std::int32_t v) { return std::to_string(v); }
std::string show(bool v) { return v ? "yes" : "no"; }
// Shortest round-trip text takes at most 24 characters for a double, so 32 are enough. Comparing
// the text differs from == in two cases: 0 and -0 show as "0" and "-0" and count as different,
// while a NaN shows the same text as itself and counts as equal.
std::string show(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string show(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
// The quotes make an empty text and trailing blanks visible in a reported difference, and keep the
// text 'none' apart from the bare none of an empty optional.
std::string show(const std::string& v) { return "'" + v + "'"; }
// Shows the eight characters in full, padding included. As a non-template it is preferred to the
// array template below, so the value reads as text and not as a list.
std::string show(const std::array<char, 8>& v) { return "'" + std::string(v.data(), 8) + "'"; }
// These declarations must stand before the templates below. A template looks up show for its
// element type among the overloads declared before it, and argument-dependent lookup searches only
// the namespaces associated with that type, so a vector of model cells would not find an overload
// that is first declared further down in this unnamed namespace.
std::string show(const LinkState& l);
std::string show(const DataRecord& r);
std::string show(const model::PairAnswer& p);
std::string show(const DraftingItems& d);
std::string show(const model::DraftingView& v);
std::string show(const model::LeaderState& l);
std::string show(const model::ValueCell& c);
std::string show(const model::DatumCell& c);
std::string show(const model::FrameCreation& c);
std::string show(const model::FrameCells& c);
std::string show(const model::ValueWrite& w);
std::string show(const model::ValueMarking& w);
std::string show(const model::ValueFrameWrite& w);
std::string show(const model::DimensionValue& v);
std::string show(const model::ToleranceDisplay& t);
std::string show(const model::DimensionValues& v);
std::string show(const model::Fonts& f);
template <class T>
std::string show(const std::optional<T>& v);
std::string show(const model::Cell& c);
std::string show(const model::CellPart& p);
template <class T, std::size_t N>
std::string show(const std::array<T, N>& v);
template <class T>
std::string show(const std::vector<T>& v);
template <class K, class V, class C>
std::string show(const std::map<K, V, C>& v);
template <class A, class B>
std::string show(const std::pair<A, B>& v) {
  return "(" + show(v.first) + "," + show(v.second) + ")";
}

template <class It>
std::string list(It first, It last) {
  // The integers 1, 2 and 3 give {1,2,3}, and an empty range gives {}, so an empty list still
  // contributes text to the digest.
  std::string s = "{";
  for (It it = first; it != last; ++it) s += (it == first ? "" : ",") + show(*it);
  return s + "}";
}
template <class T, std::size_t N>
std::string show(const std::array<T, N>& v) {
  return list(v.begin(), v.end());
}
template <class T>
std::string show(const std::vector<T>& v) {
  return list(v.begin(), v.end());
}
template <class K, class V, class C>
std::string show(const std::map<K, V, C>& v) {
  std::string s = "{";
  for (auto it = v.begin(); it != v.end(); ++it)
    s += (it == v.begin() ? "" : ",") + show(it->first) + ":" + show(it->second);
  return s + "}";
}

// The fields of a link and of a data record, named.
template <class F, class... L>
void linkFields(F&& f, const L&... l) {
  // The parameter pack lets one list serve several uses. With one link, f receives (name, value),
  // as Shown expects; with two links it receives (name, value of the first, value of the second),
  // as the lambda in Differ expects. A field missing here would be left out of shown text, digest
  // and comparison together.
  f("class", l.cls...);
  f("target", l.target...);
  f("state", l.state...);
  f("value", l.value...);
  f("state word", l.stateWord...);
}
template <class F, class... R>
void recordFields(F&& f, const R&... r) {
  f("ints", r.ints...);
  f("r4", r.r4...);
  f("r8", r.r8...);
  f("texts", r.texts...);
}

// "(name value name value ...)" of the fields a field list gives.
struct Shown {
  // Empty until the first field arrives, which is how operator() knows to write the opening
  // bracket instead of a blank. At least one field must therefore be given before text() is
  // called: fields a = 1 and b = 2 give (a 1 b 2).
  std::string s;
  template <class T>
  void operator()(const char* name, const T& v) {
    s += (s.empty() ? "(" : " ") + std::string(name) + " " + show(v);
  }
  std::string text() const { return s + ")"; }
};

std::string show(const LinkState& l) {
  Shown out;
  linkFields(out, l);
  return out.text();
}
std::string show(const DataRecord& r) {
  Shown out;
  recordFields(out, r);
  return out.text();
}
std::string show(const model::PairAnswer& p) {
  Shown out;
  out("elements", p.elements);
  out("association", p.association);
  return out.text();
}

std::string show(const DraftingItems& d) { return show(d.items); }

std::string show(const model::DraftingView& v) {
  Shown out;
  out("frame", v.frame);
  out("plane", v.plane);
  out("word", v.word);
  return out.text();
}
std::string show(const model::LeaderState& l) {
  Shown out;
  // Limits the count to what the leader can hold: -1 gives 0, and a count above points.size()
  // gives points.size(). Points beyond the count are not shown, so leftover values there cause no
  // difference; the iterator arithmetic below relies on n staying in this range.
  const auto n = static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(
      static_cast<std::size_t>(std::max(l.pointCount, 0)), 0, l.points.size()));
  out("points", std::vector<model::Point2>(l.points.begin(), l.points.begin() + n));
  out("anchor", l.anchor);
  out("side", l.side);
  out("attach mode", l.attachMode);
  out("attach", l.attach);
  out("symbol", l.symbol);
  out("size 1", l.size1);
  out("size 2", l.size2);
  out("scale", l.scale);
  return out.text();
}

template <class T>
std::string show(const std::optional<T>& v) {
  return v ? show(*v) : std::string("none");
}

// The frame cells and dimension values of an annotation, field by field.
std::string show(const model::ValueCell& c) {
  Shown out;
  out("zone shape", c.zoneShape);
  out("text", c.text);
  out("modifier word", c.modifierWord);
  out("modifier symbol", c.modifierSymbol);
  return out.text();
}
std::string show(const model::DatumCell& c) {
  Shown out;
  out("text", c.text);
  out("cell word", c.cellWord);
  out("modifier symbol", c.modifierSymbol);
  return out.text();
}
std::string show(const model::FrameCreation& c) {
  Shown out;
  out("frame text kind", c.frameTextKind);
  out("block", c.block);
  out("work", c.work);
  out("placement length", c.placementLength);
  out("symbol", c.symbol);
  out("work value", c.workValue);
  out("font", c.font);
  out("labels", c.labels);
  out("anchor", c.anchor);
  out("frame", c.frame);
  return out.text();
}
std::string show(const model::FrameCells& c) {
  Shown out;
  out("values", c.values);
  out("line 2 symbol", c.line2Symbol);
  out("datums", c.datums);
  out("size zone shape", c.sizeZoneShape);
  out("creation", c.creation);
  return out.text();
}
std::string show(const model::ValueWrite& w) {
  Shown out;
  out("texts", w.texts);
  out("pair 1", w.pair1);
  out("pair 2", w.pair2);
  out("doubles", w.doubles);
  return out.text();
}
std::string show(const model::ValueMarking& w) {
  Shown out;
  out("pair 1", w.pair1);
  out("pair 2", w.pair2);
  out("texts", w.texts);
  out("heights", w.heights);
  out("marks", w.marks);
  return out.text();
}
std::string show(const model::ValueFrameWrite& w) {
  Shown out;
  out("word", w.word);
  out("name", w.name);
  out("kind", w.kind);
  return out.text();
}
std::string show(const model::DimensionValue& v) {
  Shown out;
  out("texts", v.texts);
  out("single", v.single);
  out("ints 1", v.ints1);
  out("ints 2", v.ints2);
  out("doubles", v.doubles);
  out("height", v.height);
  out("frame name", v.frameName);
  out("frame word", v.frameWord);
  out("frame flags", v.frameFlags);
  out("written", v.written);
  out("marking", v.marking);
  out("frame written", v.frameWritten);
  return out.text();
}
std::string show(const model::ToleranceDisplay& t) {
  Shown out;
  out("subtype 5", t.subtype5);
  out("word", t.word);
  out("entry", t.entry);
  out("values", t.values);
  out("labels", t.labels);
  return out.text();
}
std::string show(const model::DimensionValues& v) {
  Shown out;
  out("slots", v.slots);
  out("marked", v.marked);
  out("tolerance", v.tolerance);
  return out.text();
}
std::string show(const model::Fonts& f) { return show(f.numbers); }

std::string show(const model::Cell& c) {
  Shown out;
  out("text", c.text);
  out("height", c.height);
  out("font", c.font);
  out("setting texts", c.settingTexts);
  out("setting word", c.settingWord);
  out("setting words", c.settingWords);
  return out.text();
}
std::string show(const model::CellPart& p) {
  Shown out;
  out("lines", p.lines);
  out("side", p.side);
  return out.text();
}

// The one list of an element's fields. Records and links are compared item by item (see
// Differ); everything else as a whole.
template <class F, class... E>
void elementFields(F&& f, const E&... e) {
  // The order here fixes both the digest and which difference is reported first when several
  // fields changed. The id is not listed, because snapshot hashes it separately and
  // firstDifference pairs elements by it. A new member of ElementState takes part only once it is
  // filled in stateOf and listed here.
  f("type", e.type...);
  f("subtype", e.subtype...);
  f("temporary", e.temporary...);
  f("passive", e.passive...);
  f("shown", e.shown...);
  f("set", e.set...);
  f("set members", e.members...);
  f("records", e.records...);
  f("main mark", e.mainMark...);
  f("links", e.links...);
  f("application name", e.appName...);
  f("application number", e.appNumber...);
  f("application kind", e.appKind...);
  f("application owner", e.owner...);
  f("geometry", e.geometry...);
  f("curve components", e.curveComponents...);
  f("PointedSet", e.pointedSet...);
  f("counters class word", e.counters.classWord...);
  f("counters relation", e.counters.relation...);
  f("counters detail", e.counters.detail...);
  f("counters counts", e.counters.counts...);
  f("counters values", e.counters.values...);
  f("version level", e.versionLevel...);
  // A yes/no field before an optional group separates an element without the group from one whose
  // group holds the same values as the defaults. Being listed first, it is also what gets reported
  // when the group appears or goes, ahead of its values. The refinement, nominal size, view frame
  // and annotation fields below follow this pattern.
  f("classification override", e.classified...);
  f("feature class", e.classification.featureClass...);
  f("feature case", e.classification.featureCase...);
  f("classification flag", e.classification.flag...);
  f("feature code", e.classification.featureCode...);
  f("classification work", e.classification.work...);
  f("classification count word", e.classification.count...);
  f("owning set", e.owningSet...);
  f("LinkArray", e.attached...);
  f("status element", e.setData.statusElement...);
  f("status of", e.setData.statusOf...);
  f("text style font", e.setData.textStyle.font...);
  f("text style integers", e.setData.textStyle.ints...);
  f("text style words", e.setData.textStyle.words...);
  f("reference planes", e.setData.referencePlanes...);
  f("attribute set", e.setData.attributeSet...);
  f("components", e.components...);
  f("keyed values", e.keyedValues...);
  f("surface association", e.answers.surfaceAssociation...);
  f("closed curve", e.answers.closedCurve...);
  f("edge flag", e.answers.edgeFlag...);
  f("bounding edges", e.answers.boundingEdges...);
  f("thread element", e.answers.thread.element...);
  f("thread reference", e.answers.thread.reference...);
  f("thread defined", e.answers.thread.defined...);
  f("thread value", e.answers.thread.value...);
  f("thread data given", e.answers.threadData.given...);
  f("thread data clears mark", e.answers.threadData.clearsMark...);
  f("thread data element", e.answers.threadData.thread...);
  f("thread data stacks", e.answers.threadData.stacks...);
  f("given geometry kind", e.answers.geometry.kind...);
  f("given geometry words", e.answers.geometry.words...);
  f("given geometry", e.answers.geometry.values...);
  f("given feature kind", e.answers.feature.kind...);
  f("given feature record", e.answers.feature.record...);
  f("given feature words", e.answers.feature.words...);
  f("substitution working", e.answers.substitution.working...);
  f("substitution key", e.answers.substitution.key...);
  f("substitution base", e.answers.substitution.base...);
  f("substitution temporary type", e.answers.substitution.temporaryType...);
  f("substitution temporary subtype", e.answers.substitution.temporarySubtype...);
  f("substitution given element", e.answers.substitution.given...);
  f("tolerancing owner", e.answers.tolerancingOwner...);
  f("extent given", e.answers.extent.given...);
  f("extent class word", e.answers.extent.classWord...);
  f("extent values", e.answers.extent.values...);
  f("extent detail", e.answers.extent.detail...);
  f("face answer", e.answers.faceAnswer...);
  f("pairs", e.answers.pairs...);
  f("mark answer", e.answers.markAnswer...);
  f("pointed set word", e.answers.pointedSetWord...);
  f("expansion refused", e.answers.expansion.refused...);
  f("expansion edges", e.answers.expansion.edges...);
  f("expansion makes", e.answers.expansion.makes...);
  f("target ratings", e.answers.targetRating...);
  f("related elements", e.answers.relatedElement...);
  f("related list", e.answers.relatedList...);
  f("relation codes", e.answers.relationCode...);
  f("plane distances", e.answers.planeDistance...);
  f("topology code", e.answers.topologyCode...);
  f("topology alternative", e.answers.topologyAlternative...);
  f("kept text", e.keptText...);
  f("drafting group", e.draftingGroup...);
  f("refinement override", e.refined...);
  f("refinement modifier", e.refinement.modifier...);
  f("refinement association word", e.refinement.associationWord...);
  f("refinement other code", e.refinement.otherCode...);
  f("refinement case", e.refinement.caseOut...);
  f("refinement size flags", e.refinement.sizeFlags...);
  f("refinement variant", e.refinement.variant...);
  f("feature of size", e.featureOfSize...);
  f("component check", e.componentCheck...);
  f("datum references", e.datumReferences...);
  f("orderings", e.orderings...);
  f("nominal size override", e.sized...);
  f("nominal size 1", e.nominalSize.size1...);
  f("nominal size 2", e.nominalSize.size2...);
  f("nominal size sign", e.nominalSize.sign...);
  f("view frame override", e.framed...);
  f("view frame", e.viewFrame...);
  f("view of a view element", e.elementView...);
  f("annotation kept", e.drafted...);
  f("annotation view", e.annotation.view...);
  f("annotation position", e.annotation.position...);
  f("annotation rotation", e.annotation.rotation...);
  f("annotation cells", e.annotation.cells...);
  f("definition points", e.annotation.points...);
  f("dimension words", e.annotation.dimensionWords...);
  f("presentation word", e.annotation.presentation...);
  f("annotation kind", e.annotation.kind...);
  f("further type words", e.annotation.further...);
  f("frame kind", e.annotation.frameKind...);
  f("frame name", e.annotation.frameName...);
  f("frame word", e.annotation.frameWord...);
  f("frame value 1", e.annotation.frameValue1...);
  f("frame value 2", e.annotation.frameValue2...);
  f("LVMECA", e.annotation.lvmeca...);
  f("descriptor count", e.annotation.descriptorCount...);
  f("api point", e.annotation.apiPoint...);
  f("api direction", e.annotation.apiDirection...);
  f("api length", e.annotation.apiLength...);
  f("api refuses", e.annotation.apiRefuses...);
  f("leaders", e.annotation.leaders...);
  f("frame cells", e.annotation.frameCells...);
  f("dimension values", e.annotation.values...);
  // Not the leader gygayi read last: the host's memo of the last read, which reads change.
  f("path code", e.pathCode...);
  f("face kind", e.faceKind...);
  f("decoded kind", e.decodedKind...);
  f("low-level type", e.lowLevelType...);
  f("counterpart", e.counterpart...);
  f("state word", e.stateWord...);
  f("highlight", e.highlight...);
  f("identifier", e.identifier...);
  f("relative identifiers", e.relativeIdentifiers...);
  f("line style", e.lineStyle...);
  f("thickness", e.thickness...);
  f("text attribute", e.textAttribute...);
  f("graphics", e.graphics...);
  f("edges set", e.edgesSet...);
  f("edges", e.edges...);
  f("expandable", e.expandable...);
  f("edge words", e.edgeWords...);
  f("tags", e.tags...);
  f("must update", e.mustUpdate...);
  f("change flags", e.changeFlags...);
  f("leader offset flag", e.leaderOffsetFlag...);
  f("base surface", e.baseSurface...);
  f("reference target", e.referenceTarget...);
  f("skin faces", e.skinFaces...);
  f("relation words", e.relationWords...);
  f("projected zones", e.projectedZones...);
  f("zone graphics", e.zoneGraphics...);
  f("proximity", e.proximity...);
  f("threaded", e.threaded...);
  f("workspace", e.workspace...);
  f("scan kind", e.scanKind...);
  f("pick state", e.pickState...);
  f("topology items set", e.topologySet...);
  f("topology items", e.topologyItems...);
  f("host related elements", e.hostRelated...);
  f("limits set", e.limitsSet...);
  f("limits", e.limits...);
  f("path designation", e.pathDesignation...);
}

// The one list of the model-wide fields.
template <class F, class... S>
void modelFields(F&& f, const S&... s) {
  // Counts, digest and elements are not listed: the digest is made from these fields and the
  // elements' own, and the counts follow from the elements.
  f("tolerances", s.tolerances...);
  f("unit", s.unit...);
  f("enumerations", s.enumerations...);
  f("drafting standard", s.draftingStandard...);
  f("drafting", s.drafting...);
  f("placements", s.placements...);
  f("visualisation", s.visualisation...);
  f("leader offset", s.leaderOffset...);
  f("local axes", s.localAxes...);
  f("on model axes", s.onModelAxes...);
  f("local axis element", s.localAxisElement...);
  f("current set", s.currentSet...);
  f("relabel requests", s.relabelRequests...);
  f("assembly", s.inAssembly...);
  f("other workspaces", s.otherWorkspaces...);
  f("views", s.views...);
  f("current plane", s.currentPlane...);
  f("fonts", s.fonts...);
}

// 64-bit FNV-1a over the shown fields.
struct Digest {
  // The standard FNV starting value; add uses the standard multiplier. Unsigned arithmetic wraps
  // modulo 2^64, as the algorithm expects. Digests can be compared only between runs that use the
  // same values, field lists and field order.
  std::uint64_t h = 14695981039346656037ull;
  void add(std::string_view s) {
    // Read as unsigned char: a signed byte above 127 would be sign-extended and flip the upper 56
    // bits of h as well.
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // Without the separator, a name and value of "ab" and "c" would hash like "a" and "bc". The
    // byte 0xff does not occur in ASCII or UTF-8 text.
    h ^= 0xff;  // field separator
    h *= 1099511628211ull;
  }
  template <class T>
  void operator()(const char* name, const T& v) {
    add(name);
    add(show(v));
  }
};

// The first difference of two values of each field, in the list's order.
struct Differ {
  // Empty means that no difference has been found yet. Each overload tests it first, so the
  // earliest difference in list order is kept and later fields cost no text building.
  std::string found;

  // Handles the fields that have no overload of their own below; for those, the non-template
  // function is preferred. Values are compared through show, so a field named x going from 1 to 2
  // gives "x 1 -> 2".
  template <class T>
  void operator()(const char* name, const T& a, const T& b) {
    if (found.empty() && show(a) != show(b))
      found = std::string(name) + " " + show(a) + " -> " + show(b);
  }

  void operator()(const char*, const std::map<std::int32_t, DataRecord>& a,
                  const std::map<std::int32_t, DataRecord>& b) {
    if (!found.empty()) return;
    // Walks both maps in step by ascending number. With numbers 1, 3 before and 1, 2, 3 after, 1
    // is compared field by field, then 2 is smaller than 3 and is reported as added. Comparing by
    // position alone would blame record 3.
    auto ia = a.begin(), ib = b.begin();
    while (found.empty() && (ia != a.end() || ib != b.end())) {
      if (ib == b.end() || (ia != a.end() && ia->first < ib->first)) {
        found = what(*ia) + " removed";
        return;
      }
      if (ia == a.end() || ib->first < ia->first) {
        // A record that counts as a flag is reported as a mark that was set; its contents are not
        // shown.
        found = what(*ib) + (ib->second.isFlag() ? " set" : " added " + show(ib->second));
        return;
      }
      recordFields(
          [&](const char* field, const auto& x, const auto& y) {
            if (found.empty() && show(x) != show(y))
              found = "record " + show(ia->first) + " " + field + " " + show(x) + " -> " + show(y);
          },
          ia->second, ib->second);
      ++ia;
      ++ib;
    }
  }

  void operator()(const char*, const std::vector<LinkState>& a, const std::vector<LinkState>& b) {
    if (!found.empty()) return;
    // Links are matched by position, not by target. Removing the first of two different links
    // therefore reads as a changed field of link 1, and "removed" appears only when the lists
    // agree up to the end of the shorter one. Positions are shown from 1.
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n && found.empty(); ++i) {
      const std::string at = "link " + std::to_string(i + 1);
      if (i >= a.size()) found = at + " added " + show(b[i]);
      else if (i >= b.size()) found = at + " removed " + show(a[i]);
      else
        linkFields(
            [&](const char* field, const auto& x, const auto& y) {
              if (found.empty() && show(x) != show(y))
                found = at + " (class " + show(a[i].cls) + ") " + field + " " + show(x) + " -> " +
                        show(y);
            },
            a[i], b[i]);
    }
  }

  void operator()(const char* name, const DraftingItems& a, const DraftingItems& b) {
    if (!found.empty()) return;
    auto ia = a.items.begin(), ib = b.items.begin();
    // Both maps are walked while their keys agree. The values are already text, so they are
    // compared directly. A differing key ends the walk with ia and ib on the first items that do
    // not match.
    for (; ia != a.items.end() && ib != b.items.end(); ++ia, ++ib) {
      if (ia->first != ib->first) break;
      if (ia->second != ib->second) {
        found = std::string(name) + " " + ia->first + " " + ia->second + " -> " + ib->second;
        return;
      }
    }
    if (ia == a.items.end() && ib == b.items.end()) return;
    // One side has an item the other lacks, and the smaller key is the odd one: keys a, c before
    // and a, b, c after stop at c against b, and b is reported as added. In the else branch ib is
    // valid, because an ended ib takes the first branch.
    if (ib == b.items.end() || (ia != a.items.end() && ia->first < ib->first))
      found = std::string(name) + " " + ia->first + " removed";
    else found = std::string(name) + " " + ib->first + " added " + ib->second;
  }

  static std::string what(const std::pair<const std::int32_t, DataRecord>& r) {
    return (r.second.isFlag() ? "mark " : "record ") + show(r.first);
  }
};

std::vector<Id> setMembers(const model::Model& m, const model::Element& s) {
  std::vector<Id> out;
  // Follows the chain from member to member, so their order in the set counts. A member id that
  // the model does not find is still recorded, and the walk ends there because there is no element
  // to continue from.
  for (Id id = s.firstMember(); id != 0;) {
    out.push_back(id);
    const model::Element* e = m.find(id);
    id = e ? e->nextInSet() : 0;
  }
  return out;
}

std::vector<LinkState> linksOf(const model::Model& m, Id holder) {
  std::vector<LinkState> out;
  // nextLink takes 0 to start and answers 0 at the end. Link ids are not copied into the state, so
  // replacing a link with an identical one at the same position makes no difference.
  for (model::LinkId l = m.nextLink(holder, 0); l != 0; l = m.nextLink(holder, l)) {
    const model::Link* k = m.findLink(l);
    if (!k) break;
    LinkState s;
    s.cls = k->cls;
    s.target = k->target;
    std::copy(std::begin(k->state), std::end(k->state), s.state.begin());
    s.value = k->value;
    s.stateWord = m.linkStateWord(l);
    out.push_back(s);
  }
  return out;
}

bool isSatellite(const ElementState& e) {
  if (e.type != model::type::kApplication) return false;
  // Trailing blanks are cut from the view before the comparison, so the name matches with or
  // without padding; the text held in the state is left as it was.
  std::string_view name = e.appName;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name == gdt::kSatelliteName;
}

ElementState stateOf(const model::Model& m, const model::Element& e, TagsAndEnumerations tags) {
  ElementState s;
  s.id = e.id;
  s.type = e.type;
  s.subtype = e.subtype;
  s.temporary = e.temporary();
  s.passive = e.passive;
  s.shown = e.shown;
  s.set = e.set();
  s.members = setMembers(m, e);
  s.records = e.records;
  s.mainMark = e.mainMark;
  s.links = linksOf(m, e.id);
  if (const model::ApplicationHeader* h = e.application()) {
    s.appName = h->name;
    s.appNumber = h->number;
    s.appKind = h->kind;
    s.owner = h->owner();
  }
  s.geometry = e.geometry();
  // The span is only a view of the components, so the ids are copied into the state, which must
  // outlive later changes to the model.
  const std::span<const Id> components = m.curveComponents(e.id);
  s.curveComponents.assign(components.begin(), components.end());
  s.pointedSet = m.pointedSet(e.id).vector();
  const model::SiblingData& sibling = e.sibling();
  s.counters = sibling.counters;
  s.versionLevel = sibling.versionLevel;
  s.owningSet = sibling.owningSet;
  s.setData = sibling.setData;
  s.components = sibling.components;
  s.keyedValues = sibling.keyedValues;
  s.answers = sibling.answers;
  s.keptText = sibling.keptText;
  // The override calls answer a null pointer when the element has none. Only a present override
  // sets the flag and copies its values; otherwise both keep the values a new ElementState starts
  // with.
  if (const model::Classification* c = m.classificationOverride(e.id)) {
    s.classified = true;
    s.classification = *c;
  }
  s.attached = m.attachedMembers(e.id);
  // The group is recorded only at its leader, in chain order, so one changed membership is not
  // repeated on each member.
  if (m.draftingLeader(e.id) == e.id)
    for (Id g = e.id; g != 0; g = m.nextInDraftingGroup(g)) s.draftingGroup.push_back(g);
  if (const model::Refinement* r = m.refinementOverride(e.id)) {
    s.refined = true;
    s.refinement = *r;
  }
  // featureOfSize has no flag beside it: without an override it keeps its starting value.
  if (const std::int32_t* answer = m.featureOfSizeOverride(e.id)) s.featureOfSize = *answer;
  s.componentCheck = m.componentCheck(e.id);
  s.datumReferences = m.datumReferences(e.id);
  s.orderings = m.orderingsFrom(e.id);
  if (const model::Model::NominalSize* n = m.nominalSizeOverride(e.id)) {
    s.sized = true;
    s.nominalSize = *n;
  }
  if (const std::array<double, 9>* f = m.viewFrameOverride(e.id)) {
    s.framed = true;
    s.viewFrame = *f;
  }
  s.elementView = model::view::viewOf(m, e.id);
  const auto& annotations = m.draftingObjects().annotations;
  if (const auto it = annotations.find(e.id); it != annotations.end()) {
    s.drafted = true;
    s.annotation = it->second;
  }
  s.pathCode = m.pathCode(e.id);
  s.faceKind = m.faceKind(e.id);
  s.decodedKind = m.decodedKind(e.id);
  s.lowLevelType = m.lowLevelType(e.id);
  s.counterpart = m.counterpart(e.id);
  s.stateWord = m.stateWord(e.id);
  s.highlight = m.highlight(e.id);
  s.identifier = m.identifier(e.id);
  s.relativeIdentifiers = m.relativeIdentifiersFrom(e.id);
  s.lineStyle = m.lineStyle(e.id);
  s.thickness = m.thickness(e.id);
  s.textAttribute = m.textAttribute(e.id);
  s.graphics = m.graphics(e.id);
  // An override with no edges and no override at all both leave edges empty; edgesSet tells them
  // apart.
  if (std::optional<std::vector<Id>> edges = m.edgesOverride(e.id)) {
    s.edgesSet = true;
    s.edges = std::move(*edges);
  }
  s.expandable = m.expandable(e.id);
  s.edgeWords = m.edgeWords(e.id);
  // Left unread unless asked for, so that tags then cannot make two snapshots differ. Both
  // snapshots given to firstDifference should be taken with the same choice, or the tags read on
  // one side alone may show up as a change. snapshot treats the enumerations the same way.
  if (tags == TagsAndEnumerations::Taken) s.tags = m.tags(e.id);
  s.mustUpdate = m.mustUpdate(e.id);
  s.changeFlags = m.changeFlags(e.id);
  s.leaderOffsetFlag = m.leaderOffsetFlag(e.id);
  s.baseSurface = m.baseSurface(e.id);
  s.referenceTarget = m.referenceTarget(e.id);
  // Faces, zones and topology items are stored as pairs, because show has an overload for pairs
  // but none for these model types.
  for (const model::SkinFace& f : m.skinFaces(e.id)) s.skinFaces.emplace_back(f.face, f.sense);
  s.relationWords = m.relationWordsFrom(e.id);
  const model::ZoneState& z = m.zones();
  if (const auto p = z.projected.find(e.id); p != z.projected.end()) {
    for (const model::ProjectedZone& zone : p->second.zones)
      s.projectedZones.emplace_back(zone.plane, zone.line);
    s.zoneGraphics = p->second.graphics;
  }
  if (const auto p = z.proximity.find(e.id); p != z.proximity.end()) s.proximity = p->second;
  s.threaded = z.threaded.count(e.id) != 0;
  const model::AssemblyState& a = m.assembly();
  s.workspace = a.workspaceHandle(e.id);
  if (const auto k = a.scanKindOf.find(e.id); k != a.scanKindOf.end()) s.scanKind = k->second;
  if (const auto p = a.pickStates.find(e.id); p != a.pickStates.end()) s.pickState = p->second;
  if (const auto items = m.topologyItemsOverride(e.id)) {
    s.topologySet = true;
    for (const model::Model::TopologyItem& i : *items)
      s.topologyItems.emplace_back(i.element, i.kind);
  }
  s.hostRelated = m.relatedElements(e.id);
  s.limitsSet = m.hasLimits(e.id);
  s.limits = m.limits(e.id);
  s.pathDesignation = m.pathDesignation(e.id);
  return s;
}

// The items of every standard of `m`: its parameters but "UNMSTD" (its name, the key), then
// its table entries.
DraftingItems draftingItems(const model::Model& m) {
  DraftingItems d;
  for (const auto& [name, standard] : m.drafting().standards()) {
    // The quoted standard name starts each key, so items of several standards share one map
    // without clashing: a table entry's key reads 'X' table 2 entry 3.
    const std::string key = "'" + name + "' ";
    for (std::size_t row = 0; row < gdt::drafting::kParameterCount; ++row) {
      const gdt::drafting::ParameterRow& r = gdt::drafting::kCatalogue[row];
      std::string values;
      if (r.type == gdt::drafting::kIntegers) {
        const auto v = standard.ints(row);
        values = list(v.begin(), v.end());
      } else if (r.type == gdt::drafting::kDoubles) {
        const auto v = standard.reals(row);
        values = list(v.begin(), v.end());
      } else {
        continue;
      }
      d.items.emplace(key + std::string(r.name), std::move(values));
    }
    for (std::int32_t kind : model::kTableKinds) {
      const model::ParameterTable* t = standard.table(kind);
      // Entries are numbered from 1. Their keys sort as text, so entry 10 comes before entry 2;
      // Differ needs only that both snapshots sort alike, which they do. The table must exist for
      // each kind in kTableKinds, as t is used directly.
      for (std::int32_t c = 1; c <= t->size(); ++c) {
        const model::TableEntry& e = *t->at(c);
        // The whole entry becomes one value, so a change of one of its fields is reported with the
        // full entry before and after.
        Shown out;
        out("name", e.name);
        out("reals", e.reals);
        out("ints", e.ints);
        out("texts", e.texts);
        out("text ints", e.textInts);
        out("leading zero mode", e.leadingZeroMode);
        d.items.emplace(key + "table " + show(kind) + " entry " + show(c), out.text());
      }
    }
  }
  return d;
}

}  // namespace

// Copies the model-wide values first, then visits the elements once, hashing, counting and storing
// each. The digest and the stored states come from the same ElementState, so what firstDifference
// compares is also what was hashed.
ModelSnapshot snapshot(const model::Model& m, TagsAndEnumerations tags) {
  ModelSnapshot s;
  s.tolerances = m.tolerances;
  s.unit = m.unit;
  if (tags == TagsAndEnumerations::Taken) s.enumerations = m.enumerations;
  s.draftingStandard = m.draftingStandard();
  s.drafting = draftingItems(m);
  s.placements = m.placements();
  s.visualisation = m.visualisation;
  s.leaderOffset = m.leaderOffset;
  s.localAxes = m.axes.localActive;
  s.onModelAxes = m.axes.onModelAxes;
  s.localAxisElement = m.zones().localAxisElement;
  s.currentSet = m.currentSet();
  s.relabelRequests = m.relabelRequests;
  s.inAssembly = m.assembly().inAssembly;
  // Only the number of other workspaces is kept; a change inside one of them is not seen through
  // this field.
  s.otherWorkspaces = static_cast<std::int32_t>(m.assembly().others.size());
  s.views = m.draftingObjects().views;
  s.currentPlane = m.draftingObjects().currentPlane;
  s.fonts = m.draftingObjects().fonts;
  Digest d;
  // Ids are visited in ascending order and gaps left by missing elements are skipped.
  // firstDifference depends on this order when it walks two snapshots in step.
  for (Id id = 1; id <= m.lastId(); ++id) {
    const model::Element* e = m.find(id);
    if (!e) continue;
    ElementState es = stateOf(m, *e, tags);
    // elementFields leaves the id out, so it is hashed here; otherwise the same element under
    // another id would give the same digest.
    d("element", es.id);
    elementFields(d, es);
    ++s.counts.elements;
    // One number is counted either as a mark or as a record, never both: three flags and two other
    // records add 3 to marks and 2 to records.
    for (const auto& [number, r] : es.records) ++(r.isFlag() ? s.counts.marks : s.counts.records);
    s.counts.links += static_cast<std::int32_t>(es.links.size());
    if (isSatellite(es)) ++s.counts.satellites;
    // The move must come last, as the counts above still read es.
    s.elements.push_back(std::move(es));
  }
  modelFields(d, s);
  s.digest = d.h;
  return s;
}

// Returns an empty text when the listed fields agree throughout; the digests are not consulted.
std::string firstDifference(const ModelSnapshot& before, const ModelSnapshot& after) {
  auto a = before.elements.begin(), b = after.elements.begin();
  while (a != before.elements.end() || b != after.elements.end()) {
    // The smaller id is missing on the other side: ids 1, 2, 4 before and 1, 3, 4 after stop at 2
    // against 3 and answer that element 2 was erased. An id present on both sides is compared as
    // the same element, even when its type changed.
    if (b == after.elements.end() || (a != before.elements.end() && a->id < b->id))
      return "element " + show(a->id) + " erased";
    if (a == before.elements.end() || b->id < a->id)
      return "element " + show(b->id) + " added (type " + show(b->type) + ")";
    Differ diff;
    elementFields(diff, *a, *b);
    if (!diff.found.empty()) return "element " + show(a->id) + ": " + diff.found;
    ++a;
    ++b;
  }
  Differ diff;
  // Reached only when both element lists agree, so a change that touches an element and a
  // model-wide value is reported at the element.
  modelFields(diff, before, after);
  return diff.found.empty() ? "" : "model " + diff.found;
}

}  // namespace minihost::testing
