// gdthost: loads the module, binds it and shows what it is and what a host can call.
#include <cstdio>
#include <string>

#include "minihost/binder/binder.hpp"
#include "minihost/host.hpp"
#include "minihost/services/registry.hpp"
#include "host/imports.hpp"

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
  return 0;
}
