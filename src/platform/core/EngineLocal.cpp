#include "platform/core/EngineLocal.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneSingleton.h"

namespace engine_local {

namespace {

// "PanelManager" rather than the compiler's mangled name, for messages.
std::string Readable(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name != nullptr ? name : type.name();
  std::free(name);
  return text;
}

}  // namespace

size_t NextSlot() {
  // Statics are made before main on one thread, but a slot may also be taken by
  // a function-local static on first use; the counter is atomic for that.
  static constinit std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<Box>& BoxIn(Engine& engine, size_t slot) { return engine.LocalBox(slot); }

Engine& CurrentEngine() { return Engine::Get(); }

bool HasEngine() { return Engine::Current() != nullptr; }

void* SingletonIn(size_t slot) {
  Engine* engine = Engine::Current();
  return engine != nullptr ? engine->SingletonAt(slot) : nullptr;
}

bool ClaimSingleton(size_t slot, Behaviour& owner, void* object, const std::type_info& type) {
  return owner.entity().engine().ClaimSingleton(slot, owner, object, Readable(type).c_str());
}

void TakeOverSingleton(size_t slot, Behaviour& owner, void* object) {
  owner.entity().engine().TakeOverSingleton(slot, owner, object);
}

void MissingSingleton(const std::type_info& type) {
  const std::string name = Readable(type);
  std::fprintf(stderr,
               "ironroad: no %s exists in this scene; add one to the scene (it registers itself in Awake), "
               "or test exists() before using it\n",
               name.c_str());
  std::abort();
}

}  // namespace engine_local
