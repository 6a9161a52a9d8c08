// Fixture builders for the projected zones of a tolerance, proximity answers, threaded features
// and the local axis element.
#include <utility>

#include "minihost/testing/drafting_fixtures.hpp"
#include "minihost/testing/feature_fixtures.hpp"

namespace minihost::testing {

namespace {

// The zone element of a zone: a plane whose gt3xbm answer is the zone's geometry, exactly as
// given, with the factor word.
model::Id addZoneElement(model::Model& m, const ZoneSpec& z) {
  const model::Id plane = addPlaneElement(m, planeFrame(z.point, z.direction));
  gdt::FeatureRecord record;
  gdt::setTriple(record, 1, z.direction);
  gdt::setTriple(record, 5, z.point);
  record.value(gdt::FeatureRecord::kCount) = gdt::subkind::kPlane;
  setFeatureAnswer(m, plane, gdt::geometric::kPlane, record);
  setFeatureWords(m, plane, 0, z.factor);
  return plane;
}

}  // namespace

ZoneElements addProjectedZones(model::Model& m, model::Id tolerance,
                               std::span<const ZoneSpec> zones, std::vector<model::Id> graphics) {
  ZoneElements made;
  if (!m.find(tolerance)) return made;
  model::ProjectedZones& given = m.zoneData().projected[tolerance];
  given = {};
  for (const ZoneSpec& z : zones) {
    const model::Id plane = addZoneElement(m, z);
    const model::Id line = m.create(model::type::kLine, 0);
    m.setGeometry(line, {z.line.values.begin(), z.line.values.end()});
    given.zones.push_back({plane, line});
    made.planes.push_back(plane);
    made.lines.push_back(line);
  }
  given.graphics = std::move(graphics);
  return made;
}

bool setProximity(model::Model& m, model::Id element, model::Id answer) {
  if (!m.find(element)) return false;
  m.zoneData().proximity[element] = answer;
  return true;
}

bool setThreaded(model::Model& m, model::Id element, bool threaded) {
  if (!m.find(element)) return false;
  if (threaded) m.zoneData().threaded.insert(element);
  else m.zoneData().threaded.erase(element);
  return true;
}

model::Id addLocalAxisElement(model::Model& m, const std::array<double, 9>& matrix) {
  const model::Id e = m.create(model::type::kPlane, 0);
  m.setGeometry(e, {matrix.begin(), matrix.end()});
  m.zoneData().localAxisElement = e;
  return e;
}

}  // namespace minihost::testing
