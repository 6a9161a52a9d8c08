// The binder: loads the module, checks its descriptor, resolves imports, finds exports by name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "gdt/descriptor.hpp"
#include "gdt/exports.hpp"
#include "minihost/codes.hpp"
#include "minihost/host.hpp"

namespace minihost {

// One record of the descriptor's tag chain.
struct Tag {
  std::string tag;
  std::uint32_t offset;
  std::uint32_t length;
  std::string value;  // the value's bytes
};

class Binder {
 public:
  // Loads the module at `path` with dlopen and binds it to `host`. Null on failure, with the
  // reason in `error`: a descriptor that fails the checks, or one that another live binder
  // binds already (dlopen of the same path gives the same descriptor).
  static std::unique_ptr<Binder> load(const std::string& path, Host& host, std::string& error);
  // Binds a descriptor linked into this program, the same way.
  static std::unique_ptr<Binder> bindImage(gdt::desc::Descriptor* head, Host& host,
                                           std::string& error);
  // Unbinds the descriptor when this binder binds it, then unloads what it loaded.
  ~Binder();
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;

  // Every import record back to the zero cell and every cell empty; the resolver cell and the
  // shared areas stay bound. Nothing when this binder no longer binds the descriptor.
  void unbindImports();
  // Unbinds the descriptor: import records and cells as unbindImports, the resolver cell 0 and
  // the native resolver null, the shared areas null with extent 0; forgets the host. The module
  // stays loaded and its routines fail with the module's "not bound" code. Nothing when already
  // unbound.
  void unbind();

  // Whether this binder binds its descriptor now, and to which host (null once unbound).
  [[nodiscard]] bool isBound() const { return host_ != nullptr; }
  [[nodiscard]] Host* host() const { return host_; }

  // The exported routine named `name`, typed with its shared signature; null when absent. Found
  // by name once, when the module is bound.
  template <class Export>
  typename Export::Sig* find() const {
    const void* e = entries_[Export::index];
    return e ? static_cast<const gdt::desc::TypedEntry<typename Export::Sig>*>(e)->fn : nullptr;
  }

  // Calls an exported routine by name; the services it calls reach the host this binder binds
  // it to. One the module does not export fails with the host's code kNotExported in its error
  // word (the last argument).
  template <class Export, class... A>
  auto call(A&&... a) const {
    if (auto* fn = find<Export>()) {
      const Host::Serving serving(host_);
      return fn(std::forward<A>(a)...);
    }
    std::get<sizeof...(A) - 1>(std::forward_as_tuple(a...)) = code::kNotExported;
    return decltype(find<Export>()(std::forward<A>(a)...)){1};
  }

  // The native entry of the export named `name`, or null.
  [[nodiscard]] const void* exportEntry(std::string_view name) const;
  [[nodiscard]] std::vector<std::string> exportNames() const;
  [[nodiscard]] std::uint32_t exportCount() const;
  [[nodiscard]] std::uint32_t importCount() const;
  [[nodiscard]] std::vector<Tag> tags() const;

  // Calls of the resolver since the binder was made.
  [[nodiscard]] std::int32_t resolverCalls() const { return resolverCalls_; }
  // Whether import `index` is resolved now.
  [[nodiscard]] bool resolved(std::uint32_t index) const;

  [[nodiscard]] const gdt::desc::Descriptor& descriptor() const { return *head_; }

 private:
  Binder(gdt::desc::Descriptor* head, void* dl) : head_(head), dl_(dl) {}
  static std::unique_ptr<Binder> bindChecked(std::unique_ptr<Binder> b, Host& host,
                                             std::string& error);
  bool check(std::string& error) const;
  bool checkImportRecords(std::string& error) const;
  bool bind(Host& host, std::string& error);
  static void resolve(void* record);
  void resolveRecord(std::uint8_t* record);
  void logUnresolved(const std::string& name, std::string text);

  gdt::desc::Descriptor* head_;
  void* dl_;
  Host* host_ = nullptr;  // the host this binder binds the descriptor to; null when unbound
  // The native entry of each export the host knows of, by its place in the list; null when the
  // module does not export it.
  std::array<const void*, gdt::exp::kExportCount> entries_{};
  std::int32_t resolverCalls_ = 0;
};

}  // namespace minihost
