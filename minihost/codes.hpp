// The host's codes.
#pragma once

#include <cstdint>

#include "host/host_codes.hpp"

namespace minihost {

// The host's codes: those the module tests for, and the host's own.
namespace code {
using namespace gdt::host_code;
inline constexpr std::int32_t kNotProvided = 9001;  // the service is not provided by this host
// no work stack or work array with this handle
inline constexpr std::int32_t kBadHandle = 9002;
inline constexpr std::int32_t kOutOfRange = 9003;   // item index outside 1..count
inline constexpr std::int32_t kBadItemSize = 9004;  // item size not one of the nine
inline constexpr std::int32_t kBadArgument = 9005;  // a count or length outside its field
inline constexpr std::int32_t kNotExported = 9006;  // the module exports no routine of this name
inline constexpr std::int32_t kBadModel = 9007;     // no model with this handle
// a stored record larger than the reader's buffers
inline constexpr std::int32_t kRecordTooLarge = 9008;
// gusini given the handle of a live work stack
inline constexpr std::int32_t kLiveHandle = 9009;
inline constexpr std::int32_t kServiceFault = 9010;    // the service stopped on an unexpected fault
inline constexpr std::int32_t kNotAFitCode = 9011;     // the text is no ISO fit code
inline constexpr std::int32_t kFitNotDefined = 9012;   // the fit code has no limits for this size
inline constexpr std::int32_t kSizeOutOfRange = 9013;  // a nominal size <= 0 or above 3150 mm
inline constexpr std::int32_t kNotANumber = 9014;      // the text is no number
// the face has no solid behind it in the kernel
inline constexpr std::int32_t kNoSolid = 9015;
// the element keeps no record of the kind asked for (girmat, gscted)
inline constexpr std::int32_t kNoGeometryRecord = 9016;
// three points on one line, or two of them at one place, make no circle (gcwci3)
inline constexpr std::int32_t kCollinearPoints = 9017;
inline constexpr std::int32_t kZeroVector = 4710;       // a zero vector has no direction
inline constexpr std::int32_t kIdentifierTaken = 1760;  // another element holds the identifier
inline constexpr std::int32_t kNoPart = 18108;          // the object points at no part
// The paths: gieras, gislim, gcwvsf.
inline constexpr std::int32_t kBaseSurfaceCarried = 1997;  // gieras: a live face carries it
inline constexpr std::int32_t kNotALimit = 9028;  // the previous limit is no limit of the element
// ynxxhh: two planes or two lines that are parallel have no common line or meeting point
inline constexpr std::int32_t kParallel = 9030;
// ynoaot, ynjott, ynxxhh: axes that span fewer dimensions than their count
inline constexpr std::int32_t kDependentAxes = 9031;
// Crossings, projections and points of curves (gsoxlp ... gcwdup, t3gxcpt).
inline constexpr std::int32_t kNoProjection = 2314;  // gsopol: the foot lies outside the segment
// a located point (segment, parameter) that does not lie on the curve
inline constexpr std::int32_t kPositionOutside = 9023;
// a composite curve without components, or one whose component is gone
inline constexpr std::int32_t kNoComponents = 9024;
// an element the host makes no copy of (gcwdup)
inline constexpr std::int32_t kNoCopy = 9026;
// Sections by a plane (gslxpp, gscxps, gscxpf, gsmxkk) and working elements (gcwksc); the
// crossings and gcwvsf give kNotAPlane and kNoShape too.
// the plane cuts the surface in an ellipse or another conic, which this host has no curve for
inline constexpr std::int32_t kConicSection = 9018;
// a plane argument, or the plane gslxpp cuts, is no plane element (type 4 keeping a frame whose
// axes are not parallel)
inline constexpr std::int32_t kNotAPlane = 9019;
// the kernel holds no shape for the face, surface or solid (to cut or to copy)
inline constexpr std::int32_t kNoShape = 9020;
// a surface the host does not cut: neither a plane, a cylinder, a cone nor a sphere
inline constexpr std::int32_t kSurfaceNotCut = 9021;
// The sibling's circles of supports and relations of records (gt3xfil, asrcbe1).
// gt3xfil: the support is no surface of revolution with an axis and a circle at its base position
inline constexpr std::int32_t kNoSupportAxis = 9045;
// asrcbe1: a selector that is not one of (1, 0, 0), (0, 1, 0) and (0, 0, 1)
inline constexpr std::int32_t kBadSelector = 9046;
// asrcbe1: a tolerance that is neither -1.0 (the model's t2) nor a finite value of at least 0
inline constexpr std::int32_t kBadTolerance = 9047;
// Faces, boxes and placements of the annotation plane (gcwksb, gcwbox, gicmat).
// gcwksb: the face of a solid is not planar
inline constexpr std::int32_t kNotPlanarFace = 9040;
// gcwbox: the element has no bounded shape (an unbounded plane or surface, or no shape at all)
inline constexpr std::int32_t kNoBoundedShape = 9041;
// gsopob: the point has no foot on the face within its bounds
inline constexpr std::int32_t kNoFoot = 9050;
// gicmat: the target cannot take the source's geometry over
inline constexpr std::int32_t kNotTakenOver = 3860;
// The tolerance description's services (gispic).
// gispic: the temporary face has no permanent counterpart to be picked as
inline constexpr std::int32_t kNoPickedCounterpart = 9051;
// Drafting parameters, the DraftingContext and parameter tables (gymcpn, gyurec, gyrpnm ...
// tculsf), and the model unit (giruni).
// gymcpn: "UNMSTD", the standard's own name, is never written
inline constexpr std::int32_t kParameterReadOnly = 9070;
// no entry at this cursor or of this name in the parameter table
inline constexpr std::int32_t kNoTableEntry = 9071;
// gyurec: the two areas hold no DraftingContext that gyusec saved for this model
inline constexpr std::int32_t kNoDraftingContext = 9072;
// giruni: the model unit is not positive
inline constexpr std::int32_t kUnitNotPositive = 9073;
// Drafting views and annotations (gyratp ... gygadk, gicbpl).
// the element is no annotation (host type 37 or 98)
inline constexpr std::int32_t kNotAnAnnotation = 9052;
// gyrpdi: the annotation is not dimension-like (it has no definition points)
inline constexpr std::int32_t kNotDimensionLike = 9053;
// gyrafs: a cell other than (1, 0, 0, 0), the frame settings
inline constexpr std::int32_t kNotFrameCell = 9054;
// gymtyp: a code other than 1 (kind 15 back to 9) and 2 (kind 9 to 15)
inline constexpr std::int32_t kBadTypeCode = 9055;
// Annotation cells (gyraxa, gymaxc, gyadwc, gynaxi, gynaix, gyxdvx, gyraxg, gymaxg); they refuse
// an element that is no annotation with kNotAnAnnotation.
// the annotation has no cell (or no line) at the address given
inline constexpr std::int32_t kNoCell = 9056;
// Leaders and annotation descriptors (gyatlp ... tczl3d, tcvapi, tcbrte, tcbmte, gyucnv, tcglda);
// they refuse an element that is no annotation with kNotAnAnnotation.
// the annotation has no leader of this number, or none for gyzsym and gymayn to address
inline constexpr std::int32_t kNoSuchLeader = 9061;
// tcbrte, tcbmte: the host table has no variable of this name
inline constexpr std::int32_t kNoTableVariable = 9062;
// tcglda: the value is no descriptor that gyucnv gave
inline constexpr std::int32_t kNotADescriptor = 9063;
// tcvapi: the host gives no point and direction for the annotation
inline constexpr std::int32_t kNoApiAnswer = 9064;
// Zones, labels and axes of the drafting objects (gircsa).
// gircsa: the model has no local axis element (none was given, or it was erased)
inline constexpr std::int32_t kNoLocalAxisElement = 9065;
// Nearest points, feet on surfaces and the skins of faces (t3gwnem, sksbpl, t3gvons, t3grskf).
// t3gwnem: the element is none of those that have a nearest point (a point, a line, a curve, a
// plane, a surface, a face, a skin, a reference naming one of them)
inline constexpr std::int32_t kNoNearestPoint = 9074;
// sksbpl: the element is no plane, surface, face or skin (host type 4, 5, 6 or 13)
inline constexpr std::int32_t kNotASurface = 9075;
// sksbpl, t3gwnem: the skin carries no live face
inline constexpr std::int32_t kEmptySkin = 9076;
// t3gvons with association 0: the stack given is not one of 4-byte items
inline constexpr std::int32_t kNotAFaceStack = 9077;
// The 2D geometry of drafting views (yuttab, gixprd, gidpt ... gdoic2, and gslimp, gseimp,
// gsoioo and t3gxcpt on view elements); a foot off a view line's segment is kNoFootPoint (5369).
// yuttab: no view table of this handle
inline constexpr std::int32_t kNoViewTable = 9080;
// the element is no view element of the types the service takes (or a view point given with a
// model point)
inline constexpr std::int32_t kNotAViewElement = 9081;
// gixprd, gycttc, gycdb2: the current plane is no working plane of a drafting view
inline constexpr std::int32_t kNoCurrentView = 9082;
// gixprd: the element is none of a point, a line, a type-3 curve and a circle
inline constexpr std::int32_t kNotProjected = 9083;
// gixprd: a circle seen aslant shows as an ellipse, which this host has no view curve for
inline constexpr std::int32_t kEllipseInView = 9084;
// Dimension values (gyrdvd, gymdvd, gymdva, gyrdvg, gymdvg, gymdto) and frame-type annotations
// (gycte3b).
// the dimension carries no value of this number (gymdto: none at all)
inline constexpr std::int32_t kNoDimensionValue = 9090;
// gycte3b, gycte3: the host has no font of the name given (gybxfd answers font kind 1 instead)
inline constexpr std::int32_t kNoFont = 9091;
// Texts, moves and boxes of frame annotations (gycte3 ... gycdb2).
// gycttc: the element to rewrite is an annotation that is no text (host subtype 2)
inline constexpr std::int32_t kNotAText = 9092;
// gycco3, gycdb2: supports other than two point elements, or (gycco3) a position flag of 1 or a
// line flag set: the boxes this host makes stand on two points
inline constexpr std::int32_t kBoxNotMade = 9093;
}  // namespace code

}  // namespace minihost
