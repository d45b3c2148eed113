#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SaveData.h"

namespace StandardAssets {

// The fields of the save record, one row each in file order: the name the save
// file, the boot and the save tool all spell it by, where it lives in SaveData,
// and the values the game accepts for it. A new field is a new row here (and a
// member of SaveData); nothing else spells its name.
class SaveFields {
 public:
  enum class Kind { flag, count, cars };

  struct Field {
    std::string_view name;
    Kind kind;
    bool SaveData::*flag = nullptr;      // Kind::flag
    int32_t SaveData::*count = nullptr;  // Kind::count
    int32_t least = 0;                   // Kind::count: the smallest value the game plays with
    int32_t most = 0;                    // Kind::count: the largest
    std::string_view meaning;            // one line for the save tool's help
  };

  static constexpr int32_t kMostCount = std::numeric_limits<int32_t>::max();

  // The rows, in file order (defined below the class).
  static const std::array<Field, 6> kFields;

  // The row of that name; nullptr when the record has no such field.
  static const Field* Find(std::string_view name);
  // Why a count is outside its field's bounds ("-5 is below 0"); empty when it is inside.
  static std::string OutOfBounds(const Field& field, int64_t value);
  // Brings every count of the record into its bounds, as the game must play it.
  // One line for each field changed: "coins: -1000000 is below 0, using 0".
  static std::vector<std::string> Clamp(SaveData& record);
};

inline constexpr std::array<SaveFields::Field, 6> SaveFields::kFields = {{
    {.name = "privacyPolicyAccepted",
     .kind = SaveFields::Kind::flag,
     .flag = &SaveData::privacyPolicyAccepted,
     .meaning = "kept for the file; the game never reads it"},
    {.name = "levelStarts",
     .kind = SaveFields::Kind::count,
     .count = &SaveData::levelStarts,
     .least = 0,
     .most = kMostCount,
     .meaning = "runs started over the life of the install"},
    {.name = "level",
     .kind = SaveFields::Kind::count,
     .count = &SaveData::level,
     .least = 0,
     .most = kMostCount,
     .meaning = "the number of levels completed (0 for a new player); the level played next is\n"
                "labelled one more (level=4 plays LEVEL 5), shown by save show as levelShown"},
    {.name = "coins", .kind = SaveFields::Kind::count, .count = &SaveData::coins, .least = 0, .most = kMostCount,
     .meaning = "the coin balance"},
    {.name = "levelLost",
     .kind = SaveFields::Kind::flag,
     .flag = &SaveData::levelLost,
     .meaning = "the last finished run was lost (the cars then take less damage)"},
    {.name = "cars",
     .kind = SaveFields::Kind::cars,
     .meaning = "the convoy's car types at the end of the last run, in convoy order"},
}};

}  // namespace StandardAssets
