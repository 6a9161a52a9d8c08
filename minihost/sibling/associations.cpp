// The sibling's services about surface associations: the elements one is built from (gt3rps2),
// its extent (gt3xe1), an answer about a face (t3gxged), the elements two given elements make
// an association of (t3gwedg), its links of a class (gt3xae3) and the module-wide option word
// (gt3xdbr). What the model cannot show comes from the answers a fixture sets on an element.
#include <algorithm>
#include <vector>

#include "minihost/services/services.hpp"
#include "minihost/sibling/classification.hpp"
#include "minihost/sibling/sibling.hpp"

namespace minihost::svc {

using sibling::elementOf;
using sibling::fail;
using sibling::modelOf;

namespace {

constexpr int kExtentArrays = 4;
constexpr std::size_t kValues = 3;  // doubles in each array of gt3xe1
constexpr std::size_t kDetail = 6;  // detail words of gt3xe1

}  // namespace

// The elements an association is built from: the targets of its class-0 links in order (0 for
// an erased one), as a new 4-byte stack owned by the caller (0 when none) with their count; its
// PointedSet as gt3rps gives it.
int gt3rps2(const std::int32_t& model, const std::int32_t& element, std::int32_t& count,
            std::int32_t& stack, std::int32_t& err) {
  std::int32_t word = 0;
  return gt3rps(model, element, word, count, stack, err);
}

// The extent of an association: the class word, four arrays of 3 values and six detail words a
// fixture gave it (SiblingAnswers::extent); without one, the FeatureClass the classification
// derives for it, the values and detail words 0.
int gt3xe1(const std::int32_t& model, const std::int32_t& element, std::int32_t& classWord,
           double* values1, double* values2, double* values3, double* values4, std::int32_t* detail,
           std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id id = element;
  double* const arrays[kExtentArrays] = {values1, values2, values3, values4};
  if (!detail || std::find(std::begin(arrays), std::end(arrays), nullptr) != std::end(arrays))
    return fail(err, code::kBadArgument);
  classWord = 0;
  for (double* a : arrays) std::fill_n(a, kValues, 0.0);
  std::fill_n(detail, kDetail, 0);
  model::Model* m = modelOf(mh, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  const model::Extent& x = e->sibling().answers.extent;
  if (!x.given) {
    classWord = sibling::classify(*m, *Host::current().kernel(mh), id).featureClass;
    return 0;
  }
  classWord = x.classWord;
  for (int i = 0; i < kExtentArrays; ++i)
    std::copy(x.values[i].begin(), x.values[i].end(), arrays[i]);
  std::copy(x.detail.begin(), x.detail.end(), detail);
  return 0;
}

// The answer about a face against a value (SiblingAnswers::faceAnswer of the face, 0 unless a
// fixture set one); the work word is set to 0.
int t3gxged(const std::int32_t& model, const std::int32_t& face, std::int32_t& work,
            const std::int32_t& /*value*/, std::int32_t& answer, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id id = face;
  work = 0;
  answer = 0;
  model::Model* m = modelOf(mh, err);
  const model::Element* e = elementOf(m, id, err);
  if (!e) return 1;
  answer = e->sibling().answers.faceAnswer;
  return 0;
}

// The SING association two elements make: the existing association a fixture gave the pair
// (SiblingAnswers::pairs on element 1, keyed by element 2) while it is live, the stack 0 then;
// otherwise a new 4-byte stack owned by the caller of the elements the fixture gave (the live
// ones), or of the two elements themselves when it gave none (each once). The word is set to 0.
int t3gwedg(const std::int32_t& model, const std::int32_t& element1, const std::int32_t& element2,
            std::int32_t& stack, std::int32_t& association, std::int32_t& word, std::int32_t& err) {
  const std::int32_t mh = model;  // read before the outputs, which may share them
  const model::Id a = element1, b = element2;
  stack = 0;
  association = 0;
  word = 0;
  model::Model* m = modelOf(mh, err);
  const model::Element* first = elementOf(m, a, err);
  if (!first || !elementOf(*m, b, err)) return 1;
  const auto& pairs = first->sibling().answers.pairs;
  const auto given = pairs.find(b);
  if (given != pairs.end() && m->find(given->second.association)) {
    association = given->second.association;
    return 0;
  }
  sibling::NewStack elements;
  if (given != pairs.end() && !given->second.elements.empty()) {
    for (model::Id e : given->second.elements)
      if (m->find(e)) elements.push(e);
  } else {
    elements.push(a);
    if (b != a) elements.push(b);
  }
  stack = elements.keep();
  return 0;
}

// The class-`linkClass` links held by an element, as gt3xae1 gives them for any class: count, a
// stack of targets and a stack of links, both new and owned by the caller (0 when none).
int gt3xae3(const std::int32_t& model, const std::int32_t& holder, const std::int32_t& linkClass,
            std::int32_t& count, std::int32_t& targets, std::int32_t& links, std::int32_t& err) {
  return gt3xae1(model, holder, linkClass, count, targets, links, err);
}

// The module-wide option word (Host::optionWord, 0 unless a fixture set it).
void gt3xdbr(std::int32_t& option) { option = Host::current().optionWord; }

}  // namespace minihost::svc
