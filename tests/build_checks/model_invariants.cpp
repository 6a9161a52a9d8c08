// State the model keeps an invariant on is written through the model only: from outside, an
// element's temporary flag and list links, a link's class and target, and an application
// element's owner are read-only.
// refused with: private|read-only|const
// wrong forms: GDT_LINK_CLASS GDT_LINK_TARGET GDT_SET_LIST GDT_APPLICATION_OWNER
#include "minihost/model/model.hpp"

int main() {
  minihost::model::Model m{1};
  const minihost::model::Id a = m.create(36, 0), b = m.create(36, 0);
  const minihost::model::LinkId l = m.link(a, 0, b);
  const minihost::model::Id app = m.createApplication(a, "TOLERANC.SAT", 1201, 2);
#ifdef GDT_RIGHT
  m.setTemporary(a, true);
  m.setLinkClass(l, 5);
  m.retarget(l, a);
  m.find(app)->application()->number = 1211;
  return m.find(a)->temporary() && m.findLink(l)->target == a ? 0 : 1;
#elif defined(GDT_LINK_CLASS)
  m.findLink(l)->cls = 5;
#elif defined(GDT_LINK_TARGET)
  m.findLink(l)->target = a;
#elif defined(GDT_SET_LIST)
  m.find(a)->nextInSet_ = b;
#elif defined(GDT_APPLICATION_OWNER)
  m.find(app)->application()->owner_ = b;
#else
  m.find(a)->temporary_ = true;
#endif
  return app;
}
