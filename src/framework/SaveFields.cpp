/*
 * Looks up rows of the field table by name and checks counts against each row's bounds; Clamp
 * applies the same check to a whole record and changes it in place.
 */
#include "framework/SaveFields.h"

namespace StandardAssets {

const SaveFields::Field* SaveFields::Find(std::string_view name) {
  for (const Field& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

std::string SaveFields::OutOfBounds(const Field& field, int64_t value) {
  if (value < field.least) return std::to_string(value) + " is below " + std::to_string(field.least);
  if (value > field.most) return std::to_string(value) + " is above " + std::to_string(field.most);
  return {};
}

std::vector<std::string> SaveFields::Clamp(SaveData& record) {
  std::vector<std::string> changed;
  for (const Field& f : kFields) {
    if (f.kind != Kind::count) continue;
    int32_t& value = record.*f.count;
    const std::string why = OutOfBounds(f, value);
    if (why.empty()) continue;
    // OutOfBounds gave a reason, so a value not below least must be above most: -5 coins become 0.
    value = value < f.least ? f.least : f.most;
    changed.push_back(std::string(f.name) + ": " + why + ", using " + std::to_string(value));
  }
  return changed;
}

}  // namespace StandardAssets
