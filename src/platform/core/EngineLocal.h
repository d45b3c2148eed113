#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

class Engine;

// A variable with one value per Engine. Declared once, as a static anywhere,
// it holds nothing itself: each engine keeps its own value (made on first use,
// value-initialised: 0, false, nullptr, empty, or T's default member values;
// or a copy of the starting value the declaration names) and destroys it with
// itself, so a second engine in the process starts from a clean value without
// any reset.
//
//   static inline EngineLocal<int> loadOperations;   // declaration
//   static inline EngineLocal<bool> hitTriggers{true};  // every engine starts with true
//   loadOperations = 0; ++loadOperations.value();    // the current engine's value
//   registry.in(entity().engine()).push_back(this);  // a given engine's value
//
// value() (and the operators) read the current engine (Engine::Current: the one
// running a hook on this thread, else the newest alive on it); code that has an
// entity at hand may name its engine with in(). There must be an engine: without
// one the process stops with a message saying to create it first.
//
// This is how the engine's own registries (cameras, renderers, emitters, lines,
// interface roots, resources, the physics world, the render settings) and the
// framework's run state live in the engine without the engine having to know
// their types.
namespace engine_local {

struct Box {
  virtual ~Box() = default;
};

template <class T>
struct ValueBox final : Box {
  ValueBox() = default;
  explicit ValueBox(const T& start) : value(start) {}
  T value{};
};

// A fresh slot number for one declared variable (process-wide; slots only name
// variables, they hold no state).
size_t NextSlot();
// The engine's box for a slot (empty until first use).
std::unique_ptr<Box>& BoxIn(Engine& engine, size_t slot);
// Engine::Get(), without this header pulling in the engine.
Engine& CurrentEngine();
// True while some engine exists.
bool HasEngine();

template <class T>
concept PointerLike = std::is_pointer_v<T> || requires(T& t) { t.operator->(); };

}  // namespace engine_local

template <class T>
class EngineLocal {
 public:
  EngineLocal() : slot_(engine_local::NextSlot()) {}
  // Each engine's value starts as a copy of `start`, which never changes.
  explicit EngineLocal(T start)
    requires std::is_copy_constructible_v<T>
      : slot_(engine_local::NextSlot()), start_(std::make_unique<const T>(std::move(start))) {}
  EngineLocal(const EngineLocal&) = delete;
  EngineLocal& operator=(const EngineLocal&) = delete;

  T& in(Engine& engine) const {
    std::unique_ptr<engine_local::Box>& box = engine_local::BoxIn(engine, slot_);
    if (!box) box = Made();
    return static_cast<engine_local::ValueBox<T>&>(*box).value;
  }
  T& value() const { return in(engine_local::CurrentEngine()); }

  // A pointer-like value (T*, unique_ptr) forwards * and ->, so `SaveData->level`
  // and `*SaveData` read as they would on a plain static; any other value is
  // reached through them.
  decltype(auto) operator*() const {
    if constexpr (engine_local::PointerLike<T>)
      return *value();
    else
      return value();
  }
  auto operator->() const -> std::conditional_t<engine_local::PointerLike<T>, T&, T*> {
    if constexpr (engine_local::PointerLike<T>)
      return value();
    else
      return &value();
  }
  operator T&() const { return value(); }  // NOLINT: reads like the static it replaces
  explicit operator bool() const
    requires(std::is_class_v<T> && std::is_constructible_v<bool, const T&>)
  {
    return static_cast<bool>(value());
  }
  friend bool operator==(const EngineLocal& local, std::nullptr_t)
    requires engine_local::PointerLike<T>
  {
    return local.value() == nullptr;
  }
  template <class U>
  EngineLocal& operator=(U&& v) {
    value() = std::forward<U>(v);
    return *this;
  }

 private:
  std::unique_ptr<engine_local::Box> Made() const {
    if constexpr (std::is_copy_constructible_v<T>)
      if (start_ != nullptr) return std::make_unique<engine_local::ValueBox<T>>(*start_);
    return std::make_unique<engine_local::ValueBox<T>>();
  }

  size_t slot_;
  std::unique_ptr<const T> start_;  // null: value-initialised
};
