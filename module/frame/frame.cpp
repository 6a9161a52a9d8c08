// The routine frame: prologue, normal exit, error exit with code selection and clean-up.
#include "frame/frame.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "host/binding.hpp"
#include "host/stubs.hpp"

namespace gdt::frame {

namespace {

bool isAllocationCode(Code c) { return c == 36 || c == 198 || c == 200; }

bool listed(std::string_view routines, std::string_view name) {
  while (!routines.empty()) {
    const std::size_t sp = routines.find(' ');
    if (routines.substr(0, sp) == name) return true;
    if (sp == std::string_view::npos) break;
    routines.remove_prefix(sp + 1);
  }
  return false;
}

void writeName(const EntryParticulars& e) {
  ErrorContext* ec = errorContext();
  if (!ec) return;
  switch (e.nameWrite) {
    case NameWrite::Nothing: return;
    case NameWrite::Text: padCopy({ec->name, 8}, e.written); return;
    case NameWrite::OwnUpper:
      for (std::size_t i = 0; i < 8; ++i)
        ec->name[i] = upperCase(i < e.entry.size() ? e.entry[i] : ' ');
      return;
  }
}

// The text the style-1 code selection gives the code it chose.
std::string_view mappedText(Code code) {
  for (const CodeText& row : codeTable())
    if (row.code == code && (row.routines == "(mapped)" || row.routines == "*")) return row.text;
  return kNoMessage;
}

}  // namespace

std::string_view ownText(Code code, std::string_view routine) {
  const CodeText* any = nullptr;
  for (const CodeText& row : codeTable()) {
    if (row.code != code) continue;
    if (listed(row.routines, routine)) return row.text;
    if (row.routines == "*") any = &row;
  }
  return any ? any->text : kNoMessage;
}

Frame::Frame(Spec s, std::int32_t& err)
    : spec_(s), err_(err), framed_(s.routine->kind == Kind::Framed) {
  for (std::string_view r : kBlankMessageRoutines)
    if (r == s.routine->routine) message_.assign("");
  if (framed_) {
    if (traceSwitch()) giuddb();
    giuope();
    writeName(*s.entry);
  }
}

int Frame::selectPool() { return gmuppl(TextIn{kPoolTolerance}, status); }

void Frame::param(std::int32_t value) {
  if (nInt_ < 3) ints_[static_cast<std::size_t>(nInt_++)] = value;
}
void Frame::param(double value) {
  if (nReal_ < 4) reals_[static_cast<std::size_t>(nReal_++)] = value;
}
void Frame::param(TextIn value) {
  if (nText_ >= 1) return;
  nText_ = 1;
  textLen_ = std::clamp(value.len, 0, 16);
  padCopy(text_, value.view().substr(0, static_cast<std::size_t>(textLen_)));
}

void Frame::writeCounts(std::int32_t ints, std::int32_t reals, std::int32_t texts) {
  ErrorContext* ec = errorContext();
  if (!ec) return;
  ec->intCount = ints;
  ec->realCount = reals;
  ec->textCount = texts;
}

Frame::~Frame() {
  // Every routine leaves through done(), fail() or raise(), which close the host frame.
  assert(exited_);
}

void Frame::hold(Held kind, std::int32_t& h, bool result, Model model) {
  for (std::size_t i = 0; i < nHeld_; ++i)
    if (held_[i].handle == &h) return;
  // A routine holds a handful of resources at once; more is a fault in the routine itself,
  // and dropping one would leak it.
  if (nHeld_ == kMaxHeld) std::abort();
  held_[nHeld_++] = {kind, result, model, &h};
}

int Frame::releaseSlot(const Slot& s, std::int32_t& st) {
  std::int32_t& h = *s.handle;
  if (h == 0) return kGoOn;
  int r = kGoOn;
  switch (s.kind) {
    case Held::Stack: r = gusend(h, st); break;
    case Held::Array: r = giares(h, st); break;
    case Held::Temporary: r = gidelt(s.model, h, st); break;
  }
  if (r == kGoOn) h = 0;
  return r;
}

int Frame::release(std::int32_t& h) {
  for (std::size_t i = 0; i < nHeld_; ++i)
    if (held_[i].handle == &h) {
      if (releaseSlot(held_[i], status) != kGoOn) return kFailed;
      for (std::size_t j = i + 1; j < nHeld_; ++j) held_[j - 1] = held_[j];
      --nHeld_;
      return kGoOn;
    }
  // Not held by the frame: a work stack the routine was given.
  return releaseSlot({Held::Stack, false, 0, &h}, status);
}

int Frame::done() {
  // What the routine still holds, but for its results, goes now.
  for (std::size_t i = 0; i < nHeld_; ++i)
    if (!held_[i].result && releaseSlot(held_[i], status) != kGoOn) return fail();
  exited_ = true;
  err_ = 0;
  if (framed_) {
    writeCounts(0, 0, 0);
    if (traceSwitch()) giurdb();
    giuclo(0);
  }
  return kGoOn;
}

int Frame::fail() {
  const RoutineParticulars& r = routine();
  const Code s = status;
  if (s == 0) {
    // A failure that left no code: the routine's default code.
    err_ = 0;
    return errorExit(false);
  }
  if (r.style == Style::Style1 && !r.pass.contains(s)) {
    err_ = isAllocationCode(s) ? kCodeAllocation : kCodeDefault18100;
    message_.assign(mappedText(err_));
    nInt_ = nReal_ = nText_ = 0;
    return errorExit(true);
  }
  // Passed unchanged: the ErrorContext keeps what the failed callee left.
  err_ = s;
  return errorExit(false);
}

int Frame::raise(Code code) {
  err_ = code;
  // The code's text where it has one; otherwise the message stays as it started.
  if (const std::string_view text = ownText(code, routine().routine); text != kNoMessage)
    message_.assign(text);
  if (ErrorContext* ec = errorContext()) {
    for (std::int32_t i = 0; i < nInt_; ++i) ec->ints[i] = ints_[static_cast<std::size_t>(i)];
    for (std::int32_t i = 0; i < nReal_; ++i) ec->reals[i] = reals_[static_cast<std::size_t>(i)];
    if (nText_) {
      ec->textLen = textLen_;
      std::memcpy(ec->text, text_.chars, 16);
    }
  }
  return errorExit(true);
}

int Frame::errorExit(bool report) {
  exited_ = true;
  const RoutineParticulars& r = routine();
  if (report) {
    writeCounts(nInt_, nReal_, nText_);
    if (r.callsAsilerr) asilerr(status);
  }
  // Clean-up, in the order the resources were taken; a failure here hides the code.
  status = 0;
  for (std::size_t i = 0; i < nHeld_; ++i) {
    std::int32_t st = 0;
    if (releaseSlot(held_[i], st) != kGoOn || st > 0) status = st > 0 ? st : 1;
  }
  if (status > 0) err_ = 0;
  if (err_ == 0) {
    err_ = r.defaultCode != 0 ? r.defaultCode : kCodeDefault18100;
    writeCounts(0, 0, 0);
  }
  asftier(err_, step_, message_);
  if (!framed_) return kFailed;
  const std::int32_t fin = giufin(err_);
  giuclo(1);
  return fin != 0 ? kFailed : kGoOn;
}

}  // namespace gdt::frame
