#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/EngineLocal.h"

// The built-in resources: templates and data assets by name ("SettingsData",
// "Levels/Level 3", …). Content registers them at start-up; the game loads them.
// An asset is shared, never copied: Load hands out the stored object.
//
// The table belongs to the current engine (see EngineLocal.h): it is made with
// the engine and goes with it, so content is registered once an engine exists,
// and a new engine starts with no resources.
class Resources {
 public:
  template <class T>
  static void Add(std::string name, T value) {
    table_.value()[std::move(name)] = std::make_shared<T>(std::move(value));
  }
  template <class T>
  static void AddShared(std::string name, std::shared_ptr<T> value) {
    table_.value()[std::move(name)] = std::move(value);
  }
  // The asset of that name and type, or nullptr when there is none (or it is of
  // another type).
  template <class T>
  static T* Load(std::string_view name) {
    auto& table = table_.value();
    auto it = table.find(std::string(name));
    if (it == table.end()) return nullptr;
    auto* p = std::any_cast<std::shared_ptr<T>>(&it->second);
    return p != nullptr ? p->get() : nullptr;
  }
  static bool Contains(std::string_view name) { return table_.value().count(std::string(name)) != 0; }
  static void Remove(std::string_view name) { table_.value().erase(std::string(name)); }

 private:
  static inline EngineLocal<std::unordered_map<std::string, std::any>> table_;
};
