// Items by handle in reused slots: the host's work stacks and work arrays.
//
// A handle holds its slot's index in the low kSlotBits bits, the table's kind bit above them and
// the slot's generation above that, below the sign bit: a handle is always positive, handles of
// two tables of different kinds never meet, and a slot's generation goes up each time it is
// given out again, so that a freed handle never names a live item. A slot keeps its item when it
// is freed, so the next item given that slot reuses its buffers. A slot whose generations are
// used up is retired; only once every slot index was taken does a retired slot start over, its
// handles then repeating ones freed some 2^30 handles before.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace minihost {

template <class T>
class HandleTable {
 public:
  static constexpr int kSlotBits = 20;
  static constexpr std::int32_t kSlotMask = (1 << kSlotBits) - 1;
  static constexpr int kGenerationShift = kSlotBits + 1;  // above the kind bit
  static constexpr std::int32_t kLastGeneration = (1 << (31 - kGenerationShift)) - 1;
  static constexpr std::int32_t kKindBit = 1 << kSlotBits;

  // A table whose handles carry the kind bit (`kind` true) or not.
  explicit HandleTable(bool kind) : kind_(kind ? kKindBit : 0) {}

  // A slot to fill before it is kept: no handle names it yet. Its item is as the last item of
  // the slot was left when freed (the caller resets what it uses, keeping the buffers). Throws
  // std::bad_alloc when every slot index is live.
  std::int32_t reserve() {
    if (free_ >= 0) return pop(free_);
    if (slots_ < kSlotMask + 1) {
      if ((slots_ & kChunkMask) == 0) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
      return slots_++;
    }
    if (retired_ >= 0) {
      const std::int32_t slot = pop(retired_);
      at(slot).generation = 0;
      return slot;
    }
    throw std::bad_alloc();
  }
  // The item of a reserved or live slot.
  T& item(std::int32_t slot) { return at(slot).item; }
  // Makes a reserved slot live: its new handle.
  std::int32_t keep(std::int32_t slot) {
    Slot& s = at(slot);
    ++s.generation;
    s.handle = (s.generation << kGenerationShift) | kind_ | slot;
    ++live_;
    return s.handle;
  }
  // Gives a reserved slot back unkept: the next reserve takes it again, its generation unused.
  void unreserve(std::int32_t slot) { push(free_, slot); }

  // The live item `handle` names, or null: also for 0, a negative value, a freed handle and a
  // handle of another table.
  T* find(std::int32_t handle) {
    if (handle <= 0) return nullptr;
    const std::int32_t slot = handle & kSlotMask;
    if (slot >= slots_) return nullptr;
    Slot& s = at(slot);
    return s.handle == handle ? &s.item : nullptr;
  }
  // Frees the live item `handle` names: the item, which stays in its slot to be reused, or null
  // when `handle` names none. A slot this retires gives its item back new, buffers released.
  T* remove(std::int32_t handle) {
    T* it = find(handle);
    if (!it) return nullptr;
    const std::int32_t slot = handle & kSlotMask;
    Slot& s = at(slot);
    s.handle = 0;
    --live_;
    if (s.generation == kLastGeneration) {
      s.item = T{};
      push(retired_, slot);
    } else {
      push(free_, slot);
    }
    return it;
  }

  // Live items.
  [[nodiscard]] std::int32_t live() const { return live_; }

 private:
  static constexpr int kChunkBits = 8;
  static constexpr std::int32_t kChunk = 1 << kChunkBits;
  static constexpr std::int32_t kChunkMask = kChunk - 1;

  struct Slot {
    std::int32_t handle = 0;      // the live handle, 0 while free or reserved
    std::int32_t generation = 0;  // of the last handle given out
    std::int32_t next = -1;       // the next free (or retired) slot
    T item{};
  };

  // Slots sit in chunks that never move, so an item stays where it is while others are added.
  Slot& at(std::int32_t slot) { return chunks_[slot >> kChunkBits][slot & kChunkMask]; }
  void push(std::int32_t& head, std::int32_t slot) {
    at(slot).next = head;
    head = slot;
  }
  std::int32_t pop(std::int32_t& head) {
    const std::int32_t slot = head;
    head = at(slot).next;
    return slot;
  }

  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::int32_t slots_ = 0;     // slot indices taken so far
  std::int32_t free_ = -1;     // freed slots, the last freed first
  std::int32_t retired_ = -1;  // slots whose generations are used up
  std::int32_t live_ = 0;
  std::int32_t kind_;
};

}  // namespace minihost
