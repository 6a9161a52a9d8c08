// What a classification reads of an element is written through the model only, which counts
// each change: from outside, an element's type, subtype and geometry are read-only.
// refused with: private|read-only|const
// wrong forms: GDT_SUBTYPE GDT_SUBTYPE_COPIED GDT_GEOMETRY
#include "minihost/model/model.hpp"

int main() {
  minihost::model::Model m{1};
  const minihost::model::Id a = m.create(1, 1), b = m.create(4, 0);
#ifdef GDT_RIGHT
  m.setSubtype(a, 2);
  m.setGeometry(b, {0, 0, 0, 0, 0, 1});
  const minihost::model::Element& e = *m.find(a);
  return e.type == 1 && e.subtype == 2 && m.find(b)->geometry().size() == 6 ? 0 : 1;
#elif defined(GDT_SUBTYPE)
  m.find(a)->subtype = 2;
#elif defined(GDT_SUBTYPE_COPIED)
  m.find(a)->subtype = m.find(b)->subtype;
#elif defined(GDT_GEOMETRY)
  m.find(b)->geometry().push_back(1);
#else
  m.find(a)->type = 4;
#endif
  return b;
}
