#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// The built-in resources: templates and data assets by name ("SettingsData",
// "Levels/Level 3", …). Content registers them at start-up; the game loads them.
// An asset is shared, never copied: Load hands out the stored object.
class Resources {
 public:
  template <class T>
  static void Add(std::string name, T value) {
    Table()[std::move(name)] = std::make_shared<T>(std::move(value));
  }
  template <class T>
  static void AddShared(std::string name, std::shared_ptr<T> value) {
    Table()[std::move(name)] = std::move(value);
  }
  // The asset of that name and type, or nullptr when there is none (or it is of
  // another type).
  template <class T>
  static T* Load(std::string_view name) {
    auto& table = Table();
    auto it = table.find(std::string(name));
    if (it == table.end()) return nullptr;
    auto* p = std::any_cast<std::shared_ptr<T>>(&it->second);
    return p != nullptr ? p->get() : nullptr;
  }
  static bool Contains(std::string_view name) { return Table().count(std::string(name)) != 0; }
  static void Remove(std::string_view name) { Table().erase(std::string(name)); }
  static void Clear() { Table().clear(); }

 private:
  static std::unordered_map<std::string, std::any>& Table() {
    static std::unordered_map<std::string, std::any> table;
    return table;
  }
};
