#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/math/KeyCurve.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

class Entity;
class FieldTableBase;
struct Template;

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
