// Display settings of elements: the seven line-style words, thickness and text attribute (girvis
// reads those two), and named graphic properties of two values.
#include <array>
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::elementIn;
using access::fail;
using access::modelOf;

namespace {

constexpr std::int32_t kGraphicName = 16;  // characters of a graphic property's name

}  // namespace

// The seven line-style words of an element.
int girdrs(const std::int32_t& model, const std::int32_t& element, std::int32_t& w1,
           std::int32_t& w2, std::int32_t& w3, std::int32_t& w4, std::int32_t& w5, std::int32_t& w6,
           std::int32_t& w7, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  w1 = w2 = w3 = w4 = w5 = w6 = w7 = 0;
  if (!e) return 1;
  const std::array<std::int32_t, 7> w = m->lineStyle(id);
  w1 = w[0];
  w2 = w[1];
  w3 = w[2];
  w4 = w[3];
  w5 = w[4];
  w6 = w[5];
  w7 = w[6];
  return 0;
}

int gicdrs(const std::int32_t& model, const std::int32_t& element, const std::int32_t& w1,
           const std::int32_t& w2, const std::int32_t& w3, const std::int32_t& w4,
           const std::int32_t& w5, const std::int32_t& w6, const std::int32_t& w7,
           std::int32_t& err) {
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  m->setLineStyle(element, {w1, w2, w3, w4, w5, w6, w7});
  return 0;
}

int gicthk(const std::int32_t& model, const std::int32_t& element, const std::int32_t& thickness,
           std::int32_t& err) {
  return access::setElementWord(model, element, thickness, true, err, &model::Model::setThickness);
}

int gictxt(const std::int32_t& model, const std::int32_t& element, const std::int32_t& text,
           std::int32_t& err) {
  return access::setElementWord(model, element, text, true, err, &model::Model::setTextAttribute);
}

// The two values of a named graphic property (16 characters, blank-padded), 0 and 0 unless set.
int girgra(const std::int32_t& model, const std::int32_t& element, gdt::TextIn name,
           std::int32_t& value1, std::int32_t& value2, std::int32_t& err) {
  const model::Id id = element;  // read before the outputs, which may share them
  std::string_view key;
  const bool named = access::nameIn(name, kGraphicName, key);
  model::Model* m = modelOf(model, err);
  const model::Element* e = elementIn(m, id, err);
  value1 = value2 = 0;
  if (!e) return 1;
  if (!named) return fail(err, code::kBadArgument);
  const std::array<std::int32_t, 2> v = m->graphic(id, key);
  value1 = v[0];
  value2 = v[1];
  return 0;
}

int gicgra(const std::int32_t& model, const std::int32_t& element, gdt::TextIn name,
           const std::int32_t& value1, const std::int32_t& value2, std::int32_t& err) {
  std::string_view key;
  const bool named = access::nameIn(name, kGraphicName, key);
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, element, err)) return 1;
  if (!named) return fail(err, code::kBadArgument);
  m->setGraphic(element, key, {value1, value2});
  return 0;
}

// Gives an element the pick state 0 or 1, which the model keeps; another state is a bad
// argument, and an element a fixture made refuse it fails with 2002.
int giitnp(const std::int32_t& model, const std::int32_t& element, const std::int32_t& state,
           std::int32_t& err) {
  const model::Id id = element;
  const std::int32_t p = state;
  model::Model* m = modelOf(model, err);
  if (!elementIn(m, id, err)) return 1;
  if (p != 0 && p != 1) return fail(err, code::kBadArgument);
  model::AssemblyState& a = m->assemblyData();
  if (a.pickRefused.count(id)) return fail(err, code::kPickRefused);
  a.pickStates[id] = p;
  return 0;
}

}  // namespace minihost::svc
