// gdthost: loads the module and binds it, builds a sample part through the kernel, puts on it
// what a designer would (datums, a flatness, a size with a fit code, a position), each through
// the module's association, check and write, and prints what was made, refused or warned.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/testing/road.hpp"
#include "minihost/testing/set_fixtures.hpp"

namespace {

namespace fx = minihost::testing;
using minihost::model::Id;
constexpr std::int32_t kModel = minihost::Host::kModel;

// The sample part: a 100 x 60 x 40 mm block with a hole of diameter 20 bored through it along z,
// its faces as the kernel gives them, named by where they face.
struct SamplePart {
  Id set = 0;
  Id solid = 0;
  Id top = 0, bottom = 0, left = 0, right = 0, front = 0, back = 0, hole = 0;
  std::map<Id, std::string> names;
};

constexpr double kHoleRadius = 10.0;

bool buildPart(minihost::Host& host, SamplePart& p) {
  minihost::model::Model& m = host.model();
  p.set = m.create(1000, 0);
  auto solid = host.geometry().makeBoxWithHole({0, 0, 0}, 100, 60, 40, {50, 30, 0}, kHoleRadius);
  if (!solid.ok()) return false;
  auto elements = host.geometry().addToModel(m, p.set, solid.value);
  if (!elements.ok()) return false;
  p.solid = elements.value.solid;
  for (Id f : elements.value.faces) {
    const auto kind = host.geometry().surfaceKind(f);
    if (!kind.ok()) continue;
    if (kind.value == minihost::geometry::SurfaceKind::Cylinder) {
      p.hole = f;
      continue;
    }
    const auto plane = host.geometry().plane(f);
    if (!plane.ok()) continue;
    const auto n = plane.value.normal;
    if (n.z > 0.5) p.top = f;
    else if (n.z < -0.5) p.bottom = f;
    else if (n.x > 0.5) p.right = f;
    else if (n.x < -0.5) p.left = f;
    else if (n.y > 0.5) p.back = f;
    else if (n.y < -0.5) p.front = f;
  }
  p.names = {{p.top, "top face"},          {p.bottom, "bottom face"}, {p.left, "left face"},
             {p.right, "right face"},      {p.front, "front face"},   {p.back, "back face"},
             {p.hole, "hole, diameter 20"}};
  fx::addToleranceSet(m, 100, {}, elements.value.faces);
  return p.top && p.bottom && p.left && p.right && p.front && p.back && p.hole;
}

// The names this host gives the tolerances it creates.
std::string typeName(std::int32_t type, std::int32_t subtype) {
  switch (type) {
    case 1: return subtype >= 111 && subtype <= 113 ? "datum target" : "datum";
    case 2: return subtype == 1 ? "flatness" : "form tolerance " + std::to_string(subtype);
    case 3: return "size";
    case 4: return subtype == 4 ? "position" : "geometric tolerance " + std::to_string(subtype);
    default: return "tolerance of type " + std::to_string(type);
  }
}

// The feature modifier as entered: the units digit its material condition, 10 added for a
// diameter zone.
std::string modifierName(std::int32_t code) {
  static const char* const kCondition[] = {"", "no material condition",
                                           "maximum material condition", "least material condition",
                                           "regardless of feature size"};
  const std::int32_t c = code % 10;
  std::string out = c >= 1 && c <= 4 ? kCondition[c] : "modifier " + std::to_string(code);
  if (code / 10 == 1) out = "diameter zone, " + out;
  return out;
}

std::string mm(double v) {
  if (std::fabs(v) < 5e-7) v = 0.0;
  char b[32];
  std::snprintf(b, sizeof b, "%+.3f mm", v);
  return b;
}

// One request of the designer's, with what the report says of it.
struct Step {
  std::string what;        // "datum A", "flatness 0.05", ...
  std::vector<Id> picked;  // the faces (or owners) the designer picked
  std::string feature;     // the feature in the designer's words
  std::int32_t kind = 1;
  fx::RoadDefinition definition;
  Id frame = 0;  // the owner that holds the datum references, 0 for none
};

struct Made {
  Step step;
  fx::RoadResult result;
};

// The faces an owner stands on, in the designer's words, from its PointedSet (an owner over
// owners stands on theirs).
void collectFaces(const minihost::model::Model& m, const SamplePart& p, Id owner, int depth,
                  std::vector<std::string>& out) {
  for (Id e : m.pointedSet(owner)) {
    const auto n = p.names.find(e);
    if (n == p.names.end() && depth < 2) {
      collectFaces(m, p, e, depth + 1, out);
      continue;
    }
    const std::string name = n != p.names.end() ? n->second : "element " + std::to_string(e);
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
}

// Those faces joined for the report, each named once.
std::string facesOf(const minihost::model::Model& m, const SamplePart& p, Id owner) {
  std::vector<std::string> names;
  collectFaces(m, p, owner, 0, names);
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// What a refusal tells the designer when the module gives no text of its own.
std::string refusalText(std::int32_t code, const std::string& reported) {
  if (!reported.empty() && reported != "AUCUN") return reported;
  static const std::map<std::int32_t, std::string> kTexts = {
      {18111, "another feature of the part already carries this datum label"},
      {18148, "the zone value is not allowed"},
  };
  const auto t = kTexts.find(code);
  return t != kTexts.end() ? t->second : "refused";
}

// What each warning the checks give tells the designer.
std::string warningText(std::int32_t code) {
  static const std::map<std::int32_t, std::string> kTexts = {
      {18122, "the datum references are not in increasing order"},
      {18124, "a tolerance of this kind already exists on the feature"},
      {18179, "the datum references do not constrain the feature"},
      {18180, "the last datum references are not in increasing order"},
      {18198, "the datum targets stand on a composite association"},
  };
  const auto t = kTexts.find(code);
  return t != kTexts.end() ? t->second : "warning";
}

void printWarnings(const std::vector<fx::RoadWarning>& warnings, const std::string& on) {
  for (const fx::RoadWarning& w : warnings) {
    std::printf("  warning %d \"%s\" on %s", w.code, warningText(w.code).c_str(), on.c_str());
    for (const std::string& t : w.texts) std::printf(" \"%s\"", t.c_str());
    std::printf("\n");
  }
}

// The record as the module reads it back.
struct Reading {
  std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
  std::int32_t ints[gdt::kRecordInts] = {};
  double reals[gdt::kRecordReals] = {};
  char texts[8 * gdt::kRecordTexts] = {};
};

bool read(const minihost::Binder& module, Id satellite, Reading& r) {
  Id owner = 0;
  std::int32_t err = 0;
  return module.call<gdt::exp::GT3RTO>(kModel, satellite, owner, r.type, r.subtype, r.nInt, r.ints,
                                       r.nReal, r.reals, r.nStr, gdt::Text{r.texts, 8}, err) == 0;
}

// The labels of the datums a frame refers to, in order, each read back from its datum's record
// (its first text, blanks cut).
std::string datumLabels(const minihost::Binder& module, const minihost::model::Model& m,
                        const std::vector<Made>& made, Id frame) {
  std::string out;
  for (Id ref : frame ? m.datumReferences(frame) : std::vector<Id>{}) {
    std::string name = "element " + std::to_string(ref);
    for (const Made& x : made) {
      Reading rec;
      if (x.step.definition.type != 1 || x.result.owner != ref ||
          !read(module, x.result.satellite, rec) || rec.nStr < 1)
        continue;
      name.assign(rec.texts, 8);
      name.erase(name.find_last_not_of(' ') + 1);
      break;
    }
    out += (out.empty() ? "" : " | ") + name;
  }
  return out.empty() ? "none" : out;
}

void printTolerance(const minihost::Binder& module, const minihost::model::Model& m,
                    const SamplePart& p, const std::vector<Made>& all, const Made& made) {
  const fx::RoadDefinition& d = made.step.definition;
  const fx::RoadResult& r = made.result;
  std::printf("%s\n", typeName(d.type, d.subtype).c_str());
  std::printf("  feature: %s\n", made.step.feature.c_str());
  if (d.type == 1) {
    std::printf("  label:   %s\n", d.strs.empty() ? "" : d.strs[0].c_str());
  } else {
    std::printf("  datums:  %s\n", datumLabels(module, m, all, made.step.frame).c_str());
  }
  Reading rec;
  const bool got = read(module, r.satellite, rec);
  if (d.type == 2 || d.type == 4) {
    std::printf("  zone:    %.3f mm\n", d.reals.empty() ? 0.0 : d.reals[0]);
    std::printf("  modifier: %s\n", modifierName(d.ints.empty() ? 1 : d.ints[0]).c_str());
  } else if (d.type == 3) {
    const std::string fit = d.strs.empty() ? "" : d.strs[0];
    std::printf("  fit:     %s\n", fit.c_str());
    if (got && rec.nReal >= 2)
      std::printf("  limits:  %s, %s\n", mm(rec.reals[0]).c_str(), mm(rec.reals[1]).c_str());
  }
  if (!got) std::printf("  (the module could not read it back)\n");
  std::printf("    number %d, owner %d (%s%s), satellite %d\n", r.number, r.owner,
              facesOf(m, p, r.owner).c_str(), r.created ? ", created" : "", r.satellite);
  printWarnings(r.warnings, typeName(d.type, d.subtype) + " on " + made.step.feature);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : GDT_MODULE_PATH;
  minihost::Host host;
  std::string error;
  auto module = minihost::Binder::load(path, host, error);
  if (!module) {
    std::fprintf(stderr, "gdthost: cannot bind %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  SamplePart part;
  if (!buildPart(host, part)) {
    std::fprintf(stderr, "gdthost: the kernel could not build the sample part\n");
    return 1;
  }
  minihost::model::Model& m = host.model();
  std::printf("sample part: block 100 x 60 x 40 mm, hole diameter 20 bored through along z\n\n");

  std::vector<Made> made;
  std::vector<std::pair<Step, fx::RoadResult>> refused;
  std::map<std::string, Id> datumOwner;
  std::map<std::size_t, std::string> refusalTexts;
  auto run = [&](Step s) {
    host.log().clear();
    fx::RoadRequest q;
    q.picked = s.picked;
    q.kind = s.kind;
    q.definition = s.definition;
    fx::RoadResult r = fx::runRoad(*module, host, q);
    if (r.status == 0) {
      if (s.definition.type == 1 && !s.definition.strs.empty())
        datumOwner[s.definition.strs[0]] = r.owner;
      made.push_back({s, r});
    } else {
      // The message of the last report of the code the road gave back.
      std::string t;
      const auto& reports = host.log().reports();
      for (auto it = reports.rbegin(); it != reports.rend(); ++it)
        if (it->service == "asftier" && it->code == r.code) {
          t = it->message;
          break;
        }
      while (!t.empty() && t.back() == ' ') t.pop_back();
      refusalTexts[refused.size()] = t;
      refused.push_back({s, r});
    }
    return r;
  };

  for (auto [name, face, where] :
       {std::tuple{"A", part.bottom, "bottom face"}, std::tuple{"B", part.left, "left face"},
        std::tuple{"C", part.front, "front face"}})
    run({std::string("datum ") + name, {face}, where, 1, {1, 1, {}, {}, {name}}});
  run({"flatness 0.05", {part.top}, "top face", 1, {2, 1, {1}, {0.05}, {}}});
  run({"size H7", {part.hole}, "hole, diameter 20", 1, {3, 1, {}, {}, {"H7"}}});

  // The position: an owner over the hole and the last datum of the frame A | B | C, which
  // carries the frame's references.
  const Id holeOwner = made.size() >= 5 ? made[4].result.owner : 0;
  const Id frame = datumOwner["C"];
  m.setDatumReferences(frame, {datumOwner["A"], datumOwner["B"], datumOwner["C"]});
  run({"position 0.1",
       {holeOwner, frame},
       "hole, diameter 20",
       2,
       {4, 4, {12, 4, 0, 3}, {0.1, 0.0, 0.05}, {}},
       frame});
  // A datum label already given: refused.
  run({"datum A again", {part.right}, "right face", 1, {1, 1, {}, {}, {"A"}}});
  // The same flatness twice on the top face: created, with a warning.
  run({"flatness 0.05 again", {part.top}, "top face", 1, {2, 1, {1}, {0.05}, {}}});

  std::printf("tolerances created:\n\n");
  for (const Made& x : made) {
    printTolerance(*module, m, part, made, x);
    std::printf("\n");
  }
  std::printf("refused:\n");
  for (std::size_t i = 0; i < refused.size(); ++i) {
    const auto& [s, r] = refused[i];
    std::printf("  %s on %s: code %d \"%s\"", s.what.c_str(), s.feature.c_str(), r.code,
                refusalText(r.code, refusalTexts[i]).c_str());
    if (r.ownerRemoved) std::printf(" (the owner it created was removed)");
    if (r.removeCode != 0)
      std::printf(" (the owner it created could not be removed: code %d)", r.removeCode);
    std::printf("\n");
    printWarnings(r.warnings, s.feature);
  }
  std::printf("warnings:\n");
  for (const Made& x : made)
    printWarnings(x.result.warnings, typeName(x.step.definition.type, x.step.definition.subtype) +
                                         " on " + x.step.feature);
  return 0;
}
