#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Entity.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

struct Template;
class FieldTableBase;

// One value of a data file, as a field reads it. The data reader implements it
// over the parsed file; a field never sees the file format. Every read checks
// the value's type and bounds, writes `out` only when the value is good and
// otherwise reports one fault at the value's field path ("otherSettings.fadeTime:
// expected a number from 0.01 to 10") and returns false, so the field keeps its
// default.
class FieldSource {
 public:
  virtual ~FieldSource() = default;

  virtual bool Number(float& out, float min, float max) = 0;
  virtual bool Integer(int32_t& out, int32_t min, int32_t max) = 0;
  virtual bool Bool(bool& out) = 0;
  virtual bool Text(std::string& out, size_t maxLength) = 0;
  virtual bool Vector2(Vec2& out, float min, float max) = 0;
  virtual bool Vector3(Vec3& out, float min, float max) = 0;
  // [r, g, b] or [r, g, b, a], channels in 0..1.
  virtual bool Colour(Rgba& out) = 0;
  // A name out of `names`; out is its index.
  virtual bool Choice(size_t& out, const std::vector<std::string>& names) = 0;
  // Keys as [time, value] or [time, value, inTangent, outTangent], every number within min..max.
  virtual bool Curve(KeyCurve& out, float min, float max, size_t maxKeys) = 0;
  // A template by its name in the resources. While data files are still being
  // read the name is checked (and out set) once every file is in.
  virtual bool TemplateName(const Template*& out) = 0;
  // An object whose keys are read by the fields of `table` (object may be null
  // while a file is only being checked).
  virtual bool Record(const FieldTableBase& table, void* object) = 0;
  // A list of at most maxCount values: resize(n) is told the count, then
  // read(element, i) reads each one. A bad element keeps its default.
  virtual bool List(size_t maxCount, const std::function<void(size_t)>& resize,
                    const std::function<void(FieldSource&, size_t)>& read) = 0;
  // A path of child names below the root of the tree being built ("Turret/Muzzle";
  // "" is the root itself). Where the tree is known it is checked to exist and,
  // with `component`, to carry a component of that type.
  virtual bool Path(std::string& out, const std::type_info* component) = 0;
  // True when the value is applied to a live object (not only checked):
  // references are bound then, through Bind, once the whole tree is built.
  virtual bool applying() const = 0;
  virtual void Bind(std::function<void(Entity& root)> bind) = 0;
};

// How one value of type V is read: true when out was set.
template <class V>
using FieldSpec = std::function<bool(FieldSource&, V&)>;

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

 protected:
  std::vector<Field> fields_;
};

template <class T>
class FieldTable : public FieldTableBase {
 public:
  // A member of T (or of a base of T), filled in place.
  template <class V, class Owner>
  FieldTable& Add(std::string key, V Owner::*member, FieldSpec<V> spec) {
    static_assert(std::is_base_of_v<Owner, T>, "the member must belong to the record or a base of it");
    fields_.push_back({std::move(key), [member, spec = std::move(spec)](FieldSource& source, void* record) {
                         if (record != nullptr) {
                           spec(source, static_cast<T*>(record)->*member);
                         } else {
                           V scratch{};
                           spec(source, scratch);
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
  template <class V>
  FieldTable& Set(std::string key, FieldSpec<V> spec, std::function<void(T&, const V&)> set) {
    fields_.push_back({std::move(key), [spec = std::move(spec), set = std::move(set)](FieldSource& source, void* record) {
                         V value{};
                         if (spec(source, value) && record != nullptr) set(*static_cast<T*>(record), value);
                       }});
    return *this;
  }
};

// The kinds of value a field can hold.
namespace Read {

inline FieldSpec<float> Number(float min, float max) {
  return [min, max](FieldSource& s, float& out) { return s.Number(out, min, max); };
}
inline FieldSpec<int32_t> Integer(int32_t min, int32_t max) {
  return [min, max](FieldSource& s, int32_t& out) { return s.Integer(out, min, max); };
}
inline FieldSpec<bool> Bool() {
  return [](FieldSource& s, bool& out) { return s.Bool(out); };
}
inline FieldSpec<std::string> Text(size_t maxLength) {
  return [maxLength](FieldSource& s, std::string& out) { return s.Text(out, maxLength); };
}
inline FieldSpec<Vec2> Vector2(float min, float max) {
  return [min, max](FieldSource& s, Vec2& out) { return s.Vector2(out, min, max); };
}
inline FieldSpec<Vec3> Vector3(float min, float max) {
  return [min, max](FieldSource& s, Vec3& out) { return s.Vector3(out, min, max); };
}
inline FieldSpec<Rgba> Colour() {
  return [](FieldSource& s, Rgba& out) { return s.Colour(out); };
}
inline FieldSpec<KeyCurve> Curve(float min, float max, size_t maxKeys) {
  return [min, max, maxKeys](FieldSource& s, KeyCurve& out) { return s.Curve(out, min, max, maxKeys); };
}
inline FieldSpec<const Template*> TemplateName() {
  return [](FieldSource& s, const Template*& out) { return s.TemplateName(out); };
}

// An enumeration written by its value names.
template <class E>
FieldSpec<E> Choice(std::vector<std::pair<std::string, E>> values) {
  std::vector<std::string> names;
  for (const auto& v : values) names.push_back(v.first);
  return [values = std::move(values), names = std::move(names)](FieldSource& s, E& out) {
    size_t index = 0;
    if (!s.Choice(index, names)) return false;
    out = values[index].second;
    return true;
  };
}

// A nested record read by its own table, which must outlive the spec.
template <class R>
FieldSpec<R> RecordOf(const FieldTable<R>& table) {
  return [&table](FieldSource& s, R& out) { return s.Record(table, &out); };
}

template <class V>
FieldSpec<std::vector<V>> ListOf(FieldSpec<V> element, size_t maxCount) {
  return [element = std::move(element), maxCount](FieldSource& s, std::vector<V>& out) {
    return s.List(
        maxCount, [&out](size_t n) { out.assign(n, V{}); },
        [&out, &element](FieldSource& e, size_t i) { element(e, out[i]); });
  };
}

// A reference to an entity, its node or one of its components inside the tree
// being built, written as a child path.
inline Entity* EntityAtPath(Entity& root, const std::string& path) {
  return path.empty() ? &root : root.FindChild(path);
}
template <class C>
FieldSpec<C*> ComponentAt() {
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
inline FieldSpec<Entity*> EntityAt() {
  return [](FieldSource& s, Entity*& out) {
    std::string path;
    if (!s.Path(path, nullptr)) return false;
    if (s.applying()) s.Bind([slot = &out, path](Entity& root) { *slot = EntityAtPath(root, path); });
    return true;
  };
}
inline FieldSpec<Node*> NodeAt() {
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
