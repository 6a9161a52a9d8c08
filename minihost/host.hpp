// The in-process host: common areas, work stacks and arrays, pools, and the test support.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gdt/common_areas.hpp"
#include "gdt/descriptor.hpp"
#include "minihost/codes.hpp"
#include "minihost/geometry/kernel.hpp"
#include "minihost/handle_table.hpp"
#include "minihost/model/model.hpp"
#include "minihost/testing/axis_test.hpp"
#include "minihost/testing/call_log.hpp"
#include "minihost/testing/faults.hpp"
#include "minihost/testing/ledger.hpp"

namespace minihost {

class Binder;

// A work stack: items of one fixed size, read by 1-based index.
struct WorkStack {
  std::int32_t itemSize = 0;
  std::vector<std::uint8_t> bytes;
  [[nodiscard]] std::int32_t count() const {
    return static_cast<std::int32_t>(bytes.size() / static_cast<std::size_t>(itemSize));
  }
  // Whether item i (1-based) is within the count.
  [[nodiscard]] bool holds(std::int32_t i) const {
    return i >= 1 &&
           static_cast<std::size_t>(i) * static_cast<std::size_t>(itemSize) <= bytes.size();
  }
  [[nodiscard]] const std::uint8_t* item(std::int32_t i) const {  // 1-based
    return bytes.data() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(itemSize);
  }
  // Appends `n` bytes from `from`, which must not point into this stack.
  void append(const void* from, std::size_t n) {
    const std::size_t at = bytes.size();
    bytes.resize(at + n);
    if (n != 0) std::memcpy(bytes.data() + at, from, n);
  }
};

// A work array of 32-bit integers, 64-bit reals or texts: one of the three vectors is used.
struct WorkArray {
  std::vector<std::int32_t> ints;
  std::vector<double> reals;
  std::vector<char> chars;      // texts, item after item
  std::int32_t textLength = 0;  // characters per text item
};

// The host's common areas, bound into the module by name, each of a fixed size: the module keeps
// their bases. Past its head `data` holds the working planes of the drafting views, nine doubles
// each from double b + w (counting from 1), b the integer at byte 64 of `decale` and w the word
// the host gives the plane (adrplf); past its head `dynar` holds the rows of the view tables.
struct CommonAreas {
  static constexpr std::size_t kDataHead = 4;  // b: the doubles before the first working plane
  static constexpr std::size_t kPlaneDoubles = 9;
  static constexpr std::size_t kViewPlanes = 256;
  static constexpr std::size_t kDataBaseByte = 64;  // of decale: b
  static constexpr std::size_t kDynarHead = 8;
  static constexpr std::size_t kViewTableRows = 1024;  // of two 4-byte integers

  gdt::ErrorContext gmacer{};
  std::uint8_t ensor[gdt::kEnsorSize]{};
  std::uint8_t decalv[16]{};
  std::uint8_t decale[112]{};
  alignas(8) std::uint8_t data[(kDataHead + kViewPlanes * kPlaneDoubles) * sizeof(double)]{};
  alignas(8) std::uint8_t dynar[kDynarHead + kViewTableRows * 8]{};
  std::uint8_t ges[1104]{};
  std::int32_t planesKept = 0;  // working planes written into data

  // A view table: rows of a view element and the model element it shows, standing in `dynar`
  // from row position `first` on: row i at the 4-byte words 2(first + i) - 1 and 2(first + i)
  // (counting from 1). The first table starts past the head; each next one past the last.
  struct ViewTable {
    std::int32_t first = 0, count = 0;
  };
  static constexpr auto kFirstRowPosition = static_cast<std::int32_t>(kDynarHead / 8);
  std::vector<ViewTable> viewTables;  // table k at index k - 1
  std::int32_t viewTableRowsKept = 0;

  void* area(gdt::desc::Area a);
  // The size in bytes of area `a`.
  static std::size_t extent(gdt::desc::Area a);
  // Writes a working plane into `data` at the next free place and gives its word w; 0, writing
  // nothing, when `data` holds kViewPlanes already.
  std::int32_t keepViewPlane(const std::array<double, kPlaneDoubles>& plane);
  // Writes a view table's rows into `dynar` after the rows kept and gives its handle (from 1);
  // 0, writing nothing, when `dynar` cannot hold them.
  std::int32_t keepViewTable(std::span<const std::array<std::int32_t, 2>> rows);
  // The view table of a handle, null for none.
  [[nodiscard]] const ViewTable* viewTable(std::int32_t handle) const;
};

class Host {
 public:
  Host();
  // Unbinds every binder that still binds a module to this host first.
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host that services calls reach: during a call through a Binder the host it binds the
  // module to, otherwise the most recently constructed one still alive; a host destroyed out of
  // order leaves the others as they were.
  static Host& current() { return *current_; }
  static Host* currentOrNull() { return current_; }

  // Makes `host` the one services reach for the life of the scope, then the one before again.
  class Serving {
   public:
    explicit Serving(Host* host) : before_(current_) {
      if (host) current_ = host;
    }
    ~Serving() { current_ = before_; }
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;

   private:
    Host* before_;
  };

  CommonAreas& areas() { return *areas_; }

  // Models by handle; the host starts with model kModel. Each model has a geometry kernel of
  // its own.
  static constexpr std::int32_t kModel = 1;
  model::Model* model(std::int32_t handle) {
    if (handle == kModel && first_) return first_;  // the model nearly every call names
    return otherModel(handle);
  }
  model::Model& model() { return *model(kModel); }
  model::Model& addModel(std::int32_t handle);
  // A handle of one of model kModel's other workspaces (assembly_state.hpp): model() and kernel()
  // give that model and its kernel for it, so that a workspace handle serves as a model argument.
  [[nodiscard]] bool isOtherWorkspace(std::int32_t handle) const;

  // The geometry kernel that computes model `handle`'s geometry (null for no such model), and
  // the one of model kModel.
  geometry::Kernel* kernel(std::int32_t handle);
  geometry::Kernel& geometry() { return *kernel(kModel); }
  // The kernel of `m` in the live host that holds it; null when no live host does.
  static geometry::Kernel* kernelOf(const model::Model& m);
  gdt::ErrorContext& errorContext() { return areas_->gmacer; }

  // The TraceSwitch, kept where the module reads it.
  void setTrace(bool on);
  [[nodiscard]] bool trace() const;

  // giufin's answer for a code: by default every non-zero code fails.
  void setGiufinAnswer(std::int32_t code, std::int32_t answer) { giufinAnswers_[code] = answer; }
  [[nodiscard]] std::int32_t giufinAnswer(std::int32_t code) const;

  // A work stack or array being filled before it is kept: no handle names it and the ledger
  // does not count it until keep() gives its handle; one destroyed unkept takes no handle.
  template <class T>
  class Draft {
   public:
    Draft(HandleTable<T>& table, T& item, std::int32_t slot)
        : table_(&table), item_(&item), slot_(slot) {}
    ~Draft() {
      if (table_) table_->unreserve(slot_);
    }
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;

    T& item() { return *item_; }
    [[nodiscard]] std::int32_t keep() {
      const std::int32_t handle = table_->keep(slot_);
      table_ = nullptr;
      return handle;
    }

   private:
    HandleTable<T>* table_;  // null once kept
    T* item_;
    std::int32_t slot_;
  };

  // Work stacks and work arrays, by handle: a handle is positive, never names a stack and an
  // array, and once freed names nothing again (handle_table.hpp). A new one is empty, reusing
  // the buffers of one freed before.
  std::int32_t newStack(std::int32_t itemSize) { return draftStack(itemSize).keep(); }
  [[nodiscard]] Draft<WorkStack> draftStack(std::int32_t itemSize);
  WorkStack* stack(std::int32_t handle) { return stacks_.find(handle); }
  bool freeStack(std::int32_t handle);
  [[nodiscard]] Draft<WorkArray> draftArray();
  WorkArray* array(std::int32_t handle) { return arrays_.find(handle); }
  bool freeArray(std::int32_t handle);

  // Application pools: names known to the model and the current one.
  void addPool(std::string_view name);
  // A model without any application pool.
  void clearPools() {
    pools_.clear();
    currentPool_.clear();
  }
  [[nodiscard]] const std::vector<std::string>& pools() const { return pools_; }
  bool selectPool(std::string_view name);
  [[nodiscard]] const std::string& currentPool() const { return currentPool_; }

  // Services withdrawn by a test behave as not provided (a name that is no import withdraws
  // nothing). The wrapper asks by import index, and only while anything is withdrawn.
  void withdraw(std::string_view service);
  [[nodiscard]] bool withdrawn(std::string_view service) const;
  [[nodiscard]] bool anyWithdrawn() const { return anyWithdrawn_; }
  [[nodiscard]] bool withdrawnAt(std::uint32_t index) const {
    return index < withdrawn_.size() && withdrawn_[index];
  }

  testing::CallLog& log() { return log_; }
  testing::FaultPlan& faults() { return faults_; }
  // What the host holds for the module now.
  [[nodiscard]] testing::Ledger ledger() const;

  // Severity of a code for guersm: below 3 is a warning.
  [[nodiscard]] std::int32_t severity(std::int32_t code) const;
  void setSeverity(std::int32_t code, std::int32_t severity) { severities_[code] = severity; }

  // Temporary creation: the next element only (gictem), or every element while the mode is on
  // (gictmm 1).
  bool temporaryNext = false;
  bool temporaryMode = false;

  // Sibling module state that takes no model: declarations (64-character keys) and its mode word.
  std::map<std::string, std::int32_t> declarations;
  std::int32_t siblingModeWord = 0;
  // t3gqceg's answer (1: the tolerance applies through its owner's PointedSet); a fixture sets it.
  std::int32_t pointedSetAnswer = 1;
  // t3gqceg's answer for a record type (index 0 to 6) a fixture set, given instead of the
  // host-wide one.
  std::array<std::optional<std::int32_t>, 7> pointedSetAnswerOfType{};
  // The host's flags of tag names (gmalog), by name without trailing blanks; 0 when absent.
  std::map<std::string, std::int32_t> tagFlags;
  // gt3xdbr's module-wide option word; a fixture sets it.
  std::int32_t optionWord = 0;
  // mntpl's answer to the test "AW      " (false unless a fixture sets it).
  bool awTest = false;
  // gymtst's answer (it names no model, so the setting is the host's); a test sets it.
  testing::AxisTestAnswer axisTest;

  // The geometric switch (autfon on, autfof off).
  bool geometricSwitch = false;
  // The drafting switch (tczl3d (2, 2) on, (2, 0) off).
  bool draftingSwitch = false;
  // A fixture's switch: a write of "UGRPRG" (gymcpn) makes "IAFHAU" the height given here for
  // the font written; a font not listed leaves it.
  std::map<std::int32_t, double> fontHeights;
  // The elements the last section or crossing call gave, in order, for gucele.
  std::vector<std::int32_t> lastResults;

  // Open execution frames (giuope minus giuclo).
  std::int32_t openFrames = 0;
  // The error the host holds for the user until it is forgotten (guedis, guerjo).
  std::int32_t pendingError = 0;
  // Error activation mode (gueact): 0 = off.
  std::int32_t errorActivation = 1;

 private:
  friend class Binder;  // registers itself in binders_ while it binds a module to this host

  static inline Host* current_ = nullptr;  // the last of the live hosts, null when none is

  std::uint8_t* traceByte() const;
  model::Model* otherModel(std::int32_t handle);

  // A model and its kernel, which goes first.
  struct ModelSlot {
    std::unique_ptr<model::Model> model;
    std::unique_ptr<geometry::Kernel> kernel;
  };

  std::unique_ptr<CommonAreas> areas_;
  std::map<std::int32_t, ModelSlot> models_;
  model::Model* first_ = nullptr;  // model kModel, kept for the calls that name it
  std::map<std::int32_t, std::int32_t> giufinAnswers_;
  std::map<std::int32_t, std::int32_t> severities_;
  HandleTable<WorkStack> stacks_{false};
  HandleTable<WorkArray> arrays_{true};
  std::vector<std::string> pools_;
  std::string currentPool_;
  std::array<bool, gdt::desc::kImportCount> withdrawn_{};  // by import index
  bool anyWithdrawn_ = false;
  testing::CallLog log_;
  testing::FaultPlan faults_;
  std::vector<Binder*> binders_;
};

}  // namespace minihost
