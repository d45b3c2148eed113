#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/TypeInfo.h"

namespace nrbf {

// The shape of a class as a record declares it: its full name, its library, and its members
// in the order their values follow. Instances share one layout (see ClassObject), the way later
// records of a class point back to the first one's metadata.
struct ClassLayout {
  struct Member {
    std::string name;
    TypeInfo type;  // ignored when the layout has no member types
  };

  std::string name;         // full type name, "StandardAssets.SaveData"
  std::string libraryName;  // empty for the system library (mscorlib)
  std::vector<Member> members;
  // False for the records that leave the member types out; each value then carries its own
  // record (primitives as MemberPrimitiveTyped).
  bool hasMemberTypes = true;

  std::optional<std::size_t> indexOf(std::string_view memberName) const;

  // Names, library, member names and, when both carry them, member types.
  bool operator==(const ClassLayout& other) const;
};

}  // namespace nrbf
