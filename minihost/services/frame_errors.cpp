// Frame and error services: execution frames, trace, error reports.
#include <algorithm>
#include <string>

#include "minihost/host.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

namespace {
// The model's last element, noted at each frame's open and close: what a framed routine made lies
// between the two.
void noteLastElement(Host& h) {
  const model::Model* m = h.model(Host::kModel);
  h.log().note(m != nullptr ? m->lastId() : 0);
}
}  // namespace

void giuope() {
  Host& h = Host::current();
  ++h.openFrames;
  noteLastElement(h);
}

// The state is noted last.
void giuclo(const std::int32_t& state) {
  Host& h = Host::current();
  --h.openFrames;
  noteLastElement(h);
  h.log().note(state);
}

void giuddb() {}
void giurdb() {}

std::int32_t giufin(const std::int32_t& code) { return Host::current().giufinAnswer(code); }

void asilerr(const std::int32_t& status) {
  Host& h = Host::current();
  h.log().report({"asilerr", status}, h.errorContext());
}

void asftier(const std::int32_t& code, const std::int32_t& step, gdt::TextIn message) {
  Host& h = Host::current();
  h.log().report({"asftier", code, step, std::string(message.view())}, h.errorContext());
}

}  // namespace minihost::svc

namespace minihost::svc {

// Forgets the pending error; the caller clears its own error word.
void guedis(const std::int32_t& code, const std::int32_t& flag) {
  Host& h = Host::current();
  h.log().note(code);
  h.log().note(flag);
  h.pendingError = 0;
}

void guerjo() { Host::current().pendingError = 0; }

void gueact(const std::int32_t& mode, std::int32_t& previous) {
  Host& h = Host::current();
  const std::int32_t old = h.errorActivation;
  h.errorActivation = mode;
  previous = old;
}

int guersm(const std::int32_t& code, std::int32_t& severity, gdt::Text text, std::int32_t& err) {
  (void)err;
  const Host& h = Host::current();
  severity = h.severity(code);
  gdt::padCopy(text, "ERROR " + std::to_string(code));
  return 0;
}

void guepar(const std::int32_t& code, const std::int32_t& nInt, const std::int32_t* ints,
            const std::int32_t& nReal, const double* reals, const std::int32_t& nText,
            gdt::TextIn texts, const std::int32_t* textLengths) {
  testing::ErrorReport r{"guepar", code};
  // Parameter arrays are read only as far as their counts go.
  for (std::int32_t i = 0; i < std::min(nInt, 3) && ints; ++i) r.ints.push_back(ints[i]);
  for (std::int32_t i = 0; i < std::min(nReal, 4) && reals; ++i) r.reals.push_back(reals[i]);
  if (nText > 0 && textLengths && texts.chars) {
    const std::int32_t n = std::clamp(textLengths[0], 0, texts.len);
    r.message.assign(texts.chars, static_cast<std::size_t>(n));
  }
  Host& h = Host::current();
  h.pendingError = code;
  h.log().report(std::move(r), h.errorContext());
}

void gueror(const std::int32_t& code) {
  Host& h = Host::current();
  h.pendingError = code;
  h.log().report({"gueror", code}, h.errorContext());
}

}  // namespace minihost::svc
