// The routine frame: prologue, normal exit and the one error exit every routine follows.
//
// A routine builds a Frame first and leaves only through done(), fail(), raise() or pass():
//
//   int gt3xyz(const Model& model, ..., Handle& out, std::int32_t& err) {
//     Frame f(spec("gt3xyz"), err);
//     out = 0;
//     if (f.selectPool()) return f.fail();
//     Handle list = 0;
//     if (gusini(kItem4, list, f.status)) return f.fail();
//     f.holdStack(list);                 // held once it exists
//     if (bad) return f.raise(18103);
//     out = list;
//     f.handOver(out);                   // the caller's from the normal exit on
//     return f.done();
//   }
//
// The frame keeps the routine's status word (handed to every call), ErrorMessage, StepMarker
// and message parameters, and what the routine holds: work stacks, work arrays and temporary
// elements by their handle (whichever variable named them), and restore actions. Every exit
// frees what is held in the order it was taken, then runs the restores last taken first; a
// result handed over stays with the caller (on the normal exit, or on both exits).
//
// A routine that returns without taking an exit is caught: the frame's destructor takes the
// error exit with the routine's default code, so its error word is set although its status
// result may say 0.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "frame/codes.hpp"
#include "frame/particulars.hpp"
#include "gdt/calling.hpp"

namespace gdt::frame {

inline constexpr std::string_view kNoMessage = "AUCUN";

// The particulars of one entry: its own row and its routine's.
struct Spec {
  const EntryParticulars* entry;
  const RoutineParticulars* routine;
  // The entry's own name in upper case, blank-padded to 8, for NameWrite::OwnUpper.
  std::array<char, 8> upperName{};
  // The message the routine starts with: blank for the routines listed, else "AUCUN".
  std::string_view startMessage;
};

inline void unknownRoutine() {}  // not constexpr: reaching it fails the build

// Looked up at compile time: an unknown name does not compile.
consteval Spec spec(std::string_view entryName) {
  for (const EntryParticulars& e : kEntries)
    if (e.entry == entryName)
      for (const RoutineParticulars& r : kRoutines)
        if (r.routine == e.routine) {
          Spec s{&e, &r, {}, kNoMessage};
          for (std::string_view b : kBlankMessageRoutines)
            if (b == r.routine) s.startMessage = "";
          for (std::size_t i = 0; i < s.upperName.size(); ++i)
            s.upperName[i] = upperCase(i < e.entry.size() ? e.entry[i] : ' ');
          return s;
        }
  unknownRoutine();  // not a constant expression: the name is not in the tables
  return {};
}

inline constexpr std::string_view kPoolTolerance = "TOLERANC";

// The text a routine reports with an own code: its row of the code table, else "AUCUN".
std::string_view ownText(Code code, std::string_view routine);

// Whether a failed call's code is an allocation failure (36, 198 and 200; reported as 36).
[[nodiscard]] bool isAllocation(Code code);

// How fail() takes a failed call's code: passed on (a code of a style-1 routine's pass set, or
// any code of another style), as an allocation failure, or replaced by the default.
enum class Selection : std::uint8_t { Passed, Allocation, Default };
[[nodiscard]] Selection selection(const RoutineParticulars& r, Code code);

// An action the frame runs on every exit to put back what the routine changed for its call (a
// mode word, a drafting context, a forced parameter). `fn` gets the action itself and a status
// word, and answers 1 when it failed. A failure on the normal exit is the routine's: it takes the
// error exit with the restore's code. A failure on the error exit makes the routine report its
// default code, unless the restore is untestedOnError: such a restore that fails on the normal
// exit runs once more on the error exit that follows, where its failure is not counted.
struct Restore {
  using Fn = int (*)(const Restore& r, std::int32_t& status);
  Fn fn;
  Model model;
  std::array<std::int32_t, 4> words;
  // Data the routine owns (a saved copy, the areas of a saved context), declared before the
  // frame so that it outlives every exit; null when the words say everything.
  void* data = nullptr;
  // A restore whose failure on the error exit is not counted (its status is not tested there).
  bool untestedOnError = false;
};

// What becomes of a result handed over to the caller when the routine fails.
enum class OnError : std::uint8_t {
  Freed,  // the error exit frees it and sets the result argument to 0
  Kept,   // the caller keeps it on both exits
};

class Frame {
 public:
  Frame(Spec s, std::int32_t& err);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // The status word: the error word given to every call the routine makes.
  std::int32_t status = 0;

  // The exits. Only the first one taken counts: a later one makes no host call and gives the
  // first one's status result again.
  // Normal exit: error word 0, status result 0.
  [[nodiscard]] int done();
  // Error exit after a call that failed with the code in the status word (0: the default code).
  [[nodiscard]] int fail();
  // Error exit with an own code, after the message parameters given with param().
  [[nodiscard]] int raise(Code code);
  // Error exit after a failed call, as fail(), except that the host's 5792 is raised as 18105
  // with the text of its row.
  [[nodiscard]] int failNoAnchor();
  // Error exit that hands the failed call's code on unchanged, as a style-2 routine does,
  // whatever the routine's style: no mapping, no asilerr (0: the default code).
  [[nodiscard]] int pass();

  // A host code the routine handles and goes on from: forgotten by the host (guedis) and
  // cleared from the status word.
  void forgive();

  // Makes the module's pool "TOLERANC" current; status 1 means the caller must fail().
  [[nodiscard]] int selectPool();

  void step(std::int32_t marker) { step_ = marker; }
  [[nodiscard]] std::int32_t stepMarker() const { return step_; }

  // Message parameters of the own code about to be raised.
  void param(std::int32_t value);
  void param(double value);
  void param(TextIn value);

  // Resources the routine holds from the moment they exist (0 holds nothing; holding one twice
  // holds it once). A frame too full to hold one more frees it at once, and the routine's next
  // exit is the error exit with its default code.
  void holdStack(Handle h) { hold(Held::Stack, h, 0); }
  void holdArray(Handle h) { hold(Held::Array, h, 0); }
  void holdTemporary(const Model& model, Element e) { hold(Held::Temporary, e, model); }
  // Held lists: one resource, however long, naming handles of one kind, work stacks (freed with
  // gusend) or temporary elements of `model` (deleted with gidelt). Every exit frees each
  // non-zero item, then the work stack that holds the list; the routine overwrites with 0 an
  // item it frees itself or hands on (Items::overwrite, or in the array).
  enum class ListOf : std::uint8_t { Stacks, Temporaries };
  // A list kept in the work stack of 4-byte items `list` names (0 holds nothing; a stack held
  // already becomes the list it keeps, and release() or handOver() of it act on the list). A
  // stack of another item size frees none of its items: its free fails.
  void holdList(const Model& model, Handle list, ListOf of);
  // A list kept in an array of the routine or of its caller: the first `length` entries of
  // `items` (read at the exit), and optionally a parallel array of counts.
  // Freeing an array list sets each of those entries and counts to 0. The array and `length`
  // must live until the exit is taken: an exit the routine forgets (the frame's destructor, run
  // once the routine's own arrays are gone) leaves array lists unread.
  void holdList(const Model& model, std::int32_t* items, const std::int32_t& length, ListOf of,
                std::int32_t* counts = nullptr);
  // A held list becomes the caller's result, with the count of results: the caller keeps the
  // list and its items on the normal exit; the error exit frees them as above and sets the
  // list's handle (or every array entry, and every count) and `count` to 0. Handing over a list
  // the frame does not hold is a fault of the routine, as for handOver(): `list` (the stack
  // form) and `count` are set to 0.
  void handOverList(Handle& list, std::int32_t& count);
  void handOverList(std::int32_t* items, std::int32_t& count);
  // Frees a held list now, as an exit would, and forgets it; the stack form sets `list` to 0.
  // A list the frame does not hold answers 1 with the status word 0 (the default code follows).
  // A free that fails does not stop the others: the call answers 1 with the first code a failed
  // free gave in the status word (0 when none gave one: a stack not of 4-byte items).
  [[nodiscard]] int releaseList(Handle& list);
  [[nodiscard]] int releaseList(std::int32_t* items);
  // A restore action, run on every exit after the frees, last taken first.
  void holdRestore(const Restore& r);
  // For a routine that reports its failure and goes on: a restore that fails leaves its own
  // code in the error word after the report, so that the caller learns what was not put back.
  void leaveRestoreCode() { leaveRestoreCode_ = true; }

  // The held stack (or temporary element) that `out` names becomes the caller's result. `out`
  // is the routine's result argument: it outlives the frame, and the error exit sets it to 0
  // when it frees the result. A result made in the result argument itself is handed over as
  // soon as it is held, so that no exit leaves the argument naming a freed stack. Handing over
  // what is not held is a fault of the routine: its next exit is the error exit with its default
  // code.
  void handOver(Handle& out, OnError onError = OnError::Freed) { give(Held::Stack, out, onError); }
  void handOverTemporary(Element& out, OnError onError = OnError::Freed) {
    give(Held::Temporary, out, onError);
  }
  // The count of the results handed over: the error exit sets it to 0 as it frees them.
  void zeroOnError(std::int32_t& count) { zeroOnError_ = &count; }

  // Frees a held stack (array, temporary element) now, forgets it and sets `h` to 0, whichever
  // variable held it before; a result handed over is taken back (its argument set to 0). It is
  // forgotten even when the free fails, so it is never freed twice. 0 frees nothing. A handle
  // the frame does not hold is not freed: the call answers 1 with the status word 0, and the
  // routine's error exit gives its default code.
  [[nodiscard]] int release(Handle& h) { return drop(Held::Stack, h); }
  [[nodiscard]] int releaseArray(Handle& h) { return drop(Held::Array, h); }
  [[nodiscard]] int releaseTemporary(Element& e) { return drop(Held::Temporary, e); }

  [[nodiscard]] const EntryParticulars& entry() const { return *spec_.entry; }
  [[nodiscard]] const RoutineParticulars& routine() const { return *spec_.routine; }

 private:
  // A stack list is found as a held stack too: held, handed over and released as one.
  enum class Held : std::uint8_t { Stack, Array, Temporary, StackList, ArrayList };
  static constexpr std::int32_t kArrayListHeld = 1;  // the value of a held array list
  struct Slot {
    Held kind;
    std::int32_t value;  // handle or element (a stack list's stack); 0 once freed
    Model model;         // for temporary elements, and a list's items
    bool result;         // handed over to the caller
    OnError onError;
    std::int32_t* out;  // the result argument, for a result (a stack list's handle)
    ListOf of;          // a list's items
    // An array list's entries, length and counts.
    std::int32_t* items;
    const std::int32_t* length;
    std::int32_t* counts;
    std::int32_t* count;  // a list result's count
  };
  // No slot is written before it is taken: a frame costs the same however many it could hold.
  static_assert(std::is_trivially_default_constructible_v<Slot>);
  static constexpr std::size_t kMaxHeld = 24;
  static constexpr std::size_t kMaxRestores = 8;

  void hold(Held kind, std::int32_t value, Model model);
  void holdSlot(const Slot& s);
  void give(Held kind, std::int32_t& out, OnError onError);
  void giveList(Slot* s, std::int32_t* out, std::int32_t& count);
  [[nodiscard]] int drop(Held kind, std::int32_t& h);
  [[nodiscard]] int dropSlot(Slot& s);
  // The slot holding `value`; temporaries of another model are other elements unless anyModel.
  Slot* find(Held kind, std::int32_t value, Model model, bool anyModel);
  Slot* findList(Handle list);
  Slot* findList(const std::int32_t* items);
  [[nodiscard]] static int freeOne(Held kind, std::int32_t value, Model model, std::int32_t& st);
  // Frees what the slot holds. A list frees every item it can; when one failed, `st` gets the
  // first code a failed free gave (0 when none gave one).
  [[nodiscard]] static int freeSlot(const Slot& s, std::int32_t& st);
  [[nodiscard]] static int freeList(const Slot& s, std::int32_t& st);
  // A result freed: its argument (and its count) set to 0.
  static void takeBack(const Slot& s);
  // Frees what the exit frees and runs every restore; false when one of them failed.
  bool cleanUp(bool error);
  [[nodiscard]] int errorExit(bool chosen);
  [[nodiscard]] int defaultExit();
  void report(Code code);  // guepar then gueror, no parameters
  void writeCounts(std::int32_t ints, std::int32_t reals, std::int32_t texts);

  Spec spec_;
  std::int32_t& err_;
  bool framed_;
  std::int32_t step_ = 0;
  // The message the exit reports: a text of the code tables, padded to 80 when it goes out.
  std::string_view message_ = kNoMessage;
  // The parameters of raise(): only the first nInt_ (nReal_, nText_) are read.
  static constexpr std::int32_t kParamText = 16;
  std::int32_t nInt_ = 0, nReal_ = 0, nText_ = 0;
  std::array<std::int32_t, 3> ints_;
  std::array<double, 4> reals_;
  std::array<char, kParamText> text_;
  std::int32_t textLen_ = 0;
  // Only the first nHeld_ (nRestores_) entries are ever read: left unfilled until taken.
  std::array<Slot, kMaxHeld> held_;
  std::size_t nHeld_ = 0;
  std::array<Restore, kMaxRestores> restores_;
  std::size_t nRestores_ = 0;
  bool leaveRestoreCode_ = false;
  Code restoreCode_ = 0;  // the first failed restore's, when the routine leaves it
  std::int32_t* zeroOnError_ = nullptr;
  bool fault_ = false;  // the routine misused the frame: its next exit fails with the default
  bool exited_ = false;
  int result_ = kFailed;  // the status the exit taken gave
};

}  // namespace gdt::frame
