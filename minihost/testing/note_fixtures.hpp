// Fixture builders for what the sibling gives of free texts and coordinate notes: name records,
// free-text lines (record 150) and line stacks, curve supports, coordinates, datum reference
// texts and the PointedSet answer of a record type.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "minihost/model/model.hpp"
#include "minihost/testing/fixtures.hpp"

namespace minihost::testing {

// The name record of tolerance `satellite` (data record 2) as GT3WNOA writes it: the numbers
// (first, second), then the name (8 characters) and two texts of 16, blank-padded, in five
// 8-character texts. False, writing nothing, for an element that is no live ToleranceSatellite
// or a text longer than its field.
bool writeNameRecord(model::Model& m, Id satellite, std::int32_t first, std::string_view name,
                     std::string_view text, std::string_view font, std::int32_t second);

// Record 150 on `element` in its stored form: the lines' lengths as its integers and their
// characters back to back as its 8-character texts, the last one blank-filled. False, writing
// nothing, for an element that is not live or a line longer than 132 characters.
bool writeFreeTextLines(model::Model& m, Id element, const std::vector<std::string_view>& lines);
// Record 150 written as it stands: `lengths` as its integers, `text` blank-filled to whole
// 8-character texts (the lengths need not fit the text). False for an element that is not live.
bool writeFreeTextRecord(model::Model& m, Id element, std::vector<std::int32_t> lengths,
                         std::string_view text);
// The lines record 150 on `element` holds, each of its length's characters, a line stopping at
// the end of the text; empty without the record.
std::vector<std::string> freeTextLines(const model::Model& m, Id element);

// Two line stacks of `host` as the coordinate notes hand them on: the lengths (4-byte items) and
// the lines (132-character items, blank past each line). Lines are cut at 132 characters. The
// stacks are the caller's.
struct LineStacks {
  std::int32_t count = 0;
  std::int32_t lengths = 0, lines = 0;
};
LineStacks newLineStacks(Host& host, const std::vector<std::string_view>& lines);
// The first `count` lines of two such stacks, each of its length's characters (at most 132); the
// stacks stay. Empty for a count of 0 or a handle that names no stack of the right item size.
std::vector<std::string> lineStackItems(Host& host, std::int32_t count, std::int32_t lengths,
                                        std::int32_t lines);

// t3gqcrv's flag for `element`, given instead of the one its host type gives; -1 goes back to
// that one. False for an element that is not live.
bool setCurveSupport(model::Model& m, Id element, std::int32_t flag);

// The coordinates t3gqcv1 gives `element` (with flag 1), or none again. False for an element
// that is not live.
bool setCoordinates(model::Model& m, Id element, std::array<double, 3> xyz);
bool clearCoordinates(model::Model& m, Id element);

// The datum reference text gt3xir gives a datum-family satellite (such as "A|B-C" on a datum
// built from other datums) in place of its label, or none again. False for an element that is no
// live datum-family satellite or a text longer than 80 characters.
bool setReferenceText(model::Model& m, Id satellite, std::string_view text);
bool clearReferenceText(model::Model& m, Id satellite);

// t3gqceg's answer for record type `type` (0 to 6), given instead of the host-wide one, or none
// again. False for another type.
bool setPointedSetAnswer(Host& host, std::int32_t type, std::int32_t answer);
bool clearPointedSetAnswer(Host& host, std::int32_t type);

}  // namespace minihost::testing
