#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/SaveData.h"
#include "platform/nrbf/NrbfWriter.h"

namespace StandardAssets {

// The save record in the file format the game has always used: one MS-NRBF
// object graph rooted at StandardAssets.SaveData, with the car list as a
// standard generic list of Vantor.CarSystem.CarManager+CarTypes.
class SaveFile {
 public:
  // The library name the record's types are written under.
  static constexpr const char* kLibrary = "Ironroad, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  struct Problem {
    std::string message;
    std::size_t offset = 0;  // in the file; 0 when the fault is in the decoded graph
  };

  // The file's bytes for a record.
  static std::vector<uint8_t> Encode(const SaveData& record);

  // The same bytes, record after record, into kept room: the record's graph is
  // built once (again when the car list's capacity changes) and its values are
  // set in place, and the writer keeps its output, so a save allocates nothing.
  class Encoder {
   public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    // Good until the next call.
    std::span<const uint8_t> Encode(const SaveData& record);

    // The record's graph for one capacity of the car list (SaveFile.cpp; Encode builds one too).
    struct Shape;

   private:
    std::unique_ptr<Shape> shape_;
    nrbf::NrbfWriter writer_;
  };

  // Fills `record` from a file; on failure returns why and leaves `record` untouched.
  // Any standard writer's form of the record is accepted: other library names,
  // larger capacities, leftover slots, a null list.
  static std::optional<Problem> Decode(std::span<const uint8_t> bytes, SaveData& record);
};

}  // namespace StandardAssets
