#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Result.h"

namespace nrbf {

// Encodes a Graph the way the standard writer (FormatterTypeStyle.TypesAlways) lays out the
// same object graph, so a save written here is byte for byte what the game has always written:
//  - ids come from one counter starting at 1: the root first, then each library, string and
//    object as it is first met; objects nested in place (isNested) take the counter negated;
//  - the root and every object that is not nested get a record of their own, in the order
//    they were first referred to, and a MemberReference wherever they are used;
//  - a library record comes just before the first record that needs it, which for a class is
//    before the record itself: its own library, then those of its members' values and types;
//  - the first instance of a class layout gets the full record (with member types when the
//    layout has them, the system variant when it has no library); later instances of an
//    equal layout get ClassWithId pointing back at it;
//  - each distinct string text is written in place the first time and referred to after;
//  - single zero-based arrays of primitives, strings and objects get their compact records,
//    every other array a BinaryArray; runs of null elements become ObjectNullMultiple256 or
//    ObjectNullMultiple, a lone null ObjectNull; primitives in untyped slots become
//    MemberPrimitiveTyped.
// A graph the writer cannot express (a typed member holding another type, an element count
// that does not match the lengths, a root that is not an object or a string, …) is an Error.
class NrbfWriter {
 public:
  // Objects nest at most this deep, as the reader's default limit allows; deeper nested
  // objects are written as records of their own instead.
  static constexpr std::size_t kMaxNesting = 64;

  static Result<std::vector<std::uint8_t>> write(const Graph& graph);

  // A writer that keeps its output and work lists from one message to the next: writing a
  // message no larger than one it wrote before allocates nothing. The same encoding.
  NrbfWriter();
  ~NrbfWriter();
  NrbfWriter(const NrbfWriter&) = delete;
  NrbfWriter& operator=(const NrbfWriter&) = delete;
  // The message's bytes, good until the next encode; an Error when the graph cannot be written.
  Result<std::span<const std::uint8_t>> encode(const Graph& graph);

  // The output and work lists of one write (NrbfWriter.cpp).
  struct Lists;

 private:
  std::unique_ptr<Lists> lists_;
};

}  // namespace nrbf
