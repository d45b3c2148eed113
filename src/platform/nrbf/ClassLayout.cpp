/*
 * Member lookup by name and layout comparison, both linear walks in declaration order.
 */
#include "platform/nrbf/ClassLayout.h"

namespace nrbf {

std::optional<std::size_t> ClassLayout::indexOf(std::string_view memberName) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    // With duplicate names the first one wins.
    if (members[i].name == memberName) return i;
  }
  return std::nullopt;
}

bool ClassLayout::operator==(const ClassLayout& other) const {
  if (name != other.name || libraryName != other.libraryName ||
      hasMemberTypes != other.hasMemberTypes || members.size() != other.members.size()) {
    return false;
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name != other.members[i].name) return false;
    // Types are compared only when declared; the check above has already made hasMemberTypes equal
    // on both sides.
    if (hasMemberTypes && !(members[i].type == other.members[i].type)) return false;
  }
  return true;
}

}  // namespace nrbf
