#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "content/FieldSource.h"
#include "platform/core/Entity.h"

// How one value of type V is read: true when out was set.
template <class V>
using ValueReader = std::function<bool(FieldSource&, V&)>;

// The fields of one record type, each a key and how it fills the record. The
// record is handed over untyped (a null record means "only check the values").
class FieldTableBase {
 public:
  struct Field {
    std::string key;
    std::function<void(FieldSource&, void* record)> read;
  };
  const Field* Find(std::string_view key) const {
    for (const Field& f : fields_)
      if (f.key == key) return &f;
    return nullptr;
  }
  const std::vector<Field>& fields() const { return fields_; }

  // How many entities one build makes from each template the record names, in
  // its own fields or in lists and records inside them (a row's count, a
  // pool's size): 1 unless the table says. The data reader counts from it what
  // a tree builds before anything is built.
  bool countsCopies() const { return static_cast<bool>(copies_); }
  uint64_t Copies(const void* record) const { return copies_ ? copies_(record) : 1; }
  // A fresh record to read into while the values are only checked, so that
  // Copies can be asked; only tables that count copies make one.
  std::shared_ptr<void> Scratch() const { return scratch_ ? scratch_() : nullptr; }

 protected:
  std::vector<Field> fields_;
  std::function<uint64_t(const void*)> copies_;
  std::function<std::shared_ptr<void>()> scratch_;
};

template <class T>
class FieldTable : public FieldTableBase {
 public:
  // A member of T (or of a base of T), filled in place.
  template <class V, class Owner>
  FieldTable& Add(std::string key, V Owner::*member, ValueReader<V> reader) {
    static_assert(std::is_base_of_v<Owner, T>, "the member must belong to the record or a base of it");
    fields_.push_back({std::move(key), [member, reader = std::move(reader)](FieldSource& source, void* record) {
                         if (record != nullptr) {
                           reader(source, static_cast<T*>(record)->*member);
                         } else {
                           V scratch{};
                           reader(source, scratch);
                         }
                       }});
    return *this;
  }
  // A key the owner of the table reads itself (a scene's entity trees).
  FieldTable& Elsewhere(std::string key) {
    fields_.push_back({std::move(key), [](FieldSource&, void*) {}});
    return *this;
  }
  // A value handed to a setter (for behaviours that rebuild state when set).
  // Not for references: they are bound into the member after the tree is built.
  template <class V>
  FieldTable& Set(std::string key, ValueReader<V> reader, std::function<void(T&, const V&)> set) {
    static_assert(!std::is_pointer_v<V>, "a reference needs a member to be bound into: use Add");
    fields_.push_back({std::move(key), [reader = std::move(reader), set = std::move(set)](FieldSource& source, void* record) {
                         V value{};
                         if (reader(source, value) && record != nullptr) set(*static_cast<T*>(record), value);
                       }});
    return *this;
  }
  // How many copies of each template it names one record makes (see Copies).
  FieldTable& CountsCopies(std::function<uint64_t(const T&)> copies) {
    static_assert(std::is_default_constructible_v<T> && !std::is_base_of_v<Behaviour, T>,
                  "copies are counted on a plain record, made fresh while the file is checked");
    copies_ = [copies = std::move(copies)](const void* record) { return copies(*static_cast<const T*>(record)); };
    scratch_ = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    return *this;
  }
  // The same number of copies of each template it names, whatever the record holds.
  FieldTable& CountsCopies(uint64_t copies) {
    copies_ = [copies](const void*) { return copies; };
    scratch_ = nullptr;
    return *this;
  }
};

// The kinds of value a field can hold.
namespace Read {

inline ValueReader<float> Number(float min, float max) {
  return [min, max](FieldSource& s, float& out) { return s.Number(out, min, max); };
}
inline ValueReader<int32_t> Integer(int32_t min, int32_t max) {
  return [min, max](FieldSource& s, int32_t& out) { return s.Integer(out, min, max); };
}
inline ValueReader<bool> Bool() {
  return [](FieldSource& s, bool& out) { return s.Bool(out); };
}
inline ValueReader<std::string> Text(size_t maxLength) {
  return [maxLength](FieldSource& s, std::string& out) { return s.Text(out, maxLength); };
}
inline ValueReader<Vec2> Vector2(float min, float max) {
  return [min, max](FieldSource& s, Vec2& out) { return s.Vector2(out, min, max); };
}
inline ValueReader<Vec3> Vector3(float min, float max) {
  return [min, max](FieldSource& s, Vec3& out) { return s.Vector3(out, min, max); };
}
inline ValueReader<Rgba> Colour() {
  return [](FieldSource& s, Rgba& out) { return s.Colour(out); };
}
inline ValueReader<KeyCurve> Curve(float min, float max, size_t maxKeys) {
  return [min, max, maxKeys](FieldSource& s, KeyCurve& out) { return s.Curve(out, min, max, maxKeys); };
}
inline ValueReader<const Template*> TemplateName() {
  return [](FieldSource& s, const Template*& out) { return s.TemplateName(out); };
}

// An enumeration written by its value names.
template <class E>
ValueReader<E> Choice(std::vector<std::pair<std::string, E>> values) {
  std::vector<std::string> names;
  for (const auto& v : values) names.push_back(v.first);
  return [values = std::move(values), names = std::move(names)](FieldSource& s, E& out) {
    size_t index = 0;
    if (!s.Choice(index, names)) return false;
    out = values[index].second;
    return true;
  };
}

// A nested record read by its own table, which must outlive the reader.
template <class R>
ValueReader<R> RecordOf(const FieldTable<R>& table) {
  return [&table](FieldSource& s, R& out) { return s.Record(table, &out); };
}

template <class V>
ValueReader<std::vector<V>> ListOf(ValueReader<V> element, size_t maxCount) {
  return [element = std::move(element), maxCount](FieldSource& s, std::vector<V>& out) {
    return s.List(
        maxCount, [&out](size_t n) { out.assign(n, V{}); },
        [&out, &element](FieldSource& e, size_t i) { element(e, out[i]); });
  };
}

// A reference to an entity, its node or one of its components inside the tree
// being built, written as a child path ("Turret/Muzzle"); or, starting with a
// slash, to an entity of the scene the tree is made in: an entity's name, then
// optionally a child path below it ("/Convoy", "/Convoy/Convoy Middle"). A
// scene path finds only what exists when the tree is made (a level finds the
// scene's convoy); one that finds nothing is logged and leaves the field empty.
Entity* EntityAtPath(Entity& root, const std::string& path);
template <class C>
ValueReader<C*> ComponentAt() {
  return [](FieldSource& s, C*& out) {
    std::string path;
    if (!s.Path(path, &typeid(C))) return false;
    if (s.applying())
      s.Bind([slot = &out, path](Entity& root) {
        Entity* e = EntityAtPath(root, path);
        *slot = e != nullptr ? e->Get<C>() : nullptr;
      });
    return true;
  };
}
inline ValueReader<Entity*> EntityAt() {
  return [](FieldSource& s, Entity*& out) {
    std::string path;
    if (!s.Path(path, nullptr)) return false;
    if (s.applying()) s.Bind([slot = &out, path](Entity& root) { *slot = EntityAtPath(root, path); });
    return true;
  };
}
inline ValueReader<Node*> NodeAt() {
  return [](FieldSource& s, Node*& out) {
    std::string path;
    if (!s.Path(path, nullptr)) return false;
    if (s.applying())
      s.Bind([slot = &out, path](Entity& root) {
        Entity* e = EntityAtPath(root, path);
        *slot = e != nullptr ? &e->node() : nullptr;
      });
    return true;
  };
}

}  // namespace Read
