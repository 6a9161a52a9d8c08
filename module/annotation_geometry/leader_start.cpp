// What a routine that makes a leader reads or sets first: "LVMECA", the leader offset, the anchor.
#include "annotation_geometry/leader_start.hpp"

#include <array>

#include "gdt/relations.hpp"
#include "host/stubs.hpp"

namespace gdt::annotation {

namespace {

// "LVMECA": one 4-byte integer.
constexpr std::int32_t kIntegerVariable = 4, kOneValue = 1;
// gyrafs: the cell read.
constexpr std::array<std::int32_t, 4> kFrameCell{1, 0, 0, 0};

}  // namespace

// The handle from giucnz serves both the read and the write, so it must be fetched first.
int raiseLvmeca(const Element& annotation, std::int32_t& status) {
  std::int32_t handle = 0, value = 0, work = 0;
  const std::int32_t type = kIntegerVariable, count = kOneValue;
  if (giucnz(annotation, handle, status)) return kFailed;
  if (tcbrte(handle, "LVMECA", type, count, value, work, status)) return kFailed;
  // A higher value is kept: 30 stays and nothing is written, while 22 becomes 23.
  if (value >= kLvmecaLeast) return kGoOn;
  const std::int32_t least = kLvmecaLeast;
  return tcbmte(handle, "LVMECA", type, count, least, work, status);
}

int leaderOffset(const Model& model, const Element& satellite, double& offset, bool& tooLong,
                 std::int32_t& status) {
  // Both outputs are set before the first host call, so every early return leaves them defined.
  offset = 0.0;
  tooLong = false;
  std::int32_t defined = 0, nInt = 0, nR4 = 0, nR8 = 0, nText = 0;
  const std::int32_t number = rel::kRecordLeaderOffset;
  // Sizes come first, as the array must be known to suffice before gmdrdv fills it.
  if (gmdrdl(model, satellite, number, defined, nInt, nR4, nR8, nText, status)) return kFailed;
  if (defined == 0 || nR8 < kOffsetDoubles) return kGoOn;
  // Five doubles would overrun the four of r8; tooLong tells this failure from a host one.
  if (nR8 > kOffsetRoom) {
    tooLong = true;
    return kFailed;
  }
  // Only the doubles are wanted: the other arrays are not given.
  std::array<double, kOffsetRoom> r8{};
  if (gmdrdv(model, satellite, number, defined, nInt, nullptr, nR4, nullptr, nR8, r8.data(), nText,
             Text{}, status))
    return kFailed;
  offset = r8[0];
  return kGoOn;
}

int chooseAnchor(const Model& model, const Element& annotation, const Element& markedOn,
                 std::int32_t kind, bool directAttach, LeaderAnchor& anchor, std::int32_t& mark,
                 std::int32_t& frameKind, std::int32_t& status) {
  mark = 0;
  if (markable(kind) && !directAttach) {
    std::int32_t flag = 0;
    // markedOn may differ from annotation, whose own frame is read below.
    if (t3grmk(model, markedOn, rel::kMarkKindAsFrame, flag, status)) return kFailed;
    mark = flag != 0 ? 1 : 0;
  }
  // When this is skipped, leaderAnchor ignores whatever frameKind the caller passed.
  if (anchorNeedsFrameKind(kind, directAttach, mark != 0)) {
    Text16 name;
    std::int32_t word = 0, value2 = 0;
    double value1 = 0.0;
    if (gyrafs(model, annotation, kFrameCell.data(), frameKind, name, word, value1, value2, status))
      return kFailed;
  }
  // anchor is written only on success, though mark may already have changed. An unmarked markable
  // kind, not direct, with frame kind 2 gives {7, 2}.
  anchor = leaderAnchor(kind, directAttach, mark != 0, frameKind);
  return kGoOn;
}

}  // namespace gdt::annotation
