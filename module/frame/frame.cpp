// The routine frame: prologue, normal exit, error exit with code selection and clean-up.
//
// Note on the default code: when a routine's error word ends at 0 (a failure without a code, or
// a clean-up that failed after its code was chosen), the default code goes out with the message
// the routine started with ("AUCUN", blank in gt3elw and gt3elw1) and all three counts 0, never
// with the text of the code it replaced.
#include "frame/frame.hpp"

#include <algorithm>
#include <cstring>

#include "gdt/descriptor.hpp"
#include "host/binding.hpp"
#include "host/host_codes.hpp"
#include "host/stubs.hpp"
#include "host/work_stack.hpp"

namespace gdt::frame {

namespace {

bool listed(std::string_view routines, std::string_view name) {
  while (!routines.empty()) {
    const std::size_t sp = routines.find(' ');
    if (routines.substr(0, sp) == name) return true;
    if (sp == std::string_view::npos) break;
    routines.remove_prefix(sp + 1);
  }
  return false;
}

void writeName(const Spec& s) {
  ErrorContext* ec = errorContext();
  if (!ec) return;
  switch (s.entry->nameWrite) {
    case NameWrite::Nothing: return;
    case NameWrite::Text: padCopy({ec->name, 8}, s.entry->written); return;
    case NameWrite::OwnUpper: std::memcpy(ec->name, s.upperName.data(), 8); return;
  }
}

// The text the style-1 code selection gives the code it chose.
std::string_view mappedText(Code code) {
  for (const CodeText& row : codeTable())
    if (row.code == code && (row.routines == "(mapped)" || row.routines == "*")) return row.text;
  return kNoMessage;
}

constexpr std::string_view kInternalError = "TOLERANCING INTERNAL ERROR";

// Parameter areas of ascoerr handed to guepar: reals at +0, texts at +96, integers at +116,
// text lengths at +164.
constexpr std::size_t kAscoReals = 0, kAscoTexts = 96, kAscoInts = 116, kAscoLengths = 164;
constexpr std::int32_t kAscoTextLength = 80;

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

bool isAllocation(Code c) { return c == code::kAllocation || c == 198 || c == 200; }

Selection selection(const RoutineParticulars& r, Code code) {
  if (r.style != Style::Style1 || r.pass.contains(code)) return Selection::Passed;
  return isAllocation(code) ? Selection::Allocation : Selection::Default;
}

Frame::Frame(Spec s, std::int32_t& err)
    : spec_(s), err_(err), framed_(s.routine->kind == Kind::Framed), message_(s.startMessage) {
  if (framed_) {
    if (traceSwitch()) giuddb();
    giuope();
    writeName(s);
  }
}

Frame::~Frame() {
  // A routine that returned without taking an exit: its error word gets its default code.
  if (exited_) return;
  // The routine's own arrays are gone by now: an array list cannot be read.
  for (std::size_t i = 0; i < nHeld_; ++i)
    if (held_[i].kind == Held::ArrayList) held_[i].value = 0;
  (void)defaultExit();
}

void Frame::forgive() {
  const std::int32_t none = 0;
  guedis(status, none);
  status = 0;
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
  padCopy(Text{text_.data(), kParamText},
          value.view().substr(0, static_cast<std::size_t>(textLen_)));
}

void Frame::writeCounts(std::int32_t ints, std::int32_t reals, std::int32_t texts) {
  ErrorContext* ec = errorContext();
  if (!ec) return;
  ec->intCount = ints;
  ec->realCount = reals;
  ec->textCount = texts;
}

Frame::Slot* Frame::find(Held kind, std::int32_t value, Model model, bool anyModel) {
  for (std::size_t i = 0; i < nHeld_; ++i) {
    const Slot& s = held_[i];
    const bool kindHeld = s.kind == kind || (kind == Held::Stack && s.kind == Held::StackList);
    // A stack list's model is its items'.
    const bool modelHeld = anyModel || kind != Held::Temporary || s.model == model;
    if (kindHeld && s.value == value && modelHeld) return &held_[i];
  }
  return nullptr;
}

Frame::Slot* Frame::findList(Handle list) {
  Slot* s = find(Held::Stack, list, 0, true);
  return s && s->kind == Held::StackList ? s : nullptr;
}

Frame::Slot* Frame::findList(const std::int32_t* items) {
  for (std::size_t i = 0; i < nHeld_; ++i)
    if (held_[i].kind == Held::ArrayList && held_[i].items == items) return &held_[i];
  return nullptr;
}

int Frame::freeOne(Held kind, std::int32_t value, Model model, std::int32_t& st) {
  switch (kind) {
    case Held::Stack: return gusend(value, st);
    case Held::Array: return giares(value, st);
    case Held::Temporary: return gidelt(model, value, st);
    case Held::StackList:
    case Held::ArrayList: break;  // freeList's
  }
  return kFailed;
}

int Frame::freeSlot(const Slot& s, std::int32_t& st) {
  if (s.kind == Held::StackList || s.kind == Held::ArrayList) return freeList(s, st);
  return freeOne(s.kind, s.value, s.model, st);
}

int Frame::freeList(const Slot& s, std::int32_t& st) {
  const Held itemKind = s.of == ListOf::Stacks ? Held::Stack : Held::Temporary;
  bool failed = false;
  Code firstCode = 0;
  auto failedWith = [&](Code c) {
    if (!failed || firstCode <= 0) firstCode = c;
    failed = true;
  };
  auto freeItem = [&](Held kind, std::int32_t item) {
    if (item == 0) return;  // freed or handed on by the routine
    std::int32_t c = 0;
    if (freeOne(kind, item, s.model, c) != kGoOn || c > 0) failedWith(c);
  };
  if (s.kind == Held::StackList) {
    Handle list = s.value;
    Items<std::int32_t> items(list);
    std::int32_t n = 0, c = 0;
    if (items.receive(c, n)) failedWith(c);
    for (std::int32_t i = 1; i <= n; ++i) {
      std::int32_t item = 0;
      c = 0;
      if (items.read(i, item, c)) {
        failedWith(c);
        continue;
      }
      freeItem(itemKind, item);
    }
    freeItem(Held::Stack, s.value);
  } else {
    for (std::int32_t i = 0; i < *s.length; ++i) {
      const auto at = static_cast<std::size_t>(i);
      freeItem(itemKind, s.items[at]);
      s.items[at] = 0;
      if (s.counts) s.counts[at] = 0;
    }
  }
  if (!failed) return kGoOn;
  st = firstCode;
  return kFailed;
}

void Frame::takeBack(const Slot& s) {
  if (s.out) *s.out = 0;
  if (s.count) *s.count = 0;
}

void Frame::hold(Held kind, std::int32_t value, Model model) {
  if (value == 0 || find(kind, value, model, false)) return;
  holdSlot({kind, value, model, false, OnError::Freed, nullptr, ListOf::Stacks, nullptr, nullptr,
            nullptr, nullptr});
}

void Frame::holdSlot(const Slot& s) {
  if (nHeld_ == kMaxHeld) {
    // More than a routine ever holds: free it rather than lose it, and fail the routine.
    std::int32_t st = 0;
    (void)freeSlot(s, st);
    fault_ = true;
    return;
  }
  held_[nHeld_++] = s;
}

void Frame::holdList(const Model& model, Handle list, ListOf of) {
  if (list == 0) return;
  if (Slot* s = find(Held::Stack, list, 0, true)) {
    // Held once: a stack held as such becomes the list it keeps.
    if (s->kind == Held::Stack) {
      s->kind = Held::StackList;
      s->model = model;
      s->of = of;
    }
    return;
  }
  holdSlot({Held::StackList, list, model, false, OnError::Freed, nullptr, of, nullptr, nullptr,
            nullptr, nullptr});
}

void Frame::holdList(const Model& model, std::int32_t* items, const std::int32_t& length, ListOf of,
                     std::int32_t* counts) {
  if (items == nullptr || findList(items)) return;
  holdSlot({Held::ArrayList, kArrayListHeld, model, false, OnError::Freed, nullptr, of, items,
            &length, counts, nullptr});
}

void Frame::holdRestore(const Restore& r) {
  if (nRestores_ == kMaxRestores) {
    std::int32_t st = 0;
    (void)r.fn(r, st);
    fault_ = true;
    return;
  }
  restores_[nRestores_++] = r;
}

void Frame::give(Held kind, std::int32_t& out, OnError onError) {
  if (out == 0) return;
  Slot* s = find(kind, out, 0, true);
  if (!s) {
    // Nothing the frame can vouch for reaches the caller.
    out = 0;
    fault_ = true;
    return;
  }
  s->result = true;
  s->onError = onError;
  s->out = &out;
}

void Frame::handOverList(Handle& list, std::int32_t& count) {
  if (list == 0) return;
  giveList(findList(list), &list, count);
}

void Frame::handOverList(std::int32_t* items, std::int32_t& count) {
  giveList(findList(items), nullptr, count);
}

void Frame::giveList(Slot* s, std::int32_t* out, std::int32_t& count) {
  if (!s) {
    // Nothing the frame can vouch for reaches the caller.
    if (out) *out = 0;
    count = 0;
    fault_ = true;
    return;
  }
  s->result = true;
  s->onError = OnError::Freed;
  s->out = out;
  s->count = &count;
}

int Frame::drop(Held kind, std::int32_t& h) {
  if (h == 0) return kGoOn;
  Slot* s = find(kind, h, 0, true);
  if (!s) {
    // Not the frame's to free: freeing it could free what another owner still uses.
    fault_ = true;
    status = 0;
    return kFailed;
  }
  h = 0;
  return dropSlot(*s);
}

int Frame::releaseList(Handle& list) {
  if (list == 0) return kGoOn;
  Slot* s = findList(list);
  if (!s) {
    fault_ = true;
    status = 0;
    return kFailed;
  }
  list = 0;
  return dropSlot(*s);
}

int Frame::releaseList(std::int32_t* items) {
  if (items == nullptr) return kGoOn;
  Slot* s = findList(items);
  if (!s) {
    fault_ = true;
    status = 0;
    return kFailed;
  }
  return dropSlot(*s);
}

int Frame::dropSlot(Slot& s) {
  // Tried once, forgotten whatever the answer: a host that failed after freeing must not be
  // asked to free the handle again.
  const int r = freeSlot(s, status);
  if (s.result) takeBack(s);
  const auto at = static_cast<std::size_t>(&s - held_.data());
  std::copy(held_.begin() + static_cast<std::ptrdiff_t>(at + 1),
            held_.begin() + static_cast<std::ptrdiff_t>(nHeld_),
            held_.begin() + static_cast<std::ptrdiff_t>(at));
  --nHeld_;
  return r;
}

bool Frame::cleanUp(bool error) {
  bool ok = true;
  for (std::size_t i = 0; i < nHeld_; ++i) {
    Slot& s = held_[i];
    if (s.value == 0) continue;
    if (s.result && (!error || s.onError == OnError::Kept)) continue;
    std::int32_t st = 0;
    const bool freed = freeSlot(s, st) == kGoOn && st <= 0;
    // Tried once, forgotten whatever the answer.
    if (s.result) takeBack(s);
    s.value = 0;
    if (!freed) {
      ok = false;
      if (!error) {
        status = st > 0 ? st : status;
        return false;  // the error exit takes over, and frees the rest
      }
    }
  }
  while (nRestores_ > 0) {
    const Restore r = restores_[nRestores_ - 1];
    std::int32_t st = 0;
    const bool failed = r.fn(r, st) != kGoOn || st > 0;
    // An untested restore is left for the error exit that follows a failure on the normal exit,
    // which runs it once more without testing it.
    if (!failed || error || !r.untestedOnError) --nRestores_;
    if (!failed || (error && r.untestedOnError)) continue;
    ok = false;
    if (leaveRestoreCode_ && restoreCode_ == 0 && st > 0) restoreCode_ = st;
    if (!error) {
      status = st;
      return false;
    }
  }
  return ok;
}

int Frame::done() {
  if (exited_) return result_;  // a second exit changes nothing
  if (fault_) return defaultExit();
  if (!cleanUp(false)) return fail();
  exited_ = true;
  err_ = 0;
  if (framed_) {
    writeCounts(0, 0, 0);
    if (traceSwitch()) giurdb();
    giuclo(0);
  }
  return result_ = kGoOn;
}

int Frame::defaultExit() {
  status = 0;
  err_ = 0;
  return errorExit(false);
}

int Frame::fail() {
  if (exited_) return result_;  // a second exit changes nothing
  if (fault_) return defaultExit();
  const RoutineParticulars& r = routine();
  const Code s = status;
  if (s == 0) return defaultExit();
  if (const Selection taken = selection(r, s); taken != Selection::Passed) {
    if (taken == Selection::Allocation) {
      err_ = code::kAllocation;
      message_ = mappedText(err_);
    } else if (r.exit == ExitKind::GueparGoOn) {
      err_ = r.defaultCode;
      message_ = kInternalError;
    } else {
      err_ = code::kInternal;
      message_ = mappedText(err_);
    }
    nInt_ = nReal_ = nText_ = 0;
    return errorExit(true);
  }
  // Passed unchanged: the ErrorContext keeps what the failed callee left.
  err_ = s;
  return errorExit(false);
}

int Frame::failNoAnchor() {
  if (!exited_ && !fault_ && status == host_code::kLeaderConflict) return raise(code::kNoAnchor);
  return fail();
}

int Frame::pass() {
  if (exited_) return result_;
  if (fault_ || status == 0) return defaultExit();
  // The ErrorContext keeps what the failed callee left.
  err_ = status;
  return errorExit(false);
}

int Frame::raise(Code code) {
  if (exited_) return result_;  // a second exit changes nothing
  if (fault_) return defaultExit();
  err_ = code;
  // The code's text where it has one; otherwise the message stays as it started.
  if (const std::string_view text = ownText(code, routine().routine); text != kNoMessage)
    message_ = text;
  if (ErrorContext* ec = errorContext()) {
    for (std::int32_t i = 0; i < nInt_; ++i) ec->ints[i] = ints_[static_cast<std::size_t>(i)];
    for (std::int32_t i = 0; i < nReal_; ++i) ec->reals[i] = reals_[static_cast<std::size_t>(i)];
    if (nText_) {
      ec->textLen = textLen_;
      std::memcpy(ec->text, text_.data(), kParamText);
    }
  }
  return errorExit(true);
}

void Frame::report(Code code) {
  const std::int32_t none = 0;
  const std::uint8_t* ascoerr = imp::errorParameterArea();
  guepar(code, none, reinterpret_cast<const std::int32_t*>(ascoerr + kAscoInts), none,
         reinterpret_cast<const double*>(ascoerr + kAscoReals), none,
         TextIn{reinterpret_cast<const char*>(ascoerr + kAscoTexts), kAscoTextLength},
         reinterpret_cast<const std::int32_t*>(ascoerr + kAscoLengths));
  gueror(code);
}

int Frame::errorExit(bool chosen) {
  exited_ = true;
  if (zeroOnError_ != nullptr) *zeroOnError_ = 0;
  const RoutineParticulars& r = routine();
  const Code failedCall = status;
  // An own code or a mapped one: its counts, and the report the exit kind makes of it now.
  if (chosen) {
    writeCounts(nInt_, nReal_, nText_);
    if (r.exit == ExitKind::Asftier && r.callsAsilerr) asilerr(failedCall);
    if (r.exit == ExitKind::GueparGoOn) {
      asilerr(failedCall);
      report(err_);
    }
  }
  // Clean-up, in the order the resources were taken; a failure here hides the code.
  status = 0;
  if (!cleanUp(true)) err_ = 0;
  if (err_ == 0) {
    err_ = r.defaultCode != 0 ? r.defaultCode : code::kInternal;
    message_ = spec_.startMessage;
    writeCounts(0, 0, 0);
    if (r.exit != ExitKind::Asftier) report(err_);
  }
  switch (r.exit) {
    case ExitKind::GueparGueror:
      if (r.callsAsilerr) asilerr(failedCall);
      return result_ = kFailed;
    case ExitKind::GueparGoOn:
      // Reported to the user; the caller goes on.
      asftier(err_, step_, Text80{message_});
      asilerr(err_);
      err_ = restoreCode_;
      return result_ = kGoOn;
    case ExitKind::Asftier:
    case ExitKind::None: break;
  }
  asftier(err_, step_, Text80{message_});
  if (!framed_) return result_ = kFailed;
  const std::int32_t fin = giufin(err_);
  giuclo(1);
  return result_ = fin != 0 ? kFailed : kGoOn;
}

}  // namespace gdt::frame
