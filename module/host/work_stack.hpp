// Typed work-stack items: the only way the module pushes, reads, pops and overwrites items.
//
// The host copies a stack's own item size into or out of whatever buffer it is given. So the
// module knows the type of every stack it touches: a stack it makes is made for its item type
// (gusini with sizeof(T)), and one it receives from a service is checked once, against the item
// size gusinf gives, before its first item is read. An item of another size is never copied.
//
//   Handle list = 0;
//   Items<Element> ids(list);
//   if (records::newStack(f, ids)) return f.fail();  // held from the moment it exists
//   if (ids.push(e, count, f.status)) return f.fail();
//
// An Items view works on the handle variable it was given, and only while that variable names
// the stack it made or checked. A view that was neither created nor received, whose variable
// names another stack since, or that received a stack of another item size, answers 1 with the
// status word 0: the routine fails with its default code, nothing read.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "gdt/calling.hpp"
#include "host/stubs.hpp"

namespace gdt {

// The documented item sizes of a work stack, in bytes.
template <class T>
concept StackItem = std::is_trivially_copyable_v<T> &&
    (sizeof(T) == 1 || sizeof(T) == 4 || sizeof(T) == 8 || sizeof(T) == 12 || sizeof(T) == 16 ||
     sizeof(T) == 20 || sizeof(T) == 76 || sizeof(T) == 80 || sizeof(T) == 132);

// Item types of more than one word.
using Counts3 = std::array<std::int32_t, 3>;  // 12 bytes: three counts
using Chars8 = std::array<char, 8>;           // an 8-character text
using Chars80 = std::array<char, 80>;         // an 80-character text
using Chars132 = std::array<char, 132>;       // a 132-character text

template <StackItem T>
class Items;
template <StackItem T>
class StackRow;

// The item services, for Items and StackRow alone.
class ItemCalls {
  template <StackItem T>
  friend class Items;
  template <StackItem T>
  friend class StackRow;

  static int push(const Handle& h, const void* item, std::int32_t& count, std::int32_t& status) {
    return imp::Stub<imp::Id::guspus>::call(h, item, count, status);
  }
  static int read(const Handle& h, const std::int32_t& i, void* item, std::int32_t& status) {
    return imp::Stub<imp::Id::gusrea>::call(h, i, item, status);
  }
  static int pop(const Handle& h, void* item, std::int32_t& empty, std::int32_t& status) {
    return imp::Stub<imp::Id::guspop>::call(h, item, empty, status);
  }
  static int overwrite(const Handle& h, const std::int32_t& i, const void* item,
                       std::int32_t& status) {
    return imp::Stub<imp::Id::asgusm>::call(h, i, item, status);
  }
};

template <StackItem T>
class Items {
 public:
  explicit Items(Handle& h) : h_(h) {}

  static constexpr std::int32_t kSize = static_cast<std::int32_t>(sizeof(T));

  // Makes a new stack of T items into the handle (which names no live stack: 0 = none yet).
  [[nodiscard]] int create(std::int32_t& status) {
    if (gusini(kSize, h_, status)) return kFailed;
    checked_ = h_;
    return kGoOn;
  }

  // The handle the stack is made into.
  [[nodiscard]] Handle& handle() const { return h_; }

  // Takes the stack the handle names as one of T items, once, before its first item is read.
  // Handle 0 is an empty list. A stack of another item size is refused.
  [[nodiscard]] int receive(std::int32_t& status) {
    std::int32_t count = 0;
    return receive(status, count);
  }
  // The same, with the stack's count (0 for handle 0).
  [[nodiscard]] int receive(std::int32_t& status, std::int32_t& count) {
    checked_ = 0;
    count = 0;
    if (h_ == 0) return kGoOn;
    std::int32_t itemSize = 0;
    if (gusinf(h_, itemSize, count, status)) return kFailed;
    if (itemSize != kSize) {
      status = 0;
      return kFailed;
    }
    checked_ = h_;
    return kGoOn;
  }

  // Appends an item; `count` is the new count.
  [[nodiscard]] int push(const T& item, std::int32_t& count, std::int32_t& status) {
    if (!usable(status)) return kFailed;
    return ItemCalls::push(h_, &item, count, status);
  }
  // Reads item i, counted from 1.
  [[nodiscard]] int read(const std::int32_t& i, T& item, std::int32_t& status) {
    if (!usable(status)) return kFailed;
    return ItemCalls::read(h_, i, &item, status);
  }
  // Reads item i of a list a service may have left out (handle 0): the host is asked all the
  // same, and its refusal, with its own code, is the answer; it copies nothing then.
  [[nodiscard]] int readPresent(const std::int32_t& i, T& item, std::int32_t& status) {
    if (h_ == 0) return ItemCalls::read(h_, i, &item, status);
    return read(i, item, status);
  }
  // Takes the last item off; `empty` is 1 (item untouched) when there was none.
  [[nodiscard]] int pop(T& item, std::int32_t& empty, std::int32_t& status) {
    if (!usable(status)) return kFailed;
    return ItemCalls::pop(h_, &item, empty, status);
  }
  // Overwrites item i, counted from 1.
  [[nodiscard]] int overwrite(const std::int32_t& i, const T& item, std::int32_t& status) {
    if (!usable(status)) return kFailed;
    return ItemCalls::overwrite(h_, i, &item, status);
  }

 private:
  // The variable still names the stack that was made or checked.
  bool usable(std::int32_t& status) {
    if (h_ != 0 && h_ == checked_) return true;
    status = 0;
    return false;
  }

  Handle& h_;
  Handle checked_ = 0;
};

// A row of stacks of T items in an array of `n` handles, one per entry, each made by the row
// when its first item is pushed: entry 0 has no stack yet. The row clears the entries when it
// is made, so every entry that is not 0 names a stack it made, until the entry is cleared again
// (the frame clears the entries of a held list as it frees them).
template <StackItem T>
class StackRow {
 public:
  StackRow(Handle* handles, std::int32_t n) : h_(handles) {
    for (std::int32_t i = 0; i < n; ++i) h_[i] = 0;
  }

  static constexpr std::int32_t kSize = static_cast<std::int32_t>(sizeof(T));

  // Appends an item to the stack of entry i (counted from 0), made first when there is none;
  // `count` is its new count.
  [[nodiscard]] int push(std::int32_t i, const T& item, std::int32_t& count, std::int32_t& status) {
    Handle& h = h_[i];
    if (h == 0 && gusini(kSize, h, status)) return kFailed;
    return ItemCalls::push(h, &item, count, status);
  }

 private:
  Handle* h_;
};

}  // namespace gdt
