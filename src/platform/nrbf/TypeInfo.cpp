/*
 * Builds descriptions of declared types and compares them. The factories start from a default
 * TypeInfo and fill in only the fields their kind uses, leaving the rest at their defaults.
 * Comparison checks the kind first and then just those same fields.
 */
#include "platform/nrbf/TypeInfo.h"

#include <utility>

namespace nrbf {

TypeInfo TypeInfo::primitive(PrimitiveType type) {
  TypeInfo info;
  info.binaryType = BinaryType::Primitive;
  info.primitiveType = type;
  return info;
}

TypeInfo TypeInfo::string() {
  TypeInfo info;
  info.binaryType = BinaryType::String;
  return info;
}

// Relies on binaryType defaulting to Object in the struct, so changing that default would change
// this result.
TypeInfo TypeInfo::object() { return TypeInfo{}; }

TypeInfo TypeInfo::systemClass(std::string className) {
  TypeInfo info;
  info.binaryType = BinaryType::SystemClass;
  info.className = std::move(className);
  return info;
}

TypeInfo TypeInfo::ofClass(std::string className, std::string libraryName) {
  TypeInfo info;
  info.binaryType = BinaryType::Class;
  info.className = std::move(className);
  info.libraryName = std::move(libraryName);
  return info;
}

TypeInfo TypeInfo::objectArray() {
  TypeInfo info;
  info.binaryType = BinaryType::ObjectArray;
  return info;
}

TypeInfo TypeInfo::stringArray() {
  TypeInfo info;
  info.binaryType = BinaryType::StringArray;
  return info;
}

TypeInfo TypeInfo::primitiveArray(PrimitiveType type) {
  TypeInfo info;
  info.binaryType = BinaryType::PrimitiveArray;
  info.primitiveType = type;
  return info;
}

// An Int32 element and an Int32 array share primitiveType but differ in kind, so they are unequal.
bool TypeInfo::operator==(const TypeInfo& other) const {
  if (binaryType != other.binaryType) return false;
  switch (binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      return primitiveType == other.primitiveType;
    case BinaryType::SystemClass:
      return className == other.className;
    case BinaryType::Class:
      // Equal class names from two different libraries are different types.
      return className == other.className && libraryName == other.libraryName;
    case BinaryType::String:
    case BinaryType::Object:
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
      return true;
  }
  // Reached only if binaryType holds a number outside the enum; such a TypeInfo is unequal even to
  // itself.
  return false;
}

}  // namespace nrbf
