// Fixture builders for the drafting standards, their tables and the parameter writes logged,
// and for the drafting views and the annotations placed in them.
#include "minihost/testing/drafting_fixtures.hpp"

#include <utility>

#include "minihost/host.hpp"
#include "minihost/testing/frame_cell_fixtures.hpp"

namespace minihost::testing {

namespace p = gdt::drafting::param;

// Sets up drafting standards with their parameters and tables, places views, texts and dimensions,
// fills annotations with cells, and reads back cells and logged writes. A standard gets its
// parameters before its numbered entries, because making the entries reads two of those parameters
// back and rewrites one item of each. A view comes before the annotations on it, since a placement
// names its view by number, and cells can be set on an existing annotation only. A standard name
// other than the ANSI or ASME one gets the ISO values.
const RecognisedValues& recognisedValues(std::string_view standard) {
  if (standard == kAnsiStandard) return kAnsiValues;
  if (standard == kAsmeStandard) return kAsmeValues;
  return kIsoValues;
}

// The first group below is taken from `v` and differs by standard; the later groups are the same
// whichever standard is being filled.
void setStandardParameters(model::DraftingStandard& s, const RecognisedValues& v) {
  // Read only, recognised.
  s.set(p::kUnmgec, {v.unmgec});
  s.set(p::kUnmdte, {v.unmdte});
  s.set(p::kSencco, {v.sencco});
  s.set(p::kSnmsc2, {v.snmsc2});
  s.set(p::kSrflbe, {v.srflbe});
  s.set(p::kSgomme, {v.sgomme});
  s.set(p::kSencep, {v.sencep});
  s.set(p::kUpacln, {v.upacln});
  s.set(p::kSplclb, {v.splclb});
  s.set(p::kUgehau, {v.ugehau});
  s.set(p::kSinnen, v.sinnen);
  s.set(p::kIafhau, {v.iafhau});
  // Read only, alike.
  s.set(p::kUnufac, {0, 1, 0, 0, 0, 0});
  // Forced.
  std::array<double, 12> heights{};
  heights.fill(5.0);
  s.set(p::kIashau, heights);
  s.set(p::kIstdis, {10.0});
  s.set(p::kSlavps, {1.5});
  s.set(p::kSlapps, {1.5});
  s.set(p::kSdepas, {1.0, 1.0});
  s.set(p::kSlonlc2, {0.5, 2.0});
  s.set(p::kUvapre, {0.01, 0.1, 0.01, 0.01, 0.01, 0.01});
  // The list holds pointers of one type, so a parameter with another value type can't join it and
  // needs a set call of its own.
  for (const auto* zero : {&p::kSappli, &p::kSortie, &p::kSptact, &p::kUfraco, &p::kUftole,
                           &p::kUparti, &p::kUnbsub, &p::kUvisua})
    s.set(*zero, {0});
  for (const auto* one : {&p::kSchsym, &p::kSmecha, &p::kSnmsb2, &p::kSnmsd2, &p::kUmobas,
                          &p::kUscsub, &p::kUspher, &p::kUsypos, &p::kUvuwta, &p::kUnbwho})
    s.set(*one, {1});
  s.set(p::kSoulib, {0, 3});
  std::array<std::int32_t, 22> prosu{};
  // The 22 items run from 11 to 32.
  for (std::size_t k = 0; k < prosu.size(); ++k) prosu[k] = 11 + static_cast<std::int32_t>(k);
  s.set(p::kSprosu, prosu);
  s.set(p::kUgraph, {3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  s.set(p::kUgrprg, {3});
  s.set(p::kUnmenc2, {1, 0, 0});
  s.set(p::kUjnmen, {2, 0, 0, 0, 0, 0, 0});
  // The first two items are cursors into the number format table, so they depend on the order in
  // which addNumberFormats fills it.
  s.set(p::kUnmfaf, {kMetricFormat, kDegreesFormat, 1, 1});
}

model::DraftingStandard& addStandard(model::Model& m, std::string_view standard) {
  // The name is copied, because the next line changes which standard is current.
  const std::string current = m.draftingStandard();
  model::DraftingStandard& s = m.drafting().select(standard);
  // The former standard is made current again at once, and the new one is filled through `s`. That
  // reference is used after this second select, so selecting a standard must not move the ones
  // already held.
  m.drafting().select(current);
  setStandardParameters(s, recognisedValues(standard));
  addNumberedEntries(s);
  addNumberFormats(s);
  addSizeDisplays(s);
  return s;
}

void addDraftingStandards(model::Model& m) {
  for (std::string_view standard : {kIsoStandard, kAnsiStandard, kAsmeStandard})
    addStandard(m, standard);
  // The fonts are added to the model once, outside the loop over the standards.
  addSpecialFonts(m);
  // This comes last, so the model is left with ISO as its current standard.
  m.setDraftingStandard(kIsoStandard);
}

std::int32_t putEntry(model::DraftingStandard& s, std::int32_t kind, model::TableEntry entry) {
  model::ParameterTable* t = s.table(kind);
  // The result is 0 when the standard has no table of this kind; otherwise it is what the table's
  // put gives.
  return t ? t->put(std::move(entry)) : 0;
}
std::int32_t putEntry(model::Model& m, std::int32_t kind, model::TableEntry entry) {
  return putEntry(m.drafting().current(), kind, std::move(entry));
}

// The first integer carries the entry's number and the rest is filler that shows its own position.
// Number 5 with three reals, three integers and two texts gives 0.5, 1, 1.5, then 5, 20, 30, then
// "TEXT 1" and "TEXT 2" with text integers 1 and 2. With no integers the number is not stored at
// all.
model::TableEntry numberedEntry(std::string_view name, std::int32_t number, std::int32_t reals,
                                std::int32_t ints, std::int32_t texts) {
  model::TableEntry e;
  e.name = std::string(name);
  for (std::int32_t k = 1; k <= reals; ++k) e.reals.push_back(k / 2.0);
  for (std::int32_t k = 1; k <= ints; ++k) e.ints.push_back(k == 1 ? number : 10 * k);
  for (std::int32_t k = 1; k <= texts; ++k) {
    e.texts.push_back("TEXT " + std::to_string(k));
    e.textInts.push_back(k);
  }
  return e;
}

namespace {

// Table 1 of `s` made anew with entries numbered `numbers` in order ("ENTRY n"), and the two
// parameters that point into it.
void putNumberedEntries(model::DraftingStandard& s, std::initializer_list<std::int32_t> numbers) {
  // Clearing also drops entries added by addLargeEntries, so those have to be added after this
  // call.
  s.table(kNumberedEntries)->clear();
  for (std::int32_t n : numbers)
    putEntry(s, kNumberedEntries, numberedEntry("ENTRY " + std::to_string(n), n));
  // Each parameter is read, changed in its first item and written back, which keeps its other
  // items.
  std::array<std::int32_t, 3> encl = s.get(p::kUnmenc2);
  encl[0] = 1;
  s.set(p::kUnmenc2, encl);
  std::array<std::int32_t, 7> jnmen = s.get(p::kUjnmen);
  jnmen[0] = 2;
  s.set(p::kUjnmen, jnmen);
}

}  // namespace

// The numbers are out of order, so an entry's number does not tell its place in the table: number
// 1 stands last.
void addNumberedEntries(model::DraftingStandard& s) { putNumberedEntries(s, {2, 5, 1}); }
void addNumberedEntries(model::Model& m) { addNumberedEntries(m.drafting().current()); }
// The table is as long as the usual one, but no entry in it has number 1.
void addNumberedEntriesWithoutOne(model::DraftingStandard& s) { putNumberedEntries(s, {2, 5, 3}); }
void addNumberedEntriesWithoutOne(model::Model& m) {
  addNumberedEntriesWithoutOne(m.drafting().current());
}

// Appends three entries to those already in the table and gives the result of the first put. The
// reals run from 0.5 to 9, and the 21 integers are 7, 20, 30 and so on up to 210.
std::int32_t addLargeEntries(model::DraftingStandard& s) {
  const std::int32_t first =
      putEntry(s, kNumberedEntries, numberedEntry("EIGHTEEN REALS", 6, 18, 1, 0));
  putEntry(s, kNumberedEntries, numberedEntry("TWENTY-ONE INTS", 7, 0, 21, 0));
  putEntry(s, kNumberedEntries, numberedEntry("FOUR TEXTS", 8, 0, 1, 4));
  return first;
}
std::int32_t addLargeEntries(model::Model& m) { return addLargeEntries(m.drafting().current()); }

model::TableEntry formatEntry(const NumberFormat& f) {
  model::TableEntry e;
  e.name = f.name;
  e.reals = f.reals;
  // All integers start at 0 and four positions are then filled. The highest index used is 18, so
  // kFormatInts must be at least 19.
  e.ints.assign(kFormatInts, 0);
  e.ints[0] = f.kind;
  e.ints[1] = f.unit;
  e.ints[17] = f.trailingMode;
  e.ints[18] = f.separatorIndex;
  e.leadingZeroMode = f.leadingZeroMode;
  return e;
}

NumberFormat numberFormat(std::int32_t cursor) {
  // The angle formats differ in name, unit and factor alone. The length formats below carry no
  // reals.
  const auto angle = [](std::string name, std::int32_t unit, double factor) {
    return NumberFormat{std::move(name), 1, unit, 1, 6, 2, {9.0, factor}};
  };
  switch (cursor) {
    case kMetricFormat: return {"METRIC", 1, 1, 1, 6, 2, {}};
    case kInchFormat: return {"INCH", 1, 2, 1, 11, 1, {}};
    case kMetricZerosFormat: return {"METRIC ZEROS", 1, 1, 2, 6, 2, {}};
    case kMetricKind2Format: return {"METRIC KIND 2", 2, 1, 1, 6, 2, {}};
    case kRadiansFormat: return angle("RADIANS", 3, kRadiansFactor);
    case kDegreesFormat: return angle("DEGREES", 4, kDegreesFactor);
    case kGradsFormat: return angle("GRADS", 5, kGradsFactor);
    case kUnitCode6Format: return angle("UNIT CODE 6", 6, 1.0);
    // An unknown cursor gives a default format with no name, not an error.
    default: return {};
  }
}

void addNumberFormats(model::DraftingStandard& s) {
  s.table(kNumberFormats)->clear();
  // The entries are put in the order of their cursors, so the format constants must stay
  // consecutive and each needs its case in numberFormat. A gap would put a default format into the
  // table.
  for (std::int32_t c = kMetricFormat; c <= kUnitCode6Format; ++c)
    putEntry(s, kNumberFormats, formatEntry(numberFormat(c)));
}
void addNumberFormats(model::Model& m) { addNumberFormats(m.drafting().current()); }

// `from` is an index into the log: a caller that notes the number of calls before an action gets
// just the writes that follow. An empty `name` accepts every parameter.
std::vector<ParameterWrite> parameterWrites(const CallLog& log, std::size_t from,
                                            std::string_view name) {
  std::vector<ParameterWrite> out;
  const std::vector<Call>& calls = log.calls();
  for (std::size_t i = from; i < calls.size(); ++i) {
    const Call& c = calls[i];
    // Failed calls are passed over, so the result lists the writes that took effect, in the order
    // of the log.
    if (c.service != "gymcpn" || c.failed || (!name.empty() && c.text != name)) continue;
    out.push_back({c.text, c.ints, c.reals});
  }
  return out;
}

// ---- Views and annotations ----
namespace {
constexpr std::size_t kFrameLines = 4, kFrameCharacters = 45;
constexpr double kFrameTextHeight = 4.0 / 3.0;
}  // namespace

std::int32_t addView(Host& host, const std::array<double, 9>& frame) {
  return addView(host, frame, Host::kModel);
}

std::int32_t addView(Host& host, const std::array<double, 9>& frame, std::int32_t model) {
  model::Model* m = host.model(model);
  geometry::Kernel* k = host.kernel(model);
  CommonAreas& areas = host.areas();
  // The room for planes is checked before anything is made, so a full area doesn't leave a view
  // without a kept plane.
  if (!m || !k || areas.planesKept == static_cast<std::int32_t>(CommonAreas::kViewPlanes)) return 0;
  // The place in `data` is taken once the plane is made.
  const std::int32_t view = model::addView(*m, *k, frame, 0);
  // View numbers count from 1, so view 3 is views[2]. The view is made with word 0 and gets its
  // real word here; when the view is refused, no plane is kept.
  if (view != 0)
    m->draftingObjects().views[static_cast<std::size_t>(view - 1)].word =
        areas.keepViewPlane(frame);
  return view;
}

void refusePlaneWord(model::Model& m, std::int32_t view) {
  std::vector<model::DraftingView>& views = m.draftingObjects().views;
  // A view number out of range changes nothing. Testing for at least 1 first keeps a negative
  // number from turning into a huge unsigned one.
  if (view >= 1 && static_cast<std::size_t>(view) <= views.size())
    views[static_cast<std::size_t>(view - 1)].word = 0;
}

bool place(model::Model& m, Id a, const Placement& p) {
  // The points alone decide the kind of placement: without them the annotation is placed as text
  // and `dimensionWords` is ignored.
  if (p.points.empty())
    return model::placeText(m, a, p.view, p.position, p.rotation, p.lines, p.textHeight);
  return model::placeDimension(m, a, p.view, p.points, p.dimensionWords, p.position, p.rotation,
                               p.lines, p.textHeight);
}

Placement textBlock(std::int32_t view, model::Point2 at, std::vector<std::string> lines,
                    double textHeight, double rotation) {
  Placement p;
  p.view = view;
  p.position = at;
  p.rotation = rotation;
  p.lines = std::move(lines);
  p.textHeight = textHeight;
  return p;
}

// The text is always four lines of 45 characters at height 4/3, so just the view, the position and
// the rotation vary between two such blocks.
Placement frameBlock(std::int32_t view, model::Point2 at, double rotation) {
  return textBlock(view, at,
                   std::vector<std::string>(kFrameLines, std::string(kFrameCharacters, 'X')),
                   kFrameTextHeight, rotation);
}

// Replaces the three words together; setAnnotationKind below changes the kind and leaves the other
// two.
bool setAnnotationWords(model::Model& m, Id a, const AnnotationWords& w) {
  model::AnnotationState* s = model::annotationFor(m, a);
  if (!s) return false;
  s->presentation = w.presentation;
  s->kind = w.kind;
  s->further = w.further;
  return true;
}

bool setAnnotationKind(model::Model& m, Id a, std::int32_t kind) {
  model::AnnotationState* s = model::annotationFor(m, a);
  if (!s) return false;
  s->kind = kind;
  return true;
}

bool setFrameSettings(model::Model& m, Id a, const FrameSettings& f) {
  // The length is checked before the state is fetched, so a name that is too long changes none of
  // the frame settings.
  if (f.name.size() > static_cast<std::size_t>(model::kFrameNameLength)) return false;
  model::AnnotationState* s = model::annotationFor(m, a);
  if (!s) return false;
  s->frameKind = f.kind;
  s->frameName = f.name;
  s->frameWord = f.word;
  s->frameValue1 = f.value1;
  s->frameValue2 = f.value2;
  return true;
}

bool moveAnnotation(model::Model& m, Id a, model::Point2 by) {
  return model::moveAnnotation(m, a, by);
}

bool rotateAnnotation(model::Model& m, Id a, double angle) {
  return model::rotateAnnotation(m, a, angle);
}

// ---- Annotations with cells ----
namespace {
// The dimension spans 20 along x and its value sits 2 above the middle.
constexpr model::Point2 kDimensionStart{0.0, 0.0}, kDimensionEnd{20.0, 0.0};
constexpr model::Point2 kDimensionValueAt{10.0, 2.0};
}  // namespace

bool setCells(model::Model& m, Id a, std::int32_t slot, std::int32_t part,
              const std::vector<LineSpec>& lines) {
  // The address and the length of each text are checked before the cells are touched, so a refusal
  // leaves the part as it was.
  if (!model::isAnnotation(m, a) || !model::inCellSpace(slot, part)) return false;
  for (const LineSpec& l : lines)
    for (const PieceSpec& piece : l)
      if (piece.text.size() > model::kMaxCellText) return false;
  model::CellParts& cells = model::annotationFor(m, a)->cells;
  const std::pair key{model::slotOf(slot), part};
  // No lines means that the part is removed, which also succeeds when it did not exist.
  if (lines.empty()) {
    cells.erase(key);
    return true;
  }
  // The part is built aside and replaces the old one whole. Its side and the cells' setting words
  // and texts therefore return to their defaults instead of carrying over.
  model::CellPart made;
  for (const LineSpec& l : lines) {
    std::vector<model::Cell>& line = made.lines.emplace_back();
    for (const PieceSpec& piece : l) {
      model::Cell c;
      c.text = piece.text;
      c.height = piece.height;
      c.font = piece.font;
      line.push_back(std::move(c));
    }
  }
  cells[key] = std::move(made);
  return true;
}

std::vector<LineSpec> plainLines(const std::vector<std::string>& lines, double height) {
  std::vector<LineSpec> out;
  out.reserve(lines.size());
  // Each line becomes a single piece in font 0.
  for (const std::string& l : lines) out.push_back({{l, height, 0}});
  return out;
}

Id addFrameWithCells(model::Model& m, std::int32_t view, model::Point2 at,
                     const std::vector<std::string>& lines, double height) {
  const Id a = m.create(model::type::kAnnotation, model::kMainSubtype);
  if (!model::placeText(m, a, view, at, 0.0, lines, height)) return 0;
  setAnnotationKind(m, a, model::kToleranceFrameKind);
  return a;
}

Id addNoteWithCells(model::Model& m, std::int32_t view, model::Point2 at,
                    const std::vector<LineSpec>& lines, std::int32_t kind) {
  const Id a = m.create(model::type::kAnnotation, model::kMainSubtype);
  // The annotation is placed with no lines and its text then comes from setCells. The order
  // matters, because setCells refuses an id that is not an annotation; when the placement fails,
  // setCells is not tried.
  if (!model::placeText(m, a, view, at, 0.0, {}, 1.0) ||
      !setCells(m, a, model::kTextSlot, model::kTextPart, lines))
    return 0;
  setAnnotationKind(m, a, kind);
  return a;
}

std::string dimensionCellText(std::int32_t slot, std::int32_t part) {
  // The text names its own address, so slot 2, part 3 holds "S2P3" and a cell read from the wrong
  // place shows up at once.
  return "S" + std::to_string(slot) + "P" + std::to_string(part);
}

Id addDimensionWithCells(model::Model& m, std::int32_t view, const DimensionCells& d) {
  const Id a = m.create(model::type::kAnnotation, model::kDimensionSubtype);
  if (!model::placeDimension(m, a, view, {kDimensionStart, kDimensionEnd}, {}, kDimensionValueAt,
                             0.0, {}, 1.0))
    return 0;
  setAnnotationKind(m, a, d.kind);
  // Just the two-value kind has a second slot. With parts 1 and 2 it gets S1P1, S1P2, S2P1 and
  // S2P2, while another kind gets the first two.
  const std::int32_t slots = d.kind == model::kTwoValueKind ? 2 : 1;
  for (std::int32_t slot = 1; slot <= slots; ++slot)
    for (std::int32_t part : d.parts)
      if (!setCells(m, a, slot, part, plainLines({dimensionCellText(slot, part)}, d.height)))
        return 0;
  return a;
}

std::ostream& operator<<(std::ostream& os, const CellView& c) {
  os << "(" << c.address[0] << "," << c.address[1] << "," << c.address[2] << "," << c.address[3]
     << ") '" << c.text << "' height " << c.height << " font " << c.font;
  // The side and the settings are printed just when one of them differs from its default, so plain
  // cells stay short in test messages.
  if (c.side != 0) os << " side " << c.side;
  if (!c.settingTexts[0].empty() || !c.settingTexts[1].empty() || c.settingWord != 0 ||
      c.settingWords != std::array<std::int32_t, 5>{}) {
    os << " settings '" << c.settingTexts[0] << "' '" << c.settingTexts[1] << "' " << c.settingWord
       << " {";
    for (std::size_t i = 0; i < c.settingWords.size(); ++i)
      os << (i ? "," : "") << c.settingWords[i];
    os << "}";
  }
  return os;
}

// Flattens the cells part by part, then line by line and piece by piece. Lines and pieces are
// numbered from 1 in the address, as cellOf takes them. An annotation without state gives an empty
// list.
std::vector<CellView> cellsOf(const model::Model& m, Id a) {
  std::vector<CellView> out;
  const model::AnnotationState* s = model::annotationOf(m, a);
  if (!s) return out;
  for (const auto& [key, part] : s->cells)
    for (std::size_t l = 0; l < part.lines.size(); ++l)
      for (std::size_t k = 0; k < part.lines[l].size(); ++k) {
        const model::Cell& c = part.lines[l][k];
        out.push_back({{key.first, key.second, static_cast<std::int32_t>(l + 1),
                        static_cast<std::int32_t>(k + 1)},
                       c.text,
                       c.height,
                       c.font,
                       c.settingTexts,
                       c.settingWord,
                       c.settingWords,
                       part.side});
      }
  return out;
}

const model::Cell* cellOf(const model::Model& m, Id a, std::array<std::int32_t, 4> address) {
  const model::AnnotationState* s = model::annotationOf(m, a);
  // The slot and part are checked before slotOf converts the slot. An address outside the cell
  // space gives null, as does an annotation without state.
  if (!s || !model::inCellSpace(address[0], address[1])) return nullptr;
  return model::cellAt(s->cells, {model::slotOf(address[0]), address[1], address[2], address[3]});
}

std::vector<std::int32_t> piecesPerLine(const model::Model& m, Id a, std::int32_t slot,
                                        std::int32_t part) {
  std::vector<std::int32_t> out;
  const model::AnnotationState* s = model::annotationOf(m, a);
  const model::CellPart* p = s ? model::partOf(s->cells, slot, part) : nullptr;
  // A missing part gives an empty list, whereas an empty line inside an existing part counts as 0.
  if (!p) return out;
  for (const std::vector<model::Cell>& line : p->lines)
    out.push_back(static_cast<std::int32_t>(line.size()));
  return out;
}

std::ostream& operator<<(std::ostream& os, const CellWrite& w) {
  return os << w.service << " " << w.annotation << " (" << w.address[0] << "," << w.address[1]
            << "," << w.address[2] << "," << w.address[3] << ") a " << w.a << " b " << w.b
            << " side " << w.side << " length " << w.length << " '" << w.text << "'";
}

std::vector<CellWrite> cellWrites(const CallLog& log, std::size_t from) {
  // gymaxc notes the annotation, the four address words, a, b and the length; gyadwc the
  // annotation, the side, the part and the length, then the line and piece its cell took.
  constexpr std::size_t kGymaxcNotes = 8, kGyadwcNotes = 6;
  std::vector<CellWrite> out;
  const std::vector<Call>& calls = log.calls();
  for (std::size_t i = from; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.failed) continue;
    // The number of notes is compared with the expected count before any is read, so these indexes
    // stay in range and a call of another length is skipped.
    const auto at = [&c](std::size_t k) { return static_cast<std::int32_t>(c.ints[k]); };
    // The two services note their words in different orders and are brought to one form here. A
    // gyadwc call has no slot among its notes, so slot 1 is filled in: the notes 7, 2, 1, 5, 3, 1
    // become annotation 7, address (1, 1, 3, 1), side 2 and length 5, with a and b 0. For gymaxc
    // the side is 0.
    if (c.service == "gymaxc" && c.ints.size() == kGymaxcNotes)
      out.push_back(
          {c.service, at(0), {at(1), at(2), at(3), at(4)}, at(5), at(6), 0, at(7), c.text});
    else if (c.service == "gyadwc" && c.ints.size() == kGyadwcNotes)
      out.push_back({c.service, at(0), {1, at(2), at(4), at(5)}, 0, 0, at(1), at(3), c.text});
  }
  return out;
}

}  // namespace minihost::testing
