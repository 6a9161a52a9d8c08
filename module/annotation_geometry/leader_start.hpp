// What every routine that makes a leader of a drafting annotation reads or sets before it draws:
// "LVMECA" raised, the leader offset of the tolerance, and the anchor the annotation's kind
// selects (one table).
#pragma once

#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_kind.hpp"
#include "gdt/calling.hpp"

namespace gdt::annotation {

// "LVMECA": the host table variable of an annotation, raised to at least this.
inline constexpr std::int32_t kLvmecaLeast = 23;

// "LVMECA" of `annotation` raised to kLvmecaLeast when it is lower; it is not put back. A host
// code is left in `status`.
[[nodiscard]] int raiseLvmeca(const Element& annotation, std::int32_t& status);

// The leader offset record holds one double; one of more doubles than kOffsetRoom is not read.
inline constexpr std::int32_t kOffsetDoubles = 1;
inline constexpr std::int32_t kOffsetRoom = 4;

// The leader offset of tolerance `satellite`: the first double of its record 1, 0 without one or
// without a double. A host code is left in `status`; a record too long to read fails with
// `tooLong` set and `status` as it was.
[[nodiscard]] int leaderOffset(const Model& model, const Element& satellite, double& offset,
                               bool& tooLong, std::int32_t& status);

// An anchor point as host gygapt numbers them (from 1), and the side gyatlp is given with it.
struct LeaderAnchor {
  std::int32_t number = 0;
  std::int32_t side = 0;
  friend constexpr bool operator==(const LeaderAnchor&, const LeaderAnchor&) = default;
};

// The frame kind of gyrafs that starts a multi-line note's leader on its right.
inline constexpr std::int32_t kFrameKindRight = 2;

namespace anchor_rows {
struct Row {
  std::int32_t kind;
  LeaderAnchor anchor;
};
// The kinds whose anchor goes by the kind alone, first match.
inline constexpr auto kByKind = std::to_array<Row>({
    {kKindFrame, {9, 4}},
    {12, {9, 2}},
    {16, {2, 2}},
    {17, {2, 2}},
});
// Kinds 9 and 15: attached direct, marked 118, or by the frame kind (right, else left).
inline constexpr LeaderAnchor kMultiLineDirect{5, 2};
inline constexpr LeaderAnchor kMultiLineMarked{9, 2};
inline constexpr LeaderAnchor kMultiLineRight{7, 2};
inline constexpr LeaderAnchor kMultiLineLeft{1, 2};
// Every other kind.
inline constexpr LeaderAnchor kOther{5, 2};
}  // namespace anchor_rows

// Whether the anchor of an annotation of kind `kind` (as gyratp gives it) waits on the frame kind
// of gyrafs: a multi-line note neither attached direct nor marked 118.
[[nodiscard]] constexpr bool anchorNeedsFrameKind(std::int32_t kind, bool directAttach,
                                                  bool marked) {
  return markable(kind) && !directAttach && !marked;
}

// The anchor of an annotation of kind `kind` (as gyratp gives it), attached direct or not,
// marked 118 or not, with the frame kind of gyrafs (read only when anchorNeedsFrameKind).
[[nodiscard]] constexpr LeaderAnchor leaderAnchor(std::int32_t kind, bool directAttach, bool marked,
                                                  std::int32_t frameKind) {
  if (markable(kind)) {
    if (directAttach) return anchor_rows::kMultiLineDirect;
    if (marked) return anchor_rows::kMultiLineMarked;
    return frameKind == kFrameKindRight ? anchor_rows::kMultiLineRight
                                        : anchor_rows::kMultiLineLeft;
  }
  for (const anchor_rows::Row& r : anchor_rows::kByKind)
    if (r.kind == kind) return r.anchor;
  return anchor_rows::kOther;
}

// The anchor of a leader of `annotation`, of kind `kind` (as gyratp gives it), attached direct
// or not. For a multi-line note not attached direct, MarkCode 118 is read on `markedOn` (`mark`
// then 1 or 0; 0 for the other kinds) and, unmarked, the frame kind of gyrafs on the annotation
// (`frameKind`, else left as it is). A host code is left in `status`.
[[nodiscard]] int chooseAnchor(const Model& model, const Element& annotation,
                               const Element& markedOn, std::int32_t kind, bool directAttach,
                               LeaderAnchor& anchor, std::int32_t& mark, std::int32_t& frameKind,
                               std::int32_t& status);

}  // namespace gdt::annotation
