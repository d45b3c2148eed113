#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "content/FieldTable.h"

class Entity;

// What a component name in a template file stands for: a behaviour to attach
// (its Add<T>) or a recipe that builds computed structure (a row of stripes, a
// grid), each with the table of the fields a file may set on it. Registering
// one is one line in the registry file of its folder (RegistryParts.h lists
// them, StageRegistry.cpp is one).
class ComponentRegistry {
 public:
  // Fills a freshly made record from the file (the caller applies the fields).
  using Fill = std::function<void(void* record)>;
  struct Entry {
    std::string name;
    const std::type_info* type = nullptr;
    std::shared_ptr<const FieldTableBase> fields;
    // A behaviour: attaches it and returns it untyped, for the fields.
    std::function<void*(Entity&)> add;
    // A recipe: makes its record, has it filled, and builds under the entity.
    std::function<void(Entity&, const Fill&)> build;
  };

  template <class T>
  ComponentRegistry& Add(std::string name, FieldTable<T> fields = {}) {
    Entry e{std::move(name), &typeid(T), std::make_shared<FieldTable<T>>(std::move(fields)), nullptr, nullptr};
    e.add = [](Entity& entity) -> void* { return &entity.Add<T>(); };
    entries_.push_back(std::move(e));
    return *this;
  }
  template <class R>
  ComponentRegistry& AddRecipe(std::string name, FieldTable<R> fields, void (*build)(Entity& parent, const R&)) {
    Entry e{std::move(name), &typeid(R), std::make_shared<FieldTable<R>>(std::move(fields)), nullptr, nullptr};
    e.build = [build](Entity& parent, const Fill& fill) {
      R record{};
      fill(&record);
      build(parent, record);
    };
    entries_.push_back(std::move(e));
    return *this;
  }

  const Entry* Find(std::string_view name) const {
    for (const Entry& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }
  // The entry of a behaviour or recipe by its type, for code that needs one
  // without spelling its name again.
  template <class T>
  const Entry* Find() const {
    for (const Entry& e : entries_)
      if (*e.type == typeid(T)) return &e;
    return nullptr;
  }
  const std::vector<Entry>& entries() const { return entries_; }

  // Every behaviour and recipe the game's templates may place.
  static const ComponentRegistry& Game();

 private:
  std::vector<Entry> entries_;
};
