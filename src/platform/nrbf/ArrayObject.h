#pragma once

#include <cstdint>
#include <memory_resource>
#include <vector>

#include "platform/nrbf/TypeInfo.h"
#include "platform/nrbf/Value.h"

namespace nrbf {

// An array of any rank: its shape, lengths, element type and elements in row-major order.
// Owned by a Graph; values refer to it by address. Made with a Graph's memory (see
// Graph::memory), its vectors take their room from that graph.
struct ArrayObject {
  ArrayObject() = default;
  explicit ArrayObject(std::pmr::memory_resource* memory)
      : lengths(memory), lowerBounds(memory), elements(memory) {}

  // Numbered as on the wire. The offset shapes carry a lower bound per dimension.
  enum class Shape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
  };

  Shape shape = Shape::Single;
  std::pmr::vector<std::int32_t> lengths;      // one per dimension; Single and Jagged have one
  std::pmr::vector<std::int32_t> lowerBounds;  // one per dimension for the offset shapes, else empty
  TypeInfo elementType;
  std::pmr::vector<Value> elements;  // as many as the lengths multiply to
  // See ClassObject::isNested; the standard writer never nests an array.
  bool isNested = false;

  static constexpr bool hasLowerBounds(Shape shape) {
    return shape == Shape::SingleOffset || shape == Shape::JaggedOffset ||
           shape == Shape::RectangularOffset;
  }
};

}  // namespace nrbf
