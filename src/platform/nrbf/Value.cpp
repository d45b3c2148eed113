/*
 * Creates, reads, compares and prints single graph values. Primitives other than Decimal are held
 * as raw bits in one 64-bit field, trimmed by fromBits to what their type carries, while Decimal
 * and String hold shared, constant text. The typed accessors go through bitsIf, which checks the
 * type before they turn the bits back into a C++ value. Equality and describe depend on that
 * trimming, so new ways to make a primitive should also go through fromBits.
 */
#include "platform/nrbf/Value.h"

#include <bit>
#include <cassert>
#include <cstdio>
#include <utility>

#include "platform/nrbf/ArrayObject.h"
#include "platform/nrbf/ClassObject.h"

namespace nrbf {

Value Value::fromBits(PrimitiveType type, std::uint64_t bits) {
  if (type == PrimitiveType::Decimal) return decimal(std::string());  // a Decimal has no bits
  // Keep only what the wire carries, so equal values compare equal after a round trip.
  if (type == PrimitiveType::Boolean) {
    // Any nonzero input becomes 1; otherwise 1 and 2 would both read as true yet compare unequal,
    // since equality looks at the bits.
    bits = bits != 0 ? 1 : 0;
  } else if (type == PrimitiveType::Char) {
    // Char needs its own case because fixedSize gives 0 for it. One 16-bit unit is kept, so
    // 0x1F600 becomes 0xF600.
    bits &= 0xFFFF;
  } else if (const std::size_t size = fixedSize(type); size > 0 && size < 8) {
    // For Int16 the size is 2 and the mask 0xFFFF, so 0x12345 becomes 0x2345. Eight-byte types
    // must stay out of this branch, as shifting a 64-bit value by 64 is undefined.
    bits &= (std::uint64_t{1} << (8 * size)) - 1;
  }
  Value value;
  value.kind_ = Kind::Primitive;
  value.primitive_ = type;
  value.bits_ = bits;
  return value;
}

Value Value::boolean(bool value) { return fromBits(PrimitiveType::Boolean, value ? 1 : 0); }
Value Value::byte(std::uint8_t value) { return fromBits(PrimitiveType::Byte, value); }
Value Value::sbyte(std::int8_t value) {
  // Going through the unsigned type of the same width zero-extends, so -1 is stored as 0xFF and
  // not as 64 one bits.
  return fromBits(PrimitiveType::SByte, static_cast<std::uint8_t>(value));
}
Value Value::character(char16_t value) { return fromBits(PrimitiveType::Char, value); }
Value Value::int16(std::int16_t value) {
  return fromBits(PrimitiveType::Int16, static_cast<std::uint16_t>(value));
}
Value Value::uint16(std::uint16_t value) { return fromBits(PrimitiveType::UInt16, value); }
Value Value::int32(std::int32_t value) {
  return fromBits(PrimitiveType::Int32, static_cast<std::uint32_t>(value));
}
Value Value::uint32(std::uint32_t value) { return fromBits(PrimitiveType::UInt32, value); }
Value Value::int64(std::int64_t value) {
  return fromBits(PrimitiveType::Int64, static_cast<std::uint64_t>(value));
}
Value Value::uint64(std::uint64_t value) { return fromBits(PrimitiveType::UInt64, value); }
Value Value::float32(float value) {
  // The bit pattern is kept, not the numeric value, so 0.0 and -0.0 compare unequal and a NaN
  // equals another with the same bits.
  return fromBits(PrimitiveType::Single, std::bit_cast<std::uint32_t>(value));
}
Value Value::float64(double value) {
  return fromBits(PrimitiveType::Double, std::bit_cast<std::uint64_t>(value));
}
Value Value::timeSpan(std::int64_t ticks) {
  return fromBits(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks));
}
Value Value::dateTime(std::uint64_t raw) { return fromBits(PrimitiveType::DateTime, raw); }

Value Value::decimal(std::string text) {
  Value value;
  value.kind_ = Kind::Primitive;
  value.primitive_ = PrimitiveType::Decimal;
  value.text_ = std::make_shared<const std::string>(std::move(text));
  return value;
}

Value Value::string(std::string text) {
  return string(std::make_shared<const std::string>(std::move(text)));
}

Value Value::string(std::shared_ptr<const std::string> text) {
  assert(text && "Value::string needs text; use Value::null() for a null string");
  // With asserts compiled out, a null pointer becomes empty text, because describe and operator==
  // dereference text_ of a String without a test.
  if (!text) text = std::make_shared<const std::string>();
  Value value;
  value.kind_ = Kind::String;
  value.text_ = std::move(text);
  return value;
}

std::optional<PrimitiveType> Value::primitiveType() const {
  if (kind_ != Kind::Primitive) return std::nullopt;
  return primitive_;
}

// The type must match exactly and nothing is converted: an Int32 holding 5 gives nullopt when
// asked for as Int64.
std::optional<std::uint64_t> Value::bitsIf(PrimitiveType type) const {
  if (kind_ != Kind::Primitive || primitive_ != type) return std::nullopt;
  return bits_;
}

std::optional<bool> Value::asBool() const {
  auto bits = bitsIf(PrimitiveType::Boolean);
  if (!bits) return std::nullopt;
  return *bits != 0;
}

// The last parameter is pasted after PrimitiveType:: and has nothing to do with the Kind enum. The
// cast to Type narrows the bits and brings back the sign, so a stored 0xFF reads as -1 through
// asSByte.
#define NRBF_ACCESSOR(Name, Type, Kind)                       \
  std::optional<Type> Value::Name() const {                   \
    auto bits = bitsIf(PrimitiveType::Kind);                  \
    if (!bits) return std::nullopt;                           \
    return static_cast<Type>(*bits);                          \
  }
NRBF_ACCESSOR(asByte, std::uint8_t, Byte)
NRBF_ACCESSOR(asSByte, std::int8_t, SByte)
NRBF_ACCESSOR(asChar, char16_t, Char)
NRBF_ACCESSOR(asInt16, std::int16_t, Int16)
NRBF_ACCESSOR(asUInt16, std::uint16_t, UInt16)
NRBF_ACCESSOR(asInt32, std::int32_t, Int32)
NRBF_ACCESSOR(asUInt32, std::uint32_t, UInt32)
NRBF_ACCESSOR(asInt64, std::int64_t, Int64)
NRBF_ACCESSOR(asUInt64, std::uint64_t, UInt64)
NRBF_ACCESSOR(asTimeSpan, std::int64_t, TimeSpan)
NRBF_ACCESSOR(asDateTime, std::uint64_t, DateTime)
#undef NRBF_ACCESSOR

std::optional<float> Value::asFloat32() const {
  auto bits = bitsIf(PrimitiveType::Single);
  if (!bits) return std::nullopt;
  // bit_cast needs equal sizes, hence the narrowing first; fromBits has already cleared the upper
  // half.
  return std::bit_cast<float>(static_cast<std::uint32_t>(*bits));
}

std::optional<double> Value::asFloat64() const {
  auto bits = bitsIf(PrimitiveType::Double);
  if (!bits) return std::nullopt;
  return std::bit_cast<double>(*bits);
}

// The pointer is borrowed from the shared text and must not outlive the last holder of it.
const std::string* Value::asDecimal() const {
  if (kind_ != Kind::Primitive || primitive_ != PrimitiveType::Decimal) return nullptr;
  return text_.get();
}

const std::string* Value::asString() const {
  return kind_ == Kind::String ? text_.get() : nullptr;
}

std::string Value::describe() const {
  switch (kind_) {
    case Kind::Null:
      return "null";
    case Kind::String:
      return "String \"" + *text_ + "\"";
    case Kind::Class: {
      const ClassObject* object = asClass();
      return "Class " + (object->layout ? object->layout->name : std::string("(no layout)"));
    }
    case Kind::Array:
      return "Array of " + std::to_string(asArray()->elements.size());
    case Kind::Primitive:
      break;
  }
  std::string text = primitiveTypeName(primitive_);
  text += ' ';
  switch (primitive_) {
    case PrimitiveType::Decimal:
      return text + *text_;
    case PrimitiveType::Boolean:
      return text + (bits_ ? "true" : "false");
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan: {
      // Sign-extend from the wire width.
      const unsigned width = static_cast<unsigned>(fixedSize(primitive_)) * 8;
      const std::uint64_t sign = std::uint64_t{1} << (width - 1);
      // Flipping the sign bit and subtracting it again extends the sign. Int16 -2 is stored as
      // 0xFFFE: with sign 0x8000 the flip gives 0x7FFE, and subtracting 0x8000 gives -2. A stored
      // 5 becomes 0x8005 and then 5 again.
      const std::int64_t value = static_cast<std::int64_t>((bits_ ^ sign) - sign);
      return text + std::to_string(value);
    }
    case PrimitiveType::Single:
      return text + std::to_string(*asFloat32());
    case PrimitiveType::Double:
      return text + std::to_string(*asFloat64());
    case PrimitiveType::Char: {
      char code[16];
      // The bits are at most 0xFFFF here, so the text is six characters plus the terminator and
      // fits the buffer.
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bits_));
      return text + code;
    }
    default:
      // The unsigned integers and DateTime end up here, the latter printed as its raw number and
      // not as a date.
      return text + std::to_string(bits_);
  }
}

bool Value::operator==(const Value& other) const {
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::Null:
      return true;
    case Kind::Primitive:
      if (primitive_ != other.primitive_) return false;
      // Decimals compare as text, so "1.0" and "1.00" are different values.
      if (primitive_ == PrimitiveType::Decimal) return *text_ == *other.text_;
      return bits_ == other.bits_;
    case Kind::String:
      return *text_ == *other.text_;
    case Kind::Class:
    case Kind::Array:
      // Only the object_ fields are compared; members and elements are not walked here.
      return object_ == other.object_;
  }
  return false;
}

}  // namespace nrbf
