/*
 * Access to values by member name, resolved through the shared layout on each call.
 */
#include "platform/nrbf/ClassObject.h"

#include <utility>

namespace nrbf {

const Value* ClassObject::member(std::string_view name) const {
  if (!layout) return nullptr;
  auto index = layout->indexOf(name);
  // values can be resized separately from the layout, so the index is checked against both.
  if (!index || *index >= values.size()) return nullptr;
  return &values[*index];
}

Value* ClassObject::member(std::string_view name) {
  return const_cast<Value*>(static_cast<const ClassObject*>(this)->member(name));
}

bool ClassObject::set(std::string_view name, Value value) {
  Value* slot = member(name);
  if (!slot) return false;
  *slot = std::move(value);
  return true;
}

}  // namespace nrbf
