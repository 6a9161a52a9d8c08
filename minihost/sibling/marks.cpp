// The sibling's mark services. Mark N and data record N of an element are one flag in the
// model; the main mark is a value of its own.
#include "minihost/services/services.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

// The live element, with its model, or null with err set.
model::Element* markedElement(std::int32_t modelHandle, std::int32_t id, std::int32_t& err,
                              model::Model*& m) {
  m = modelOf(modelHandle, err);
  return elementOf(m, id, err);
}

}  // namespace

// Sets mark N: defines record N when it is not defined, keeps an existing record N as it is.
// A passive element is refused with code 5.
int t3gwmk(const std::int32_t& model, const std::int32_t& element, const std::int32_t& number,
           std::int32_t& err) {
  model::Model* m = nullptr;
  model::Element* e = markedElement(model, element, err, m);
  if (!e) return 1;
  if (e->passive) return fail(err, code::kPassiveElement);
  m->setMark(element, number);
  return 0;
}

// flag 1 when mark N is set, that is when record N is defined; else 0.
int t3grmk(const std::int32_t& model, const std::int32_t& element, const std::int32_t& number,
           std::int32_t& flag, std::int32_t& err) {
  model::Model* m = nullptr;
  const bool found = markedElement(model, element, err, m) != nullptr;
  const bool set = found && m->hasMark(element, number);  // read before the output
  flag = set ? 1 : 0;
  if (!found) return 1;
  return 0;
}

// Erases mark N, which removes record N with its values; `was` 1 when it was set. Erasing a
// mark that is not set is no failure.
int t3gemk(const std::int32_t& model, const std::int32_t& element, const std::int32_t& number,
           std::int32_t& was, std::int32_t& err) {
  model::Model* m = nullptr;
  const bool found = markedElement(model, element, err, m) != nullptr;
  const bool removed = found && m->removeRecord(element, number);  // read before the output
  was = removed ? 1 : 0;
  if (!found) return 1;
  return 0;
}

// A valued mark: flag as t3grmk gives it, value = integer 1 of record N (0 when it has none).
int t3grm1(const std::int32_t& model, const std::int32_t& element, const std::int32_t& number,
           std::int32_t& flag, std::int32_t& value, std::int32_t& err) {
  model::Model* m = nullptr;
  const bool found = markedElement(model, element, err, m) != nullptr;
  const model::DataRecord* r = found ? m->record(element, number) : nullptr;  // before the outputs
  flag = r ? 1 : 0;
  value = r && !r->ints.empty() ? r->ints.front() : 0;
  return found ? 0 : 1;
}

// The main mark of an element or satellite (0 active, 1 inactive, ...).
int gt3rmk(const std::int32_t& model, const std::int32_t& element, std::int32_t& value,
           std::int32_t& err) {
  model::Model* m = nullptr;
  const model::Element* e = markedElement(model, element, err, m);
  value = e ? e->mainMark : 0;
  if (!e) return 1;
  return 0;
}

// The same value as gt3rmk; the callers name it for a satellite met in a walk.
int gt3rm1(const std::int32_t& model, const std::int32_t& element, std::int32_t& value,
           std::int32_t& err) {
  return gt3rmk(model, element, value, err);
}

// Puts the main mark back to 0. The word is left as given: no caller reads it.
int gt3emk(const std::int32_t& model, const std::int32_t& element, std::int32_t& /*word*/,
           std::int32_t& err) {
  model::Model* m = nullptr;
  model::Element* e = markedElement(model, element, err, m);
  if (!e) return 1;
  e->mainMark = 0;
  return 0;
}

}  // namespace minihost::svc
