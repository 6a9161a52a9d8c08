// The routine frame: prologue, normal exit and the one error exit every routine follows.
//
// A routine builds a Frame first and leaves only through done(), fail() or raise():
//
//   int gt3xyz(const Model& model, ..., std::int32_t& err) {
//     Frame f(spec("gt3xyz"), err);
//     if (f.selectPool()) return f.fail();
//     if (gusini(kItem4, list, f.status)) return f.fail();
//     f.holdStack(list);
//     if (bad) return f.raise(18103);
//     return f.done();
//   }
//
// The frame keeps the routine's status word (handed to every call), ErrorMessage, StepMarker
// and message parameters, and the work stacks, work arrays and temporary elements it holds:
// every exit releases those still held, but for results, which only the error exit releases.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "frame/particulars.hpp"
#include "gdt/calling.hpp"

namespace gdt::frame {

// The particulars of one entry: its own row and its routine's.
struct Spec {
  const EntryParticulars* entry;
  const RoutineParticulars* routine;
};

inline void unknownRoutine() {}  // not constexpr: reaching it fails the build

// Looked up at compile time: an unknown name does not compile.
consteval Spec spec(std::string_view entryName) {
  for (const EntryParticulars& e : kEntries)
    if (e.entry == entryName)
      for (const RoutineParticulars& r : kRoutines)
        if (r.routine == e.routine) return {&e, &r};
  unknownRoutine();  // not a constant expression: the name is not in the tables
  return {};
}

inline constexpr Code kCodeDefault18100 = 18100;
inline constexpr Code kCodeAllocation = 36;
inline constexpr std::string_view kNoMessage = "AUCUN";
inline constexpr std::string_view kPoolTolerance = "TOLERANC";

// The text a routine reports with an own code: its row of the code table, else "AUCUN".
std::string_view ownText(Code code, std::string_view routine);

class Frame {
 public:
  Frame(Spec s, std::int32_t& err);
  ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // The status word: the error word given to every call the routine makes.
  std::int32_t status = 0;

  // Normal exit: error word 0, status result 0.
  [[nodiscard]] int done();
  // Error exit after a call that failed with the code in the status word.
  [[nodiscard]] int fail();
  // Error exit with an own code, after the message parameters given with param().
  [[nodiscard]] int raise(Code code);

  // Makes the module's pool "TOLERANC" current; status 1 means the caller must fail().
  [[nodiscard]] int selectPool();

  void step(std::int32_t marker) { step_ = marker; }
  [[nodiscard]] std::int32_t stepMarker() const { return step_; }

  // Message parameters of the own code about to be raised.
  void param(std::int32_t value);
  void param(double value);
  void param(TextIn value);

  // Resources the routine holds: every exit releases those that are not 0, but for results,
  // which only the error exit releases.
  void holdStack(Handle& h) { hold(Held::Stack, h, false); }
  void holdResultStack(Handle& h) { hold(Held::Stack, h, true); }
  void holdArray(Handle& h) { hold(Held::Array, h, false); }
  void holdTemporary(const Model& model, Element& e) { hold(Held::Temporary, e, false, model); }

  // Frees a held stack (or array, or temporary element) now, sets its handle to 0 and forgets
  // it. Every handle held must live as long as the frame's exits can run.
  [[nodiscard]] int release(std::int32_t& h);

  [[nodiscard]] const EntryParticulars& entry() const { return *spec_.entry; }
  [[nodiscard]] const RoutineParticulars& routine() const { return *spec_.routine; }

 private:
  enum class Held : std::uint8_t { Stack, Array, Temporary };
  struct Slot {
    Held kind;
    bool result;
    Model model;  // for temporary elements
    std::int32_t* handle;
  };
  static constexpr std::size_t kMaxHeld = 24;

  void hold(Held kind, std::int32_t& h, bool result, Model model = 0);
  [[nodiscard]] int releaseSlot(const Slot& s, std::int32_t& st);
  [[nodiscard]] int errorExit(bool own);
  void writeCounts(std::int32_t ints, std::int32_t reals, std::int32_t texts);

  Spec spec_;
  std::int32_t& err_;
  bool framed_;
  std::int32_t step_ = 0;
  Text80 message_{kNoMessage};
  std::int32_t nInt_ = 0, nReal_ = 0, nText_ = 0;
  std::array<std::int32_t, 3> ints_{};
  std::array<double, 4> reals_{};
  Text16 text_{};
  std::int32_t textLen_ = 0;
  std::array<Slot, kMaxHeld> held_{};
  std::size_t nHeld_ = 0;
  bool exited_ = false;
};

}  // namespace gdt::frame
