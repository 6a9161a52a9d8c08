// Names a parameterised test case after its `what`: letters and digits kept, the rest '_'.
#pragma once

#include <cctype>
#include <string>

namespace gdt::test {

struct ByWhat {
  template <class Info>
  std::string operator()(const Info& info) const {
    std::string n = info.param.what;
    for (char& ch : n)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
  }
};

}  // namespace gdt::test
