// The plane sections of faces, skins and faces of solids, shared by the pick projection and the
// cut of a toleranced element's faces: the ownership of what a routine makes (work stacks made on
// first use, lists of the temporaries it made), the faces gathered from a face, a skin or a face
// of a solid, each cut by a plane, and the faces made from a path disposed of once cut.
#pragma once

#include <cstdint>

#include "frame/frame.hpp"
#include "gdt/calling.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt::sections {

inline constexpr std::int32_t kNoWord = 0;  // a service's word the routines give as 0

// A work stack of a routine's, made on first use and held by the frame from then on.
template <StackItem T>
struct Stack {
  Handle handle = 0;
  std::int32_t count = 0;
  Items<T> items{handle};

  Stack() = default;
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;
};

// How a stack of elements is held: as a list whose elements were made here (each deleted with
// it), or as a plain stack of elements found.
enum class Holding : std::uint8_t { Owned, Found };

// What a routine makes, held by its frame from the moment it exists: nothing made is ever left
// unheld, whichever exit follows.
class Owner {
 public:
  Owner(frame::Frame& f, const Model& model) : f_(f), model_(model) {}

  // Makes the stack on first use, held from the moment it exists (also when the host fails after
  // making it): an owned one as a held list of temporaries, a found one as a plain stack.
  template <StackItem T>
  [[nodiscard]] int open(Stack<T>& s, Holding how, std::int32_t& status);
  // Appends an item to a stack of found items (or of records).
  template <StackItem T>
  [[nodiscard]] int push(Stack<T>& s, const T& item);
  // Puts `e`, made here, on a list that owns it. An element that cannot be put there is deleted
  // at once. A code the status word holds already stays.
  [[nodiscard]] int keep(Items<Element>& items, std::int32_t& count, Element e);
  [[nodiscard]] int keep(Stack<Element>& s, Element e);
  // Takes item `index` out of an owned list, which no longer frees it.
  [[nodiscard]] int take(Stack<Element>& s, std::int32_t index, Element& e);
  // Deletes (gidelt) or erases (gieras) element `e`, item `index` of an owned list: the item
  // first, so that it is tried once.
  [[nodiscard]] int drop(Stack<Element>& s, std::int32_t index, Element e);
  [[nodiscard]] int erase(Stack<Element>& s, std::int32_t index, Element e);
  // Deletes an element made here that nothing holds yet (0: nothing).
  [[nodiscard]] int discard(Element e);
  // Deletes an element made here that nothing can hold, on the way to a failure whose code stays
  // (0: nothing).
  void deleteUnheld(Element e);
  // Results `from` to `n` of the last section or crossing, which a failure leaves untaken.
  void dropResults(std::int32_t from, std::int32_t n);
  // Each of the n results of the last section or crossing (gucele), or the items of the owned
  // `list`, to `use`; a failure leaves no result untaken: those still with the host are deleted.
  template <class Use>
  [[nodiscard]] int eachResult(std::int32_t n, Stack<Element>* list, Use use);
  // Frees an owned list now, with the elements still on it.
  [[nodiscard]] int release(Stack<Element>& s);
  // Holds what a creating call made, also when the call failed after making it.
  [[nodiscard]] int held(bool failed, const Element& e);
  // Holds `item` as a list of one temporary, read at the exit: what a call makes in it from now
  // on is held. `item` must live until the exit.
  void holdItem(Element& item);
  // Erases (gieras) the element of a list of one, the item first, so that it is tried once.
  [[nodiscard]] int eraseItem(Element& item);
  [[nodiscard]] int typeOf(Element e, std::int32_t& type);
  // The host's geometric switch on (autfon) for the routine's geometric work, off on every exit.
  void switchOn();

 protected:
  frame::Frame& f_;
  const Model model_;
};

// How a face of a solid is reached: by its path (lecpts kind 35), whose element girpth gives, at
// level 2; or by its solid (gircpr kind 1, item 1), whose subtype is the level (1: the face
// itself, 2: the solid's related elements).
struct Route {
  Element decoded = 0;  // lecpts's element
  bool path = false;
  Element element = 0;  // the path element or the solid, 0 for none
  std::int32_t level = 0;
};
inline constexpr std::int32_t kLevelSolid = 1;
inline constexpr std::int32_t kLevelRelated = 2;

// What a routine does with the pieces of a plane section.
class Pieces {
 public:
  // One piece (0: none), the routine's from now on.
  [[nodiscard]] virtual int piece(Element e) = 0;
  // A face was cut in n pieces: false when the faces after it are not to be cut.
  [[nodiscard]] virtual bool cutOn(std::int32_t n) = 0;

 protected:
  ~Pieces() = default;
};

// The faces to cut, gathered from a face, a skin or the elements made from a solid's related
// elements, and their sections by a plane. Faces made here are disposed of once cut; a face or
// skin found is cut and left as it is.
class FaceSections : public Owner {
 public:
  using Owner::Owner;

  // The route of face of a solid `face`.
  [[nodiscard]] int route(Element face, Route& r);
  // The element the path of `face` designates (itmxpth item 1; 0 for none), `decoded` its
  // element as lecpts gives it.
  [[nodiscard]] int designatedBy(Element decoded, Element face, Element& e);
  // A face found goes on the face list.
  [[nodiscard]] int addFace(Element face);
  // A skin found: its faces go on the face list; the skin stays.
  [[nodiscard]] int addSkin(Element skin);
  // Level 2 by the solid: an element made (gcwvsf) from the solid and each related element, a
  // skin of face copies or a solid whose limits are face copies. The copies go on the face list
  // as each element is made (the walk of its limits), so that no exit leaves them behind; the
  // elements made are then erased. `none` when the solid has no related element.
  [[nodiscard]] int addRelated(Element solid, bool& none);
  // A working element made on face of a solid `face` (gcwksc mode 0), held: a plane element
  // (`planar`) for a planar face, else a surface element. It is held as a temporary, or as the
  // list of one that `made` is (holdItem), which the routine erases (eraseItem) or deletes
  // (Frame::releaseList).
  enum class Hold : std::uint8_t { AsTemporary, AsItem };
  [[nodiscard]] int workingOf(Element face, Element& made, bool& planar,
                              Hold how = Hold::AsTemporary);
  // The faces in order, each cut (gscxpf, or when it gives nothing its edges lying in the plane,
  // gsmxkk) while `to` cuts on, and each made here disposed of.
  [[nodiscard]] int cutFaces(const Element& plane, Pieces& to);
  // The section curves of a surface or working surface element (gscxps) and their count.
  [[nodiscard]] int cutSurface(const Element& plane, Element surface, Pieces& to, std::int32_t& n);

 private:
  [[nodiscard]] int firstOf(Handle& stack, bool failed, Element& e);
  [[nodiscard]] int splitSkins();
  [[nodiscard]] int takeMade(Element made);
  [[nodiscard]] int limitsToFaces(Element made);
  [[nodiscard]] int cutFace(const Element& plane, Element face, Pieces& to, std::int32_t& n);
  [[nodiscard]] int disposeOf(std::int32_t index, Element face);

  Stack<Element> faces_;
  Stack<Element> skins_;
  bool madeFaces_ = false;  // the face and skin lists hold elements made from a path
};

template <StackItem T>
int Owner::open(Stack<T>& s, Holding how, std::int32_t& status) {
  if (s.handle != 0) return kGoOn;
  const bool failed = s.items.create(status) != kGoOn;
  if (how == Holding::Owned) {
    f_.holdList(model_, s.handle, frame::Frame::ListOf::Temporaries);
  } else {
    f_.holdStack(s.handle);
  }
  return failed ? kFailed : kGoOn;
}

template <StackItem T>
int Owner::push(Stack<T>& s, const T& item) {
  if (open(s, Holding::Found, f_.status)) return kFailed;
  return s.items.push(item, s.count, f_.status);
}

template <class Use>
int Owner::eachResult(std::int32_t n, Stack<Element>* list, Use use) {
  for (std::int32_t i = 1; i <= n; ++i) {
    Element e = 0;
    if (list != nullptr) {
      if (take(*list, i, e)) return kFailed;
    } else if (gucele(i, e, f_.status)) {
      // The refused one is asked for again with the rest.
      dropResults(i, n);
      return kFailed;
    }
    if (use(e) == kGoOn) continue;
    if (list == nullptr) dropResults(i + 1, n);
    return kFailed;
  }
  return kGoOn;
}

}  // namespace gdt::sections
