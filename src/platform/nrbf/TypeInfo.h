#pragma once

#include <cstdint>
#include <string>

#include "platform/nrbf/PrimitiveType.h"

namespace nrbf {

// What a class member or an array element is declared as, numbered as on the wire.
enum class BinaryType : std::uint8_t {
  Primitive = 0,       // raw value of primitiveType, no record around it
  String = 1,
  Object = 2,          // any value, each carried by a record
  SystemClass = 3,     // a class of the system library, named by className
  Class = 4,           // a class of libraryName, named by className
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,  // an array of primitiveType
};

// The declared type of a member or array element. Only the fields the kind uses are
// meaningful, and only those take part in comparison.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitiveType = PrimitiveType::Boolean;  // Primitive, PrimitiveArray
  std::string className;                                 // SystemClass, Class
  std::string libraryName;                               // Class

  static TypeInfo primitive(PrimitiveType type);
  static TypeInfo string();
  static TypeInfo object();
  static TypeInfo systemClass(std::string className);
  static TypeInfo ofClass(std::string className, std::string libraryName);
  static TypeInfo objectArray();
  static TypeInfo stringArray();
  static TypeInfo primitiveArray(PrimitiveType type);

  bool operator==(const TypeInfo& other) const;
};

}  // namespace nrbf
