// Drafting parameters for the module: the typed reads and writes of the catalogue's parameters,
// the reader of an entry of a parameter table, the walks of a table and of its numbered entries,
// and the two brackets a routine that draws puts around its output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "gdt/drafting_parameters.hpp"
#include "host/stubs.hpp"

namespace gdt::drafting {

// Reads parameter `p` of the current standard into `values`; its type and count are the
// catalogue's, so no other buffer can be passed.
template <class T, std::size_t N>
[[nodiscard]] int read(const Model& model, const Parameter<T, N>& p, std::array<T, N>& values,
                       std::int32_t& status) {
  const Text8 name(p.name);
  const std::int32_t type = Parameter<T, N>::kType, count = Parameter<T, N>::kCount;
  std::int32_t context = 0;
  return gyrcpn(model, name, type, count, values.data(), context, status);
}

// Writes every value of parameter `p` of the current standard.
template <class T, std::size_t N>
[[nodiscard]] int write(const Model& model, const Parameter<T, N>& p,
                        const std::array<T, N>& values, std::int32_t& status) {
  const Text8 name(p.name);
  const std::int32_t type = Parameter<T, N>::kType, count = Parameter<T, N>::kCount;
  return gymcpn(model, name, type, count, values.data(), status);
}

// The parameter tables the module reads.
inline constexpr std::int32_t kNumberedEntries = 1;  // the entries "UNMENC2" and "UJNMEN" point to
inline constexpr std::int32_t kNumberFormats = 3;    // numeric display formats
inline constexpr std::int32_t kSizeDisplays = 4;     // the display entries of size tolerances

// One entry of a parameter table, read at a cursor: its name, its counts and its values, in local
// buffers of 17 doubles, 20 integers and 3 texts (with their 3 integers), or in host work arrays
// (held by the frame) for an entry larger than that: count + 1 doubles (gialr8) or integers
// (giali4); for more than 3 texts, count texts of 16 (gialcn) and count integers (giali4). The
// arrays go with release(), with the next read, or with the frame's exit; a reader releases them
// as soon as it has taken what it needs, so that no two entries' arrays are held at once.
class TableEntry {
 public:
  static constexpr std::int32_t kLocalReals = 17;
  static constexpr std::int32_t kLocalInts = 20;
  static constexpr std::int32_t kLocalTexts = 3;

  // What made read() fail: a read of the entry, or a work array that could not be had.
  enum class Failure : std::uint8_t { None, Read, Array };

  explicit TableEntry(frame::Frame& f) : f_(f) {}
  TableEntry(const TableEntry&) = delete;
  TableEntry& operator=(const TableEntry&) = delete;

  // Reads the entry of table `kind` at `cursor` (gyrpnm, gyrpin, gyrpds), after releasing the
  // arrays of the entry read before. 1 on failure, with the code in the frame's status word and
  // failure() telling which kind; the entry then reads as empty (arrays already taken stay held
  // until release() or the frame's exit).
  [[nodiscard]] int read(std::int32_t kind, std::int32_t cursor);
  // Releases the work arrays of the entry now (giares): its values are gone with them, whatever
  // its size, and its name stays. Each array is released and forgotten even when one fails; 1
  // then, with the first failure's code in the status word and failure() Read.
  [[nodiscard]] int release();

  [[nodiscard]] Failure failure() const { return failure_; }
  [[nodiscard]] const Text16& name() const { return name_; }
  [[nodiscard]] std::int32_t reals() const { return nReal_; }
  [[nodiscard]] std::int32_t integers() const { return nInt_; }
  [[nodiscard]] std::int32_t texts() const { return nText_; }
  // Values counted from 1; 0 (a blank text) past the count.
  [[nodiscard]] double real(std::int32_t k) const;
  [[nodiscard]] std::int32_t integer(std::int32_t k) const;
  [[nodiscard]] TextIn text(std::int32_t k) const;
  [[nodiscard]] std::int32_t textInteger(std::int32_t k) const;

 private:
  frame::Frame& f_;
  Failure failure_ = Failure::None;
  Text16 name_;
  std::int32_t nReal_ = 0, nInt_ = 0, nText_ = 0;
  std::array<double, kLocalReals> reals_{};
  std::array<std::int32_t, kLocalInts> ints_{};
  std::array<Text16, kLocalTexts> texts_{};
  std::array<std::int32_t, kLocalTexts> textInts_{};
  // Work arrays of an entry larger than the local buffers (0 = none), and where they lie.
  Handle realArray_ = 0, intArray_ = 0, textArray_ = 0, textIntArray_ = 0;
  double* bigReals_ = nullptr;
  std::int32_t* bigInts_ = nullptr;
  char* bigTexts_ = nullptr;
  std::int32_t* bigTextInts_ = nullptr;

  [[nodiscard]] int failed(Failure why) {
    failure_ = why;
    return kFailed;
  }
};

// Walks parameter table `kind` for the first entry `accept` takes: the entry at `start` first,
// then the whole table from its first entry (gyspee), so the entry at `start` may come twice. A
// `start` that names no entry (`startNamed` false) is skipped. accept(cursor, taken) is 1 when a
// call failed. `cursor` is where the walk stopped: the entry taken, else the cursor gyspee gave
// with its end flag. 1 when a call failed, its code in `status`.
template <class Accept>
[[nodiscard]] int walkTable(std::int32_t kind, std::int32_t start, bool startNamed,
                            std::int32_t& cursor, bool& taken, std::int32_t& status,
                            Accept&& accept) {
  taken = false;
  cursor = start;
  bool first = true;
  for (bool visit = startNamed;; visit = true) {
    if (visit) {
      if (accept(cursor, taken)) return kFailed;
      if (taken) return kGoOn;
    }
    // After the entry at `start`, the table from its first entry.
    const std::int32_t previous = first ? 0 : cursor;
    first = false;
    std::int32_t next = 0, end = 0;
    if (gyspee(kind, previous, next, end, status)) return kFailed;
    cursor = next;
    if (end != 0) return kGoOn;
  }
}

// Walks table kind 1 for the entry whose first integer is `number`: the entry at `start` first,
// then the whole table from its first entry (gyspee), each entry's arrays released before the
// next step. `cursor` is where the walk stopped: the match, else the cursor gyspee gave with its
// end flag. 1 when a call failed, its code in the frame's status word; entry.failure() is Array
// when a work array could not be had.
[[nodiscard]] int findNumbered(frame::Frame& f, TableEntry& entry, std::int32_t number,
                               std::int32_t start, std::int32_t& cursor, bool& matched);

// Value `k` (counted from 1) of `values`, which hold `p` as read, becomes `wanted` when it differs
// (exact comparison, doubles too), and then every value is written; nothing is written when it is
// equal. `written` says whether it wrote (also when the write failed). A `k` beyond the count
// fails with status 0.
template <class T, std::size_t N>
[[nodiscard]] int forceValue(const Model& model, const Parameter<T, N>& p, std::array<T, N>& values,
                             std::size_t k, const T& wanted, bool& written, std::int32_t& status) {
  written = false;
  if (k < 1 || k > N) {
    status = 0;  // no value k: the routine's default code
    return kFailed;
  }
  if (values[k - 1] == wanted) return kGoOn;
  values[k - 1] = wanted;
  written = true;
  return write(model, p, values, status);
}

// The two brackets a routine that draws puts around its output, so that the drafting parameters
// it forces are back as they were on every exit.
//
// The parameter bracket puts back each parameter it forced; it is declared before the frame (it
// outlives every exit) and held by the frame as one restore, however many parameters it forces:
//
//   drafting::ParameterBracket forced(model);
//   Frame f(spec("t3gmgdb"), err);
//   forced.holdBy(f);                                  // put back on every exit
//   if (forced.force(param::kUnbsub, 1, 1, f.status)) return f.fail();
//   if (forced.forceAlways(param::kSdepas, {0.0, 0.0}, f.status)) return f.fail();
//   ...                                                // the output
//   if (forced.putBack(param::kUnbsub, f.status)) return f.fail();  // one of them now
//   return f.done();                                   // the others on the way out
//
// The context bracket saves the whole DraftingContext into its two areas and restores it from
// them; the frame restores it on each exit, its failure the routine's on the normal exit and not
// tested on the error exit:
//
//   drafting::ContextBracket context(model);
//   Frame f(spec("t3gwptz"), err);
//   if (context.save(f)) return f.fail();              // gylin2, gyusec
//   if (drafting::read(model, param::kSortie, sortie, f.status)) return f.fail();
//   if (drafting::forceValue(model, param::kSortie, sortie, 1, 1, written, f.status)) ...
//   return f.done();                                   // gyurec
//
// Under a saved context no value needs a put-back of its own; a routine that saves a context and
// also puts a value back in the middle of its work uses both brackets (and may leave its
// parameter bracket unheld, putting back on its normal path only, when the context restore
// covers its error path). A routine that saved no context relies on no restore but its
// parameter bracket's, held by its frame. The current standard is read with
// records::draftingStandard (gylin2, then "UNMSTD"), and americanStandard and asmeStandard test
// its name.

// Saved and working copies of the parameters a routine forces, put back explicitly (putBack,
// putBackAll) or by the frame it is held by. A parameter is read into its saved copy the first
// time the bracket touches it; the working copy is what is in force since. A write without
// comparison (forceAlways) flags the parameter: its saved values are then written back whatever
// the working copy holds. A write that fails flags it too, as the host may have taken it.
class ParameterBracket {
 public:
  // The parameters one bracket can force; one more fails with status 0 (the default code).
  static constexpr std::size_t kMaxParameters = 16;

  explicit ParameterBracket(const Model& model) : model_(model) {}
  ParameterBracket(const ParameterBracket&) = delete;
  ParameterBracket& operator=(const ParameterBracket&) = delete;

  // Puts every parameter back on each exit of `f`, last touched first; a failure is counted on
  // both exits. `f` must not outlive the bracket.
  void holdBy(frame::Frame& f);

  // The values of `p` in force: read into the saved copy on first use, as forced since.
  template <class T, std::size_t N>
  [[nodiscard]] int current(const Parameter<T, N>& p, std::array<T, N>& values,
                            std::int32_t& status) {
    Slot* s = take(p, status);
    if (!s) return kFailed;
    std::memcpy(values.data(), s->working.data(), sizeof(values));
    return kGoOn;
  }
  // Value `k` (from 1) := `wanted` when it differs from the value in force (exact comparison);
  // the write carries every value, the others as they are in force. A `k` beyond the count
  // fails with status 0.
  template <class T, std::size_t N>
  [[nodiscard]] int force(const Parameter<T, N>& p, std::size_t k, const T& wanted,
                          std::int32_t& status) {
    return change(p, k, wanted, false, status);
  }
  // Value `k` := `wanted`, written without comparison; flags the parameter.
  template <class T, std::size_t N>
  [[nodiscard]] int forceAlways(const Parameter<T, N>& p, std::size_t k, const T& wanted,
                                std::int32_t& status) {
    return change(p, k, wanted, true, status);
  }
  // Every value of `p` := `wanted`, written without comparison; flags the parameter.
  template <class T, std::size_t N>
  [[nodiscard]] int forceAlways(const Parameter<T, N>& p, const std::array<T, N>& wanted,
                                std::int32_t& status) {
    Slot* s = take(p, status);
    if (!s) return kFailed;
    std::memcpy(s->working.data(), wanted.data(), sizeof(wanted));
    s->differs = true;
    return write(model_, p, wanted, status);
  }
  // Writes the saved values of `p` back when they are not in force or the parameter is flagged;
  // the working copy is the saved one again. A parameter the bracket never touched: nothing.
  template <class T, std::size_t N>
  [[nodiscard]] int putBack(const Parameter<T, N>& p, std::int32_t& status) {
    Slot* s = find(p.name);
    return s ? putBack(*s, status) : kGoOn;
  }
  // Every parameter put back, last touched first; each is tried, the first failure's code kept.
  [[nodiscard]] int putBackAll(std::int32_t& status);

 private:
  static constexpr std::size_t kMaxBytes = 22 * sizeof(double);
  // A parameter's copies as bytes, written back through the typed write of its catalogue row.
  struct Slot {
    std::string_view name;
    const void* parameter;
    int (*writeValues)(const Model& model, const void* parameter, const std::byte* values,
                       std::int32_t& status);
    std::size_t bytes;
    bool differs;  // the working copy is not the saved one, or the parameter is flagged
    alignas(8) std::array<std::byte, kMaxBytes> saved;
    alignas(8) std::array<std::byte, kMaxBytes> working;
  };

  template <class T, std::size_t N>
  static int writeAs(const Model& model, const void* parameter, const std::byte* values,
                     std::int32_t& status) {
    std::array<T, N> v;
    std::memcpy(v.data(), values, sizeof(v));
    return write(model, *static_cast<const Parameter<T, N>*>(parameter), v, status);
  }

  template <class T, std::size_t N>
  Slot* take(const Parameter<T, N>& p, std::int32_t& status) {
    static_assert(sizeof(std::array<T, N>) <= kMaxBytes);
    if (Slot* s = find(p.name)) return s;
    if (count_ == kMaxParameters) {
      status = 0;
      return nullptr;
    }
    std::array<T, N> v{};
    if (read(model_, p, v, status)) return nullptr;
    Slot& s = slots_[count_++];
    s.name = p.name;
    s.parameter = &p;
    s.writeValues = &writeAs<T, N>;
    s.bytes = sizeof(v);
    s.differs = false;
    std::memcpy(s.saved.data(), v.data(), sizeof(v));
    std::memcpy(s.working.data(), v.data(), sizeof(v));
    return &s;
  }

  template <class T, std::size_t N>
  int change(const Parameter<T, N>& p, std::size_t k, const T& wanted, bool always,
             std::int32_t& status) {
    Slot* s = take(p, status);
    if (!s) return kFailed;
    if (k < 1 || k > N) return outOfRange(status);
    std::array<T, N> now, before;
    std::memcpy(now.data(), s->working.data(), sizeof(now));
    if (!always && now[k - 1] == wanted) return kGoOn;
    std::memcpy(before.data(), s->saved.data(), sizeof(before));
    now[k - 1] = wanted;
    std::memcpy(s->working.data(), now.data(), sizeof(now));
    s->differs = s->differs || always || now != before;
    if (write(model_, p, now, status) == kGoOn) return kGoOn;
    s->differs = true;
    return kFailed;
  }

  static int outOfRange(std::int32_t& status) {
    status = 0;  // no value k: the routine's default code
    return kFailed;
  }
  Slot* find(std::string_view name);
  [[nodiscard]] int putBack(Slot& s, std::int32_t& status);

  Model model_;
  std::size_t count_ = 0;
  // Only the first count_ slots are ever read: left unfilled until taken.
  std::array<Slot, kMaxParameters> slots_;
};

// The DraftingContext saved into two areas the bracket owns, and restored from them. Declared
// before the frame, so that its areas outlive every exit.
class ContextBracket {
 public:
  static constexpr std::size_t kArea1Bytes = 2384;
  static constexpr std::size_t kArea2Bytes = 6256;

  explicit ContextBracket(const Model& model) : model_(model) {}
  ContextBracket(const ContextBracket&) = delete;
  ContextBracket& operator=(const ContextBracket&) = delete;

  // Selects the current standard (gylin2) and saves the context (gyusec), once: a bracket that
  // holds a context saves nothing more. `f` restores it on each exit: on the normal exit its
  // failure is the routine's, on the error exit its status is not tested.
  [[nodiscard]] int save(frame::Frame& f);
  // Saves the context (gyusec) under the standard the caller has selected: save() without
  // gylin2. A bracket that holds a context saves it again only when `again`, into the same areas,
  // which then hold the context as it is now.
  [[nodiscard]] int saveSelected(frame::Frame& f, bool again = false);
  [[nodiscard]] bool saved() const { return saved_; }
  // Restores the saved context now (gyurec); the frame's exit then has nothing to restore. A
  // context not saved: nothing. On failure the context stays saved, for the error exit.
  [[nodiscard]] int restore(std::int32_t& status);

 private:
  static int restoreOnExit(const frame::Restore& r, std::int32_t& status);

  Model model_;
  bool saved_ = false;
  // The host's content, never read here.
  alignas(8) std::array<std::byte, kArea1Bytes> area1_;
  alignas(8) std::array<std::byte, kArea2Bytes> area2_;
};

}  // namespace gdt::drafting

namespace gdt {

// The entry of table kind 1 whose first integer is `number`, tried first at the cursor "UJNMEN"
// value 1 points to: found 1, its name and its cursor; found 0, a blank name and cursor 0 when
// no entry has that number (status 0 either way).
[[nodiscard]] int t3gxfrm(const Model& model, const std::int32_t& number, std::int32_t& found,
                          Text name, std::int32_t& cursor, std::int32_t& err);

}  // namespace gdt
