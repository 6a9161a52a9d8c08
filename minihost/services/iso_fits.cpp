// ISO fits: whether a text is a fit code (tczchk), the limits of a checked code for a nominal
// size (tczcal), and both at once (tczcon), all from the tables of iso_fit_tables.hpp.
//
// A fit code is a fundamental deviation and a standard tolerance grade, "H7", "g6", "js9", "ZC11",
// "h01": upper-case letters for a hole, lower-case for a shaft. tczchk encodes it as
//   a     = the grade: 1 to 18 for IT1 to IT18, 0 for IT0, -1 for IT01;
//   b     = 2k + 1 for the shaft deviation k, 2k + 2 for the hole deviation k, k its place in
//           a b c cd d e ef f fg g h js j k m n p r s t u v x y z za zb zc (from 0): b is even
//           for a hole code and odd and positive for a shaft code, which is how the callers tell
//           one from the other;
//   third = (a + 2) x 100 + b, a check word: tczcal refuses a, b and third that tczchk does not
//           give together.
// Every drafting standard ("ISO", "ANS", ...: 3 characters) takes the same tables. Lengths are in
// the unit of the host's current model: the nominal size is converted to millimetres, the limits
// back.
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "minihost/host.hpp"
#include "minihost/services/iso_fit_tables.hpp"
#include "minihost/services/model_access.hpp"
#include "minihost/services/services.hpp"

namespace minihost::svc {

using access::fail;
using access::given;

namespace {

using iso::Letter;
using iso::X;

constexpr std::int32_t kIT01 = -1;
constexpr std::int32_t kGrades = 18;
constexpr std::int32_t kShaftOffset = 1;  // b = 2k + 1: odd
constexpr std::int32_t kHoleOffset = 2;   // b = 2k + 2: even
constexpr std::int32_t kStandardLength = 3;
constexpr double kLargestSize = 3150.0;  // mm
constexpr double kSmallSize = 1.0;       // mm: up to it no a, b, A, B, N above IT8, IT14 to IT18
constexpr double kCloseEnough = 1e-9;    // relative: a size converted from inches on a bound
constexpr std::size_t kM6Step = 10;      // M6 over 250 up to 315 mm has its own ES
constexpr double kM6Deviation = -9.0;

// The deviations as written in a code, in the order of Letter.
constexpr std::string_view kSpelling[iso::kLetters] = {
    "a", "b", "c", "cd", "d", "e", "ef", "f", "fg", "g", "h", "js", "j",  "k",
    "m", "n", "p", "r",  "s", "t", "u",  "v", "x",  "y", "z", "za", "zb", "zc"};

struct Fit {
  Letter letter;
  std::int32_t grade;  // as a
  bool hole;
};

// Limits in micrometres.
struct Limits {
  double upper = 0.0, lower = 0.0;
};

// Whether some size has limits for the code: j only in IT5 to IT8, J in IT6 to IT8.
bool everDefined(const Fit& f) {
  if (f.letter != iso::kJ) return true;
  return f.hole ? f.grade >= 6 && f.grade <= 8 : f.grade >= 5 && f.grade <= 8;
}

// The code in a text: blanks around it allowed, nothing else.
std::optional<Fit> parse(std::string_view code) {
  while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  std::size_t n = 0;
  while (n < code.size() && std::isalpha(static_cast<unsigned char>(code[n])) != 0) ++n;
  if (n == 0 || n > 2) return std::nullopt;
  const bool hole = std::isupper(static_cast<unsigned char>(code[0])) != 0;
  char spelled[2]{};
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(code[i]);
    if ((std::isupper(c) != 0) != hole) return std::nullopt;  // "Js7" is neither
    spelled[i] = static_cast<char>(std::tolower(c));
  }
  const std::string_view letters(spelled, n), digits = code.substr(n);
  std::optional<Letter> letter;
  for (std::int32_t k = 0; k < iso::kLetters; ++k)
    if (kSpelling[k] == letters) letter = static_cast<Letter>(k);
  if (!letter || digits.empty() || digits.size() > 2) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::int32_t grade = digits[0] - '0';
  if (digits.size() == 2) {
    if (digits[0] == '0' && digits[1] != '1') return std::nullopt;  // only "01" starts with 0
    grade = digits == "01" ? kIT01 : grade * 10 + (digits[1] - '0');
  }
  if (grade > kGrades) return std::nullopt;
  const Fit f{*letter, grade, hole};
  if (!everDefined(f)) return std::nullopt;
  return f;
}

std::int32_t bOf(const Fit& f) { return 2 * f.letter + (f.hole ? kHoleOffset : kShaftOffset); }
std::int32_t checkWord(std::int32_t a, std::int32_t b) { return (a + 2) * 100 + b; }

// The code tczchk encoded as a, b and third, or none.
std::optional<Fit> decode(std::int32_t a, std::int32_t b, std::int32_t third) {
  if (a < kIT01 || a > kGrades || b < 1 || b > 2 * iso::kLetters || third != checkWord(a, b))
    return std::nullopt;
  const Fit f{static_cast<Letter>((b - 1) / 2), a, b % 2 == 0};
  if (!everDefined(f)) return std::nullopt;
  return f;
}

bool within(double mm, double bound) { return mm <= bound * (1.0 + kCloseEnough); }

template <std::size_t N>
std::size_t stepOf(double mm, const std::array<double, N>& bounds) {
  std::size_t i = 0;
  while (i + 1 < N && !within(mm, bounds[i])) ++i;
  return i;
}

// The standard tolerance in micrometres; none where the grade is not defined for the size.
std::optional<double> tolerance(std::int32_t grade, std::size_t main, double mm) {
  if (grade <= 0) {
    if (main >= iso::kStepsTo500) return std::nullopt;
    return iso::kFineGrades[main][grade == kIT01 ? 0 : 1];
  }
  if (grade <= 11) return iso::kGrades[main].um[static_cast<std::size_t>(grade - 1)];
  if (grade >= 14 && within(mm, kSmallSize)) return std::nullopt;
  return std::round(iso::kGrades[main].mm[static_cast<std::size_t>(grade - 12)] * 1000.0);
}

// Delta of a hole grade; none for a grade the table has no column for. There is none (0) up to
// 3 mm and above 500 mm.
std::optional<double> delta(std::int32_t grade, std::size_t main) {
  if (main == 0 || main >= iso::kStepsTo500) return 0.0;
  if (grade < 3 || grade > 8) return std::nullopt;
  return iso::kDelta[main][static_cast<std::size_t>(grade - 3)];
}

// js and JS: plus and minus half the tolerance; in IT7 to IT11 an odd tolerance is taken one
// micrometre smaller, so that the half is whole.
Limits symmetric(std::int32_t grade, double it) {
  if (grade >= 7 && grade <= 11 && std::fmod(it, 2.0) == 1.0) it -= 1.0;
  return {it / 2.0, -it / 2.0};
}

std::optional<Limits> shaft(Letter l, std::int32_t grade, double it, std::size_t step, double mm) {
  const iso::ShaftRow& row = iso::kShafts[step];
  std::int32_t ei = X;
  switch (l) {
    case iso::kH: return Limits{0.0, -it};
    case iso::kJS: return symmetric(grade, it);
    case iso::kJ: ei = row.j[grade <= 6 ? 0 : static_cast<std::size_t>(grade - 6)]; break;
    case iso::kK: ei = grade >= 4 && grade <= 7 ? row.k : 0; break;
    default:
      if (l < iso::kH) {
        if ((l == iso::kA || l == iso::kB) && within(mm, kSmallSize)) return std::nullopt;
        const std::int32_t es = row.es[static_cast<std::size_t>(l)];
        if (es == X) return std::nullopt;
        return Limits{double(es), es - it};
      }
      ei = row.ei[static_cast<std::size_t>(l - iso::kM)];
  }
  if (ei == X) return std::nullopt;
  return Limits{ei + it, double(ei)};
}

std::optional<Limits> hole(Letter l, std::int32_t grade, double it, std::size_t step,
                           std::size_t main, double mm) {
  const iso::ShaftRow& row = iso::kShafts[step];
  const bool delta500 = main > 0 && main < iso::kStepsTo500;  // where delta is not 0
  double es = 0.0;
  switch (l) {
    case iso::kH: return Limits{it, 0.0};
    case iso::kJS: return symmetric(grade, it);
    case iso::kJ:
      if (main >= iso::kStepsTo500) return std::nullopt;
      es = iso::kHoleJ[main][static_cast<std::size_t>(grade - 6)];
      break;
    case iso::kK:
    case iso::kM:
    case iso::kN: {
      const std::int32_t shaftEi = l == iso::kK ? row.k : row.ei[l == iso::kM ? 0 : 1];
      if (grade > 8) {
        if (l == iso::kK && delta500) return std::nullopt;
        if (l == iso::kN && within(mm, kSmallSize)) return std::nullopt;
        es = l == iso::kN && delta500 ? 0.0 : -shaftEi;
        break;
      }
      const std::optional<double> d = delta(grade, main);
      if (!d) return std::nullopt;
      es = -shaftEi + *d;
      if (l == iso::kM && grade == 6 && main == kM6Step) es = kM6Deviation;
      break;
    }
    default: {
      if (l < iso::kH) {
        if ((l == iso::kA || l == iso::kB) && within(mm, kSmallSize)) return std::nullopt;
        const std::int32_t shaftEs = row.es[static_cast<std::size_t>(l)];
        if (shaftEs == X) return std::nullopt;
        return Limits{-shaftEs + it, double(-shaftEs)};
      }
      const std::int32_t shaftEi = row.ei[static_cast<std::size_t>(l - iso::kM)];
      if (shaftEi == X) return std::nullopt;
      es = -shaftEi;
      if (grade <= 7) {
        const std::optional<double> d = delta(grade, main);
        if (!d) return std::nullopt;
        es += *d;
      }
    }
  }
  return Limits{es, es - it};
}

// The limits of a code for a nominal size in millimetres, or the host code that refuses it.
std::int32_t limitsOf(const Fit& f, double mm, Limits& out) {
  if (!std::isfinite(mm) || mm <= 0.0 || !within(mm, kLargestSize)) return code::kSizeOutOfRange;
  const std::size_t step = stepOf(mm, iso::kBound);
  const std::size_t main = stepOf(mm, iso::kMainBound);
  const std::optional<double> it = tolerance(f.grade, main, mm);
  if (!it) return code::kFitNotDefined;
  const std::optional<Limits> l = f.hole ? hole(f.letter, f.grade, *it, step, main, mm)
                                         : shaft(f.letter, f.grade, *it, step, mm);
  if (!l) return code::kFitNotDefined;
  out = *l;
  return 0;
}

}  // namespace

int tczchk(gdt::TextIn code, std::int32_t& a, std::int32_t& b, std::int32_t& third,
           std::int32_t& err) {
  const std::optional<Fit> f = parse(given(code).view());
  a = b = third = 0;
  if (!f) return fail(err, code::kNotAFitCode);
  a = f->grade;
  b = bOf(*f);
  third = checkWord(a, b);
  return 0;
}

int tczcal(const double& nominal, const std::int32_t& a, const std::int32_t& b,
           gdt::TextIn standard, double& upper, double& lower, const std::int32_t& third,
           std::int32_t& err) {
  const double size = nominal;  // read before the outputs, which may share them
  const std::optional<Fit> f = decode(a, b, third);
  upper = lower = 0.0;
  if (!f || !standard.chars || standard.len < kStandardLength) return fail(err, code::kBadArgument);
  const double unit = Host::current().model().unit;  // millimetres per model unit
  if (!std::isfinite(unit) || unit <= 0.0) return fail(err, code::kBadArgument);
  Limits l;
  if (const std::int32_t c = limitsOf(*f, size * unit, l); c != 0) return fail(err, c);
  upper = l.upper / 1000.0 / unit;
  lower = l.lower / 1000.0 / unit;
  return 0;
}

// tczchk then tczcal: the first limit is the upper. The status is their host code (0 = done),
// the limits 0.0 when it is not 0; the work word is 0.
void tczcon(gdt::TextIn code, const double& nominal, gdt::TextIn standard, double& first,
            double& second, std::int32_t& status, std::int32_t& work) {
  const double size = nominal;  // read before the outputs, which may share them
  std::int32_t a = 0, b = 0, third = 0, err = 0;
  first = second = 0.0;
  status = work = 0;
  if (tczchk(code, a, b, third, err) || tczcal(size, a, b, standard, first, second, third, err))
    status = err;
}

}  // namespace minihost::svc
