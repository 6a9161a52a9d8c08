// The codes the module reports, by name: errors and the warnings of the WarningList. Their texts
// are the code table's (particulars_table.hpp), by routine.
#pragma once

#include "gdt/calling.hpp"

namespace gdt::code {

// Errors.
inline constexpr Code kRefused = 4;              // gt3wudb: no number free; GT3WRES: no SING
inline constexpr Code kBadMode = 13;             // gt3xrs: a mode neither 35 nor 9
inline constexpr Code kInvalidElementType = 27;  // gt3vtd: the owner shows no size of the kind
inline constexpr Code kAllocation = 36;          // "IMPOSSIBLE ALLOCATION"
inline constexpr Code kInternal = 18100;         // "TOLERANCING INTERNAL ERROR", the default code
inline constexpr Code kBadSelection = 18101;
inline constexpr Code kWrongElementType = 18103;      // "WRONG TYPE OF ELEMENT", not a satellite
inline constexpr Code kWrongTypeOfTolerance = 18104;  // "WRONG TYPE OF TOLERANCE"
// gt3rpg's fallback here: the host gave no anchor and (10, 0) was written. Other routines report
// 18105 for other reasons.
inline constexpr Code kNoAnchor = 18105;
inline constexpr Code kNotTolerancing = 18107;   // a selected element no tolerancing element holds
inline constexpr Code kPointsAtNothing = 18108;  // gt3mppt: the object has no part
inline constexpr Code kBadPitch = 18109;
inline constexpr Code kBadLabel = 18110;
inline constexpr Code kLabelTaken = 18111;
inline constexpr Code kLimitsReversed = 18115;
inline constexpr Code kBadSecondValue = 18116;
inline constexpr Code kWrongFitCode = 18118;  // "WRONG ALPHANUMERICAL TOLERANCE"
// "3D TOLERANCE IS INACTIVE"
inline constexpr Code kInactiveTolerance = 18120;
inline constexpr Code kNotBelowZone = 18121;
inline constexpr Code kInvalidPair = 18123;     // (type, subtype) of no ToleranceRecord
inline constexpr Code kTaken = 18125;           // a SatelliteNumber already taken on the owner
inline constexpr Code kAlreadyDefined = 18126;  // "TOLERANCE ALREADY DEFINED"
inline constexpr Code kBadThreadClass = 18129;
inline constexpr Code kNoApplicableRow = 18138;
inline constexpr Code kBadValue = 18148;
inline constexpr Code kSolidMustBeUpdated = 18150;
inline constexpr Code kBadArgument = 18151;            // "INVALID ARGUMENT VALUE"
inline constexpr Code kReferencePlaneRefused = 18154;  // a reference plane that cannot be used
inline constexpr Code kCreationRefused = 18157;
inline constexpr Code kNoSuitableFormat = 18158;  // t3gufor: no length format suits the unit
inline constexpr Code kNotManaged = 18159;        // "ELT NOT MANAGING BY VX&R SOFTWARE"
inline constexpr Code kNotEnoughTargets = 18163;  // "NOT ENOUGH DATUM TARGETS DEFINED"
inline constexpr Code kSelectedTwice = 18171;
inline constexpr Code kLeaderNotCreated = 18185;   // "LEADER(S) NOT CREATED"
inline constexpr Code kBadReferenceCount = 18181;  // "INVALID NUMBER OF REF (REST)"
inline constexpr Code kOutOfBand = 18182;
inline constexpr Code kForbiddenLetter = 18188;
inline constexpr Code kWrongElement = 18192;  // not a point to mark, nor an association
inline constexpr Code kNotMarkable = 18193;   // the sibling does not allow the marker
inline constexpr Code kBadThirdValue = 18195;
inline constexpr Code kInternalOther = 27009;  // the other internal error of some routines

// Warnings.
inline constexpr Code kClassNotBelow = 18112;
inline constexpr Code kConflict = 18113;
inline constexpr Code kFormNotBelowSize = 18114;  // a form value not below a size range
inline constexpr Code kZoneAboveNominal = 18117;
inline constexpr Code kOutOfOrder = 18122;
inline constexpr Code kAlreadyDefinedWarning = 18124;
inline constexpr Code kFitOfOtherKind = 18127;
inline constexpr Code kLimitsApart = 18147;
inline constexpr Code kLocationNotAboveSize = 18149;  // a location value not above a size range
inline constexpr Code kNoOrdering = 18179;
inline constexpr Code kOrderingNotIncreasing = 18180;
inline constexpr Code kNoCount = 18191;
inline constexpr Code kTargetsOnAssociation = 18198;

}  // namespace gdt::code
