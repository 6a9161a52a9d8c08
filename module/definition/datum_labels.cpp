// Datum labels and datum-target numbering: the labels of the datums a tolerance refers to
// (GT3GTDR), the datum features of the current set a reference text names (GT3DATS), the 3-2-1
// number of a datum target with the renumbering after a removal (T3GRTGU), and the number read
// back from a target's label (t3grtgv).
#include <algorithm>
#include <array>
#include <string_view>

#include "definition/definition.hpp"
#include "frame/codes.hpp"
#include "frame/frame.hpp"
#include "gdt/host_types.hpp"
#include "gdt/numbering.hpp"
#include "host/axis_mode.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"
#include "records/pointed_set.hpp"
#include "records/records.hpp"
#include "records/satellite_header.hpp"

namespace gdt {

namespace {
using frame::Frame;
using frame::spec;

constexpr std::int32_t kSubtypeDatum = 1;
constexpr std::int32_t kTargetGroup = 111;  // gt3rts: the datum targets of an owner
constexpr std::int32_t kPlanarClass = 2;
constexpr std::int32_t kLabelRoom = 3;  // characters of a target label
constexpr std::int32_t kAnnotationText = 132;
constexpr std::int32_t kReferenceText = 254;
constexpr std::int32_t kLabelLength = 8;
constexpr std::int32_t kMaxLabels = 2;
constexpr std::int32_t kRanked = 3;        // primary, secondary, tertiary
constexpr std::int32_t kFixedNumbers = 6;  // numbers 1 .. 6 are the ranked capacities
// The annotation's label cell, read and written.
constexpr std::int32_t kReadAddress[4] = {1, 0, 2, 1};
constexpr std::int32_t kWriteAddress[4] = {0, 0, 2, 1};

using AnnotationText = FixedText<kAnnotationText>;

// The number of datum letters a target's label starts with: the first two characters of its
// record's first text, one when the second is blank, none when the first is (a datum without a
// label).
std::int32_t letterCount(const records::WholeRecord& r) {
  if (r.nStr < 1 || r.texts.chars[0] == ' ') return 0;
  return r.texts.chars[1] == ' ' ? 1 : 2;
}

// Where the number starts in a target's label, read alike from the labels T3GRTGU writes
// (the datum letters, then the number) and from the drafting generator's (the datum's whole
// label, "_" when it ends in a digit, then the number): after the datum's label when the
// target's label goes on past it, else after the datum letters; one "_" there is skipped.
std::int32_t numberStart(const records::WholeRecord& r, std::string_view label) {
  const std::int32_t own = r.nStr < 1 ? 0 : significantLength(TextIn{r.texts.chars, kLabelLength});
  const std::string_view datum{r.texts.chars, static_cast<std::size_t>(own)};
  auto from = static_cast<std::size_t>(letterCount(r));
  if (label.size() > datum.size() && label.substr(0, datum.size()) == datum) from = datum.size();
  if (from < label.size() && label[from] == '_') ++from;
  return static_cast<std::int32_t>(from);
}

std::int32_t digitCount(std::int32_t k) {
  std::int32_t n = 1;
  for (; k >= 10; k /= 10) ++n;
  return n;
}

// The label of target number k (k >= 1) after the datum letters of `r`: the number in the room
// the letters leave, or that room filled with '*' when it has more digits. Its length.
std::int32_t buildLabel(const records::WholeRecord& r, std::int32_t k,
                        std::array<char, kLabelRoom>& label) {
  const std::int32_t letters = letterCount(r);
  label.fill(' ');
  for (std::int32_t i = 0; i < letters; ++i) label[static_cast<std::size_t>(i)] = r.texts.chars[i];
  const std::int32_t room = kLabelRoom - letters;
  const std::int32_t digits = digitCount(k);
  if (digits > room) {
    for (std::int32_t i = letters; i < kLabelRoom; ++i) label[static_cast<std::size_t>(i)] = '*';
    return kLabelRoom;
  }
  const double value = k;
  const std::int32_t format = 103, decimals = 0;
  bcnv(value, Text{label.data() + letters, digits}, format, digits, decimals);
  return letters + digits;
}

// ---- GT3GTDR ----

// The lists GT3GTDR reads through, held by its frame and released whatever ends the collection.
struct ReferenceLists {
  Handle pointed = 0, satellites = 0, owners = 0;
};

// Appends the texts of the records of the datum references of element 2 of the owner's
// PointedSet; 1 when a service failed (the collection ends there).
int collectLabels(Frame& f, const Model& model, Element satellite, Items<Chars8>& out,
                  ReferenceLists& lists) {
  records::WholeRecord r;
  if (r.read(model, satellite, f.status)) return kFailed;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, r.owner, type, subtype, temporary, f.status)) return kFailed;
  if (subtype != kind::kTtr1) return kGoOn;
  std::int32_t word = 2, count = 0;
  if (records::heldList(f, lists.pointed, [&] {
        return gt3rps(model, r.owner, word, count, lists.pointed, f.status);
      }))
    return kFailed;
  Items<Element> pointed(lists.pointed);
  if (pointed.receive(f.status)) return kFailed;
  if (count < 2 || lists.pointed == 0) return kGoOn;
  Element second = 0;
  const std::int32_t two = 2;
  if (pointed.read(two, second, f.status)) return kFailed;
  std::int32_t n = 0;
  const bool failed = gt3xtr(model, second, n, lists.satellites, lists.owners, f.status) != kGoOn;
  f.holdStack(lists.satellites);
  f.holdStack(lists.owners);
  if (failed) return kFailed;
  Items<Element> sats(lists.satellites);
  if (sats.receive(f.status)) return kFailed;
  for (std::int32_t i = 1; lists.satellites != 0 && i <= n; ++i) {
    Element s = 0;
    if (sats.read(i, s, f.status)) return kFailed;
    records::WholeRecord datum;
    if (datum.read(model, s, f.status)) return kFailed;
    for (std::int32_t t = 0; t < datum.nStr && t < static_cast<std::int32_t>(kRecordTexts); ++t) {
      Chars8 text{};
      std::copy_n(datum.texts.chars + 8 * t, 8, text.begin());
      std::int32_t pushed = 0;
      if (out.push(text, pushed, f.status)) return kFailed;
    }
  }
  return kGoOn;
}

// ---- GT3DATS ----

struct Label {
  Text8 text;
  std::int32_t length = 0;
  char separator = ' ';
  bool found = false;
  Element element = 0;
};

// The datums of the current set's status element: each label takes the element of the last
// datum that carries it.
int findLabels(Frame& f, const Model& model, std::array<Label, kMaxLabels>& labels,
               std::int32_t n) {
  Element set = 0;
  if (gt3qcp(model, set, f.status)) return kFailed;
  if (set == 0) return kGoOn;  // no current set: nothing to find
  Element status = 0;
  const std::int32_t create = 1;
  if (t3grstp(model, set, create, status, f.status)) return kFailed;
  const std::int32_t anyKind = 0, walk = 1;
  for (Element e = 0;;) {
    Element next = 0;
    std::int32_t end = 0;
    if (gmasel(model, status, anyKind, e, walk, next, end, f.status)) return kFailed;
    if (end != 0 || next == 0) break;
    e = next;
    records::SatelliteHeader h;
    for (Element app = 0;;) {
      if (records::nextApplication(model, e, app, h, f.status)) return kFailed;
      if (app == 0) break;
      if (!h.satelliteNamed() || h.number < kBaseDatum) continue;
      records::WholeRecord r;
      if (r.read(model, app, f.status)) return kFailed;
      if (r.type != kTypeDatum || r.subtype != kSubtypeDatum || r.nStr < 1) continue;
      const std::string_view datumLabel{r.texts.chars, kLabelLength};
      for (std::int32_t i = 0; i < n; ++i) {
        Label& l = labels[static_cast<std::size_t>(i)];
        if (l.text.view() == datumLabel) {
          l.found = true;
          l.element = e;
        }
      }
    }
  }
  return kGoOn;
}

// ---- T3GRTGU ----

// One entry of the number table: a target, its annotation, its datum owner, its index among
// that owner's targets, and its new number (0 = unchanged). Empty when the target is 0.
struct Entry {
  Element target = 0, annotation = 0, owner = 0;
  std::int32_t index = 0, renumber = 0;
};
constexpr std::int32_t kEntryWords = 5;

class NumberTable {
 public:
  NumberTable(std::int32_t* items, std::int32_t size) : items_(items), size_(size) {}
  [[nodiscard]] std::int32_t size() const { return size_; }
  [[nodiscard]] Entry get(std::int32_t n) const {
    const std::int32_t* w = word(n);
    return {w[0], w[1], w[2], w[3], w[4]};
  }
  void set(std::int32_t n, const Entry& e) {
    std::int32_t* w = word(n);
    w[0] = e.target;
    w[1] = e.annotation;
    w[2] = e.owner;
    w[3] = e.index;
    w[4] = e.renumber;
  }
  [[nodiscard]] bool empty(std::int32_t n) const { return word(n)[0] == 0; }
  void renumber(std::int32_t n, std::int32_t k) {
    if (!empty(n)) word(n)[4] = k;
  }

 private:
  [[nodiscard]] std::int32_t* word(std::int32_t n) const {
    return items_ + static_cast<std::ptrdiff_t>(n - 1) * kEntryWords;
  }
  std::int32_t* items_;
  std::int32_t size_;
};

// An element is a class-2 surface association (the first part of the datum-owner test).
int planarAssociation(Frame& f, const Model& model, Element e, bool& yes) {
  yes = false;
  std::int32_t flag = 0;
  if (gt3xsa(model, e, flag, f.status)) return kFailed;
  if (flag != 1) return kGoOn;
  Classification c;
  if (records::classify(f, model, e, c)) return kFailed;
  yes = c.featureClass == kPlanarClass;
  return kGoOn;
}

// The owner's satellites of a datum-family selection, counted or listed (a held list).
int datumFamily(Frame& f, const Model& model, Element owner, std::int32_t subtype,
                std::int32_t listFlag, std::int32_t& count, Handle& list) {
  const std::int32_t type = kTypeDatum;
  return records::heldList(f, list, [&] {
    return gt3rts(model, owner, type, subtype, listFlag, count, list, f.status);
  });
}

class TargetNumbering {
 public:
  TargetNumbering(Frame& f, const Model& model, Element owner, std::int32_t index,
                  std::int32_t mode)
      : f_(f), model_(model), owner_(owner), index_(index), mode_(mode) {}

  std::int32_t outcome = 0;
  std::int32_t number = 0;

  int run() {
    outcome = 0;
    number = index_;
    bool takesPart = false;
    if (planarAssociation(f_, model_, owner_, takesPart)) return f_.fail();
    std::int32_t option = 0;
    gt3xdbr(option);
    if (!takesPart || option != 1) return f_.done();
    bool fourth = false;
    if (rank(fourth)) return f_.fail();
    if (fourth) return f_.done();
    outcome = 1;
    if (mode_ == -2) {
      const Element other = rank_ == 1 ? ranked_[1] : ranked_[0];
      if (other != 0) {
        if (gt3mss(model_, other, f_.status)) {
          f_.forgive();
          return f_.done();
        }
        outcome = 2;
        return f_.done();
      }
    }
    if (mode_ == 0 && withinCapacity(index_)) return f_.done();
    if (targets()) return f_.fail();
    if (mode_ == 1 && !withinCapacity(number)) number = kFixedNumbers + overflow_;
    // Only modes 0, -1 and -2 go on to the labels.
    if (mode_ >= 1 || mode_ < -2) return f_.done();
    if (table()) return kFailed;
    if (mode_ == 0) {
      for (std::int32_t n = kFixedNumbers + 1; n <= table_.size(); ++n)
        if (table_.empty(n)) {
          number = n;
          break;
        }
      return f_.done();
    }
    const std::int32_t passes = mode_ == -1 ? 1 : (rank_ > 0 ? count_[rank_ - 1] : 0);
    for (std::int32_t r = mode_ == -1 ? index_ : 1, i = 0; i < passes; ++i, ++r)
      if (remove(r)) return kFailed;
    if (relabel()) return kFailed;
    return f_.done();
  }

 private:
  // Numbers 1 .. 6 of the ranked capacities: the primary keeps 1 .. 3, the secondary's 1 .. 2
  // become 4 .. 5, the tertiary's 1 becomes 6. Sets `number`; false outside them.
  bool withinCapacity(std::int32_t k) {
    if (rank_ == 1 && k < 4) {
      number = k;
      return true;
    }
    if (rank_ == 2 && k < 3) {
      number = k + 3;
      return true;
    }
    if (rank_ == 3 && k == 1) {
      number = 6;
      return true;
    }
    return false;
  }

  // The first three datum owners of the owner's set, in walk order, and the owner's rank among
  // them (0 when not met). `fourth` when three were counted without it.
  int rank(bool& fourth) {
    fourth = false;
    Element set = 0;
    if (gt3qpe(model_, owner_, set, f_.status)) return kFailed;
    const std::int32_t sing = kind::kSing;
    for (Element cursor = 0;;) {
      Element found = 0;
      std::int32_t done = 0;
      if (gt3sss(model_, set, sing, cursor, found, done, f_.status)) return kFailed;
      if (done != 0 || found == 0) break;
      cursor = found;
      bool counts = found == owner_;
      if (!counts) {
        bool planar = false;
        if (planarAssociation(f_, model_, found, planar)) return kFailed;
        if (planar) {
          std::int32_t datums = 0;
          Handle none = 0;
          const std::int32_t noList = 0;
          if (datumFamily(f_, model_, found, kSubtypeDatum, noList, datums, none)) return kFailed;
          if (f_.release(none)) return kFailed;
          counts = datums > 0;
        }
      }
      if (!counts) continue;
      ranked_[static_cast<std::size_t>(nRanked_++)] = found;
      if (found == owner_) rank_ = nRanked_;
      if (nRanked_ == kRanked) {
        fourth = rank_ == 0;
        break;
      }
    }
    return kGoOn;
  }

  // The targets of each ranked owner, their total and the overflow beyond the capacities (3, 2
  // and 1 by rank).
  int targets() {
    for (std::int32_t k = 0; k < nRanked_; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const std::int32_t withList = 1;
      if (datumFamily(f_, model_, ranked_[i], kTargetGroup, withList, count_[i], lists_[i]))
        return kFailed;
      total_ += count_[i];
      overflow_ += std::max(0, count_[i] - (kRanked - k));
    }
    return kGoOn;
  }

  // The number table, filled from the numbers the targets' labels carry.
  int table() {
    const std::int32_t size = total_ + kFixedNumbers;
    std::int32_t* items = nullptr;
    const std::int32_t words = kEntryWords * size;
    if (records::heldArray(f_, array_, [&] { return giali4(words, array_, items, f_.status); }))
      return f_.fail();
    if (items == nullptr) return f_.raise(code::kInternal);
    table_ = NumberTable(items, size);
    for (std::int32_t k = 0; k < nRanked_; ++k) {
      const auto ki = static_cast<std::size_t>(k);
      Items<Element> list(lists_[ki]);
      if (list.receive(f_.status)) return f_.fail();
      for (std::int32_t i = 1; lists_[ki] != 0 && i <= count_[ki]; ++i) {
        Element target = 0, annotation = 0;
        std::int32_t n = 0;
        if (list.read(i, target, f_.status)) return f_.fail();
        if (t3grtgv(model_, target, annotation, n, f_.status)) return f_.fail();
        if (n <= 0) {
          if (mode_ == 0 && ranked_[ki] == owner_ && i == index_) continue;
          return f_.raise(code::kInternal);
        }
        table_.set(std::min(n, size), {target, annotation, ranked_[ki], i, 0});
      }
    }
    return kGoOn;
  }

  // The numbering after the owner's target r is removed.
  int remove(std::int32_t r) {
    std::int32_t n = 0;
    for (std::int32_t m = 1; m <= table_.size() && n == 0; ++m) {
      const Entry e = table_.get(m);
      if (e.target != 0 && e.owner == owner_ && e.index == r) n = m;
    }
    if (n == 0) return f_.raise(code::kInternal);
    std::int32_t start = 0;
    if (n <= kFixedNumbers) {
      if (n == 1) {
        table_.renumber(2, 1);
        table_.renumber(3, 2);
      } else if (n == 2) {
        table_.renumber(3, 2);
      } else if (n == 4) {
        table_.renumber(5, 4);
      }
      const std::int32_t last = n <= 3 ? 3 : (n <= 5 ? 5 : 6);
      for (std::int32_t m = kFixedNumbers + 1; m <= table_.size() && !table_.empty(m); ++m)
        if (table_.get(m).owner == owner_) {
          table_.renumber(m, last);
          start = m + 1;
          break;
        }
    } else {
      start = n + 1;
    }
    if (start == 0) return kGoOn;
    for (std::int32_t m = start; m <= table_.size() && !table_.empty(m); ++m)
      table_.renumber(m, m - 1);
    if (mode_ == -2 && n > kFixedNumbers) {
      // The next pass sees the closed-up numbers.
      bool metEmpty = false;
      for (std::int32_t m = start; m <= table_.size() && !metEmpty; ++m) {
        metEmpty = table_.empty(m);
        table_.set(m - 1, table_.get(m));
      }
      if (!metEmpty) table_.set(table_.size(), {});
    }
    return kGoOn;
  }

  // Writes the new labels. Each is read first, and everything held is released before the
  // first write, so that a failure after a write can only be a write, and what was written is
  // put back: no label is left half renumbered.
  int relabel() {
    std::int32_t n = 0;
    Element previousOwner = 0;
    records::WholeRecord r;
    for (std::int32_t m = 1; m <= table_.size(); ++m) {
      const Entry e = table_.get(m);
      if (e.target == 0 || e.renumber == 0) continue;
      if (n == kMaxRewrites) return f_.raise(code::kInternal);
      if (e.owner != previousOwner) {
        if (r.read(model_, e.target, f_.status)) return f_.fail();
        previousOwner = e.owner;
      }
      Rewrite& w = rewrites_[static_cast<std::size_t>(n)];
      w.annotation = e.annotation;
      w.length = buildLabel(r, e.renumber, w.label);
      if (gyraxa(model_, e.annotation, kReadAddress, w.oldLength, w.old, f_.status))
        return f_.fail();
      w.oldLength = std::clamp(w.oldLength, 0, kAnnotationText);
      ++n;
    }
    for (Handle& list : lists_)
      if (f_.release(list)) return f_.fail();
    if (f_.releaseArray(array_)) return f_.fail();
    table_ = NumberTable(nullptr, 0);
    const std::int32_t a = -1, b = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const Rewrite& w = rewrites_[static_cast<std::size_t>(i)];
      if (gymaxc(model_, w.annotation, kWriteAddress, a, b, w.length,
                 TextIn{w.label.data(), kLabelRoom}, f_.status)) {
        // The failed write too: it may have written before it failed.
        for (std::int32_t k = 0; k <= i; ++k) {
          const Rewrite& o = rewrites_[static_cast<std::size_t>(k)];
          std::int32_t st = 0;
          (void)gymaxc(model_, o.annotation, kWriteAddress, a, b, o.oldLength, o.old, st);
        }
        return f_.fail();
      }
    }
    return kGoOn;
  }

  // One label to rewrite: the annotation, the new label and the text it had.
  struct Rewrite {
    Element annotation = 0;
    std::int32_t length = 0;
    std::array<char, kLabelRoom> label{};
    std::int32_t oldLength = 0;
    AnnotationText old;
  };
  // Every target of the three ranked datums, and the six fixed numbers.
  static constexpr std::int32_t kMaxRewrites = kRanked * kMaxTargets + kFixedNumbers;

  Frame& f_;
  const Model& model_;
  const Element owner_;
  const std::int32_t index_;
  const std::int32_t mode_;
  std::array<Element, kRanked> ranked_{};
  std::int32_t nRanked_ = 0;
  std::int32_t rank_ = 0;
  std::array<std::int32_t, kRanked> count_{};
  std::array<Handle, kRanked> lists_{};
  std::int32_t total_ = 0;
  std::int32_t overflow_ = 0;
  Handle array_ = 0;  // the number table's
  NumberTable table_{nullptr, 0};
  std::array<Rewrite, kMaxRewrites> rewrites_{};
};

}  // namespace

int gt3gtdr(const std::int32_t& model, const std::int32_t& satellite, std::int32_t& labels) {
  std::int32_t err = 0;
  Frame f(spec("gt3gtdr"), err);
  const Element tolerance = satellite;
  labels = 0;
  Items<Chars8> out(labels);
  const int made = records::newResultStack(f, out, frame::OnError::Kept);
  ReferenceLists lists;
  if (made == kGoOn) (void)collectLabels(f, model, tolerance, out, lists);
  // Whatever ended the collection: the host forgets the code, the lists read through are
  // released, and the labels found so far go back.
  for (Handle* h : {&lists.pointed, &lists.satellites, &lists.owners}) {
    if (f.status != 0) f.forgive();
    (void)f.release(*h);
  }
  if (f.status != 0) f.forgive();
  return f.done();
}

int gt3dats(const std::int32_t& model, TextIn text, const std::int32_t& length, std::int32_t& count,
            std::int32_t& labels, std::int32_t& lengths, std::int32_t& elements,
            std::int32_t& separators, std::int32_t& allFound, std::int32_t& err) {
  Frame f(spec("gt3dats"), err);
  const std::int32_t L = std::clamp(length, 0, std::min(kReferenceText, std::max(text.len, 0)));
  count = 0;
  allFound = 0;
  labels = lengths = elements = separators = 0;
  Items<Chars8> labelItems(labels);
  Items<std::int32_t> lengthItems(lengths);
  Items<Element> elementItems(elements);
  Items<char> separatorItems(separators);
  constexpr auto kKept = frame::OnError::Kept;
  if (records::newResultStack(f, labelItems, kKept) ||
      records::newResultStack(f, lengthItems, kKept) ||
      records::newResultStack(f, elementItems, kKept) ||
      records::newResultStack(f, separatorItems, kKept))
    return f.fail();

  const std::string_view chars = text.view().substr(0, static_cast<std::size_t>(L));
  const std::size_t hyphen = chars.find('-');
  std::array<Label, kMaxLabels> found{};
  std::int32_t n = 0;
  if (hyphen == std::string_view::npos) {
    found[0].text.assign(chars);
    n = 1;
  } else if (hyphen == 0 || hyphen + 1 == chars.size()) {
    return f.done();
  } else {
    found[0].text.assign(chars.substr(0, hyphen));
    found[0].separator = '-';
    found[1].text.assign(chars.substr(hyphen + 1));
    n = 2;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    Label& l = found[static_cast<std::size_t>(i)];
    const std::int32_t width = kLabelLength;
    if (crcsup(l.text, width, l.length, f.status)) return f.fail();
    l.length = std::clamp(l.length, 0, kLabelLength);
  }

  if (f.selectPool()) return f.fail();
  std::int32_t environment = 0, local = 0;
  if (girenv(model, environment, local, f.status)) return f.fail();
  if (local != 0) {
    f.holdRestore(host::axisModeRestore(model, host::kLocalAxes));
    f.leaveRestoreCode();
    if (gicaxm(model, host::kModelAxes, f.status)) return f.fail();
  }
  if (findLabels(f, model, found, n)) return f.fail();

  allFound = 1;
  for (std::int32_t i = 0; i < n; ++i) {
    const Label& l = found[static_cast<std::size_t>(i)];
    if (!l.found) allFound = 0;
    Chars8 item{};
    std::fill(item.begin(), item.end(), ' ');
    std::copy_n(l.text.chars, l.length, item.begin());
    std::int32_t c = 0;
    if (labelItems.push(item, c, f.status)) return f.fail();
    if (lengthItems.push(l.length, c, f.status)) return f.fail();
    if (separatorItems.push(l.separator, c, f.status)) return f.fail();
    if (elementItems.push(l.element, c, f.status)) return f.fail();
    count = c;
  }
  return f.done();
}

int t3grtgu(const std::int32_t& model, const std::int32_t& owner, const std::int32_t& index,
            const std::int32_t& mode, std::int32_t& outcome, std::int32_t& number,
            std::int32_t& err) {
  Frame f(spec("t3grtgu"), err);
  // The index is read before the number is written: a caller may pass one variable for both.
  TargetNumbering t(f, model, owner, index, mode);
  const int result = t.run();
  outcome = t.outcome;
  number = t.number;
  return result;
}

int t3grtgv(const std::int32_t& model, const std::int32_t& element, std::int32_t& annotation,
            std::int32_t& number, std::int32_t& err) {
  Frame f(spec("t3grtgv"), err);
  const Element e = element;
  annotation = 0;
  number = 0;
  std::int32_t type = 0, subtype = 0, temporary = 0;
  if (girtps(model, e, type, subtype, temporary, f.status)) return f.fail();
  Element satellite = 0, shown = 0;
  if (type == type::kApplication) {
    satellite = e;
    if (gt3rg1(model, e, shown, f.status)) return f.fail();
    if (shown == 0) return f.done();
  } else {
    shown = e;
    Element owner = 0;
    if (gt3rst(model, shown, satellite, owner, f.status)) return f.fail();
  }
  annotation = shown;
  AnnotationText label;
  std::int32_t L = 0;
  if (gyraxa(model, shown, kReadAddress, L, label, f.status)) return f.fail();
  L = std::clamp(L, 0, kAnnotationText);
  records::WholeRecord r;
  if (r.read(model, satellite, f.status)) return f.fail();
  const std::string_view rest = label.view().substr(0, static_cast<std::size_t>(L));
  const std::int32_t from = numberStart(r, rest);
  if (from >= L ||
      rest.find_first_of("0123456789", static_cast<std::size_t>(from)) == std::string_view::npos)
    return f.raise(code::kInternal);
  const std::int32_t n = L - from;
  std::int32_t value = 0;
  if (crcent(TextIn{label.chars + from, n}, n, value, f.status)) return f.fail();
  number = value;
  return f.done();
}

}  // namespace gdt
