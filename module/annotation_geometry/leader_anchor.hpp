// The anchor a leader of a drafting annotation starts from, by the annotation's kind: one table
// for every routine that makes leaders.
#pragma once

#include <array>
#include <cstdint>

#include "annotation_geometry/annotation_kind.hpp"

namespace gdt::annotation {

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

}  // namespace gdt::annotation
