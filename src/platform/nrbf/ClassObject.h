#pragma once

#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/ClassLayout.h"
#include "platform/nrbf/Value.h"

namespace nrbf {

// An instance of a class: its layout and one value per member, in layout order. Owned by a
// Graph; values refer to it by address. The values of the objects a Graph makes live in that
// graph's memory (see Graph::memory).
struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::pmr::vector<Value> values;
  // Written nested inside the record that first refers to it, with a negative id, as the
  // standard writer does for structs and boxed enums held in typed fields and arrays.
  // Otherwise it gets a record of its own after the referring one and a MemberReference.
  // The reader sets it for records it found nested. It is a placement choice only: graph
  // comparison ignores it, and the writer places the root, and anything nested too deep,
  // on its own.
  bool isNested = false;

  const std::string& className() const { return layout->name; }
  // The value of the first member of that name, or null when there is none.
  const Value* member(std::string_view name) const;
  Value* member(std::string_view name);
  // Sets the named member; false when the layout has no such member.
  bool set(std::string_view name, Value value);
};

}  // namespace nrbf
