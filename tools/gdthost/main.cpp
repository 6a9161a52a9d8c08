// gdthost: loads the module, binds it and shows what it is and what a host can call.
#include <cstdio>
#include <string>

#include "gdt/exports.hpp"
#include "gdt/numbering.hpp"
#include "host/imports.hpp"
#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "minihost/testing/fixtures.hpp"

namespace {

std::string printable(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

namespace fx = minihost::testing;
using minihost::model::Id;

// The sample model: a box part with a SING owner on its top face carrying a datum, a datum
// target, a flatness, a size and a position tolerance, one of them shown by an annotation.
Id buildSample(minihost::Host& host) {
  minihost::model::Model& m = host.model();
  const fx::BoxPart part = fx::addBoxPart(host);
  const Id corner = m.create(1, 1);
  fx::addDatum(m, part.owner, gdt::kBaseDatum, "A");
  fx::addDatumTarget(m, part.owner, 111, 1, corner, {5.0});
  fx::addType2(m, part.owner, 0, 1, {0, 0}, {0.05});
  fx::addSize(m, part.owner, 0, 1, {2}, -0.1, 0.1, "H7");
  fx::addType4(m, part.owner, 0, 4, {0, 555, 0, 1}, {0.2});
  fx::addMainAnnotation(m, part.owner, gdt::kBaseType2);
  return part.owner;
}

// Walks the owner's tolerances through the module and prints each record.
int listTolerances(const minihost::Binder& module, Id owner) {
  constexpr std::int32_t kModel = minihost::Host::kModel;
  std::printf("tolerances of owner %d:\n", owner);
  Id current = 0;
  for (;;) {
    Id next = 0;
    std::int32_t end = 0, err = 0;
    if (module.call<gdt::exp::GT3ST2>(kModel, owner, current, next, end, err) != 0) {
      std::printf("  GT3ST2 failed with %d\n", err);
      return 1;
    }
    if (end != 0) return 0;
    current = next;
    Id o = 0;
    std::int32_t type = 0, subtype = 0, nInt = 0, nReal = 0, nStr = 0;
    std::int32_t ints[gdt::kRecordInts] = {};
    double reals[gdt::kRecordReals] = {};
    char texts[8 * gdt::kRecordTexts];
    if (module.call<gdt::exp::GT3RTO>(kModel, next, o, type, subtype, nInt, ints, nReal, reals,
                                      nStr, gdt::Text{texts, 8}, err) != 0) {
      std::printf("  satellite %d: GT3RTO failed with %d\n", next, err);
      continue;
    }
    std::printf("  satellite %d: type %d subtype %d", next, type, subtype);
    for (std::int32_t i = 0; i < nInt; ++i) std::printf("%s%d", i ? " " : " ints ", ints[i]);
    for (std::int32_t i = 0; i < nReal; ++i) std::printf("%s%g", i ? " " : " reals ", reals[i]);
    for (std::int32_t i = 0; i < nStr; ++i)
      std::printf("%s\"%.8s\"", i ? " " : " texts ", texts + 8 * i);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : GDT_MODULE_PATH;
  minihost::Host host;
  std::string error;
  auto module = minihost::Binder::load(path, host, error);
  if (!module) {
    std::fprintf(stderr, "gdthost: cannot bind %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::printf("module %s\n", path.c_str());
  for (const minihost::Tag& t : module->tags()) {
    if (t.tag == "BINDER  ")
      std::printf("  %-8s +%-5u %u bytes\n", t.tag.c_str(), t.offset, t.length);
    else
      std::printf("  %-8s +%-5u %s\n", t.tag.c_str(), t.offset, printable(t.value).c_str());
  }
  std::uint32_t hostCount = 0, siblingCount = 0, provided = 0;
  for (const auto& imp : gdt::imp::kImports) {
    (imp.provider == gdt::imp::Provider::Sibling ? siblingCount : hostCount)++;
    if (minihost::provides(imp.name)) ++provided;
  }
  std::printf("imports %u (host %u, GDTCORE2 %u), provided by this host %u\n",
              module->importCount(), hostCount, siblingCount, provided);
  const auto names = module->exportNames();
  std::printf("exports %u:", module->exportCount());
  for (const std::string& n : names) std::printf(" %s", n.c_str());
  std::printf("\n");
  return listTolerances(*module, buildSample(host));
}
