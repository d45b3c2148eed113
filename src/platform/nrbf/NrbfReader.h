#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/nrbf/Graph.h"
#include "platform/nrbf/Result.h"

namespace nrbf {

// Decodes one MS-NRBF message (a serialised object graph, as a save file holds) into a Graph.
// The input is untrusted: every read is bounds-checked, lengths and counts are checked against
// the bytes left before anything is allocated, the graph may grow to at most a fixed multiple
// of the input size, and nested records are limited in depth. Any problem is an Error with the
// offset of the field or record at fault; nothing throws.
//
// Reads every record a writer emits for object graphs: the header, libraries, the class
// records with and without member types (ClassWithId included), strings, all array records,
// member primitives, references (forward ones too), nulls and null runs, and the end record.
// Remoting calls are refused. Object ids are mapped, never assumed (the graph does not keep
// them, nor the header id); nothing may follow the end record.
class NrbfReader {
 public:
  struct Limits {
    // Container records (classes, arrays) nested inside one another; at most 256 is honoured.
    std::size_t maxNesting = 64;
    // Bytes the decoded graph may take, counted as values, objects, layouts and copied text.
    std::size_t maxGraphBytes = 0;  // 0: kGraphBytesPerInputByte × input size + kGraphBytesFloor
  };
  static constexpr std::size_t kGraphBytesPerInputByte = 64;
  static constexpr std::size_t kGraphBytesFloor = 64 * 1024;

  // The limits read() applies to an input of this size.
  static Limits limitsFor(std::size_t inputSize);

  static Result<Graph> read(std::span<const std::uint8_t> bytes);
  static Result<Graph> read(std::span<const std::uint8_t> bytes, const Limits& limits);
};

}  // namespace nrbf
