// The end symbol of a leader of a drafting annotation: rescaled, and on request chosen from the
// drafting standard (t3gmzsy).
#include <array>
#include <cstdint>

#include "drafting/parameters.hpp"
#include "frame/frame.hpp"
#include "frame/routines.hpp"
#include "host/stubs.hpp"

namespace gdt {

namespace {

using frame::Frame;
using frame::spec;

constexpr std::int32_t kChooseSymbol = 1;       // the mode that takes the symbol from "SNMSC2"
constexpr std::int32_t kSymbols = 13;           // the end symbols the host offers, 1 to 13
constexpr std::int32_t kUsable = 2;             // a usable symbol in gyzsym's table
constexpr std::int32_t kStandardFallback = 11;  // for a "SNMSC2" outside 1..13
// Tried in turn after the standard's symbol; 0 when none of them is usable.
constexpr std::array<std::int32_t, 2> kFallbacks{10, 11};
constexpr std::int32_t kNoSymbol = 0;
// gyzsym and gymayn take the leader data from its byte 16 on: its end point.
constexpr std::size_t kEndPoint = 2;

// The symbol the standard gives for leaders, or the first fallback the leader can use.
std::int32_t chosen(std::int32_t standard, const std::array<std::int32_t, kSymbols>& usable) {
  const auto fits = [&](std::int32_t s) {
    return usable[static_cast<std::size_t>(s - 1)] == kUsable;
  };
  if (fits(standard)) return standard;
  for (const std::int32_t s : kFallbacks)
    if (fits(s)) return s;
  return kNoSymbol;
}

}  // namespace

// Sets the end symbol of leader `leader` of an annotation: rescaled by `scale`, and in mode 1
// replaced by the symbol of "SNMSC2" (or 10, or 11, whichever the host can draw first; 0 when
// none). An annotation whose descriptor counts more than one is left as it is. Every host code
// goes to the caller unchanged.
int t3gmzsy(const std::int32_t& model, const std::int32_t& annotation, const std::int32_t& leader,
            const double& scale, const std::int32_t& mode, std::int32_t& err) {
  Frame f(spec("t3gmzsy"), err);
  std::int32_t descriptor = 0, word2 = 0, word3 = 0, word4 = 0;
  if (gyucnv(annotation, descriptor, word2, word3, word4, f.status)) return f.fail();
  std::int32_t count = 0;
  if (tcglda(descriptor, count, f.status)) return f.fail();
  if (count > 1) return f.done();

  std::int32_t symbol = 0, w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0;
  double size1 = 0.0, size2 = 0.0;
  std::array<double, 4> data{};
  if (gygayi(model, annotation, leader, symbol, size1, size2, w1, w2, data.data(), w3, w4, w5,
             f.status))
    return f.fail();
  const double* end = data.data() + kEndPoint;
  if (mode == kChooseSymbol) {
    std::array<std::int32_t, 1> standard{};
    if (drafting::read(model, drafting::param::kSnmsc2, standard, f.status)) return f.fail();
    const std::int32_t v =
        standard[0] > 0 && standard[0] <= kSymbols ? standard[0] : kStandardFallback;
    std::array<std::int32_t, kSymbols> usable{};
    if (gyzsym(model, annotation, end, usable.data(), f.status)) return f.fail();
    symbol = chosen(v, usable);
  }
  // The two sizes go back in the reverse order they were read.
  if (gymayn(model, annotation, end, symbol, size2, size1, scale, f.status)) return f.fail();
  return f.done();
}

}  // namespace gdt
