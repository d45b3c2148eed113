#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/nrbf/PrimitiveType.h"

namespace nrbf {

struct ClassObject;
struct ArrayObject;

// One slot of the graph: a class member or an array element. It holds null, a primitive, a
// string, or a reference to a class instance or array owned by the Graph. Strings are values:
// the writer writes each distinct text once and refers back to it, as the standard writer does
// for interned text. Primitives keep their wire bits, so a NaN or a DateTime kind survives a
// round trip untouched.
class Value {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, String, Class, Array };

  Value() = default;  // null

  static Value null() { return Value(); }
  static Value boolean(bool value);
  static Value byte(std::uint8_t value);
  static Value sbyte(std::int8_t value);
  static Value character(char16_t value);  // one UTF-16 unit, as a .NET char
  static Value int16(std::int16_t value);
  static Value uint16(std::uint16_t value);
  static Value int32(std::int32_t value);
  static Value uint32(std::uint32_t value);
  static Value int64(std::int64_t value);
  static Value uint64(std::uint64_t value);
  static Value float32(float value);
  static Value float64(double value);
  static Value timeSpan(std::int64_t ticks);
  // Ticks in the low 62 bits and the kind (unspecified, UTC, local) in the top two.
  static Value dateTime(std::uint64_t raw);
  // Decimal travels as its invariant-culture text ("12.50"); the text is kept as written.
  static Value decimal(std::string text);
  // Any primitive but Decimal from its wire bits; bits past the wire width are dropped and a
  // Boolean is 0 or 1.
  static Value fromBits(PrimitiveType type, std::uint64_t bits);
  static Value string(std::string text);
  static Value string(std::shared_ptr<const std::string> text);
  static Value object(ClassObject& object) { return Value(Kind::Class, &object); }
  static Value object(ArrayObject& array) { return Value(Kind::Array, &array); }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  // The primitive kind, or nothing for values that are not primitives.
  std::optional<PrimitiveType> primitiveType() const;
  // Wire bits of a primitive other than Decimal, zero-extended; 0 for anything else.
  std::uint64_t bits() const { return bits_; }

  // Each accessor answers only for a value of exactly that kind, so reading untrusted data
  // is one test per member.
  std::optional<bool> asBool() const;
  std::optional<std::uint8_t> asByte() const;
  std::optional<std::int8_t> asSByte() const;
  std::optional<char16_t> asChar() const;
  std::optional<std::int16_t> asInt16() const;
  std::optional<std::uint16_t> asUInt16() const;
  std::optional<std::int32_t> asInt32() const;
  std::optional<std::uint32_t> asUInt32() const;
  std::optional<std::int64_t> asInt64() const;
  std::optional<std::uint64_t> asUInt64() const;
  std::optional<float> asFloat32() const;
  std::optional<double> asFloat64() const;
  std::optional<std::int64_t> asTimeSpan() const;
  std::optional<std::uint64_t> asDateTime() const;
  const std::string* asDecimal() const;
  const std::string* asString() const;
  ClassObject* asClass() { return kind_ == Kind::Class ? static_cast<ClassObject*>(object_) : nullptr; }
  const ClassObject* asClass() const {
    return kind_ == Kind::Class ? static_cast<const ClassObject*>(object_) : nullptr;
  }
  ArrayObject* asArray() { return kind_ == Kind::Array ? static_cast<ArrayObject*>(object_) : nullptr; }
  const ArrayObject* asArray() const {
    return kind_ == Kind::Array ? static_cast<const ArrayObject*>(object_) : nullptr;
  }

  // Shared text of a string or decimal; the reader hands the same text to every reference.
  const std::shared_ptr<const std::string>& sharedText() const { return text_; }

  // Short human-readable form for messages: "Int32 50", "String \"x\"", "Class Foo".
  std::string describe() const;

  // Same kind and the same primitive bits, text or referenced object (by identity).
  bool operator==(const Value& other) const;

 private:
  Value(Kind kind, void* object) : kind_(kind), object_(object) {}

  std::optional<std::uint64_t> bitsIf(PrimitiveType type) const;

  Kind kind_ = Kind::Null;
  PrimitiveType primitive_ = PrimitiveType::Boolean;
  std::uint64_t bits_ = 0;
  void* object_ = nullptr;
  std::shared_ptr<const std::string> text_;
};

}  // namespace nrbf
