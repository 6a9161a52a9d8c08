// The host's and the sibling's codes the module tests for, by the host's names; the host takes
// them from here.
#pragma once

#include <cstdint>

namespace gdt::host_code {

inline constexpr std::int32_t kNoElement = 3;       // the element does not exist
inline constexpr std::int32_t kPassiveElement = 5;  // t3gwmk: a passive element takes no mark
inline constexpr std::int32_t kCannotExpand = 27;   // gsfaed, gt3gefa: no edges to give
inline constexpr std::int32_t kWorkspaceBelowFirst = 274;  // gisfws: a counter below 0
inline constexpr std::int32_t kNoMoreWorkspaces = 275;     // gisfws: past the last workspace
inline constexpr std::int32_t kNotCreated = 302;           // gmaces: the element was refused
inline constexpr std::int32_t kNoCounterpart = 306;        // soptpp: no permanent counterpart
inline constexpr std::int32_t kNoLink = 954;               // the element holds no link
inline constexpr std::int32_t kUnknownPool = 1706;         // gmupps: no such pool
inline constexpr std::int32_t kNotRegistered = 1716;       // gmaces: the kind is not registered
inline constexpr std::int32_t kNotRegisteredOther = 1717;
inline constexpr std::int32_t kNoRecord = 1726;     // no such data record
inline constexpr std::int32_t kPickRefused = 2002;  // giitnp: no pick state for it
inline constexpr std::int32_t kAxesNotUnit = 4722;  // a frame's axes are not of unit length
inline constexpr std::int32_t kZeroVector = 4710;   // a zero vector has no direction
// ynoapl, ynoali: two ends at one place, two parallel lines; the outputs are written all the same
inline constexpr std::int32_t kNoUniqueAnswer = 4717;

// The pick projection's handled codes.
inline constexpr std::int32_t kNoProjection = 2314;        // gsopol: the foot is off the segment
inline constexpr std::int32_t kCrossingRefused = 2361;     // gsoxcp, gsoxkp, gsoxmb2
inline constexpr std::int32_t kBaseSurfaceCarried = 1997;  // gieras: a face still carries it
inline constexpr std::int32_t kBaseSurfaceKept = 417;      // gieras: the base surface stays

// gyatlp's refusals: a knee within t2 of the end, and the attachment refusals.
inline constexpr std::int32_t kLeaderKneeAtEnd = 5813;
inline constexpr std::int32_t kLeaderConflict = 5792;
inline constexpr std::int32_t kLeaderNotAttached = 5430;
inline constexpr std::int32_t kLeaderTargetRefused = 5421;
// gycgrp: the member cannot join that owner's drafting group.
inline constexpr std::int32_t kGroupRefused = 5452;
// gdopol: the foot of the point falls outside the view line's segment.
inline constexpr std::int32_t kNoFootPoint = 5369;

// gt3xte's answer for an element that belongs to a tolerancing element.
inline constexpr std::int32_t kMember = 12;

}  // namespace gdt::host_code
