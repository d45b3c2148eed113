#pragma once

#include <cstdint>
#include <vector>

namespace StandardAssets {

// All progress of the player: held in memory as SA::SaveData, stored whole in
// the save file. Members in file order; the defaults are a new player's.
struct SaveData {
  // The car list behaves as the standard generic list the file format stores:
  // a backing array whose length is the capacity (0, then 4, 8, 16 … as it
  // grows), a count, and a change counter. Slots past the count keep whatever
  // they held, exactly as such a list leaves them.
  class CarList {
   public:
    int32_t Count() const { return size_; }
    int32_t operator[](int32_t i) const { return items_[static_cast<size_t>(i)]; }
    void Add(int32_t type) {
      if (size_ == static_cast<int32_t>(items_.size())) items_.resize(items_.empty() ? 4 : items_.size() * 2);
      items_[static_cast<size_t>(size_++)] = type;
      ++version_;
    }
    void Clear() {
      size_ = 0;
      ++version_;
    }
    std::vector<int32_t> ToVector() const { return {items_.begin(), items_.begin() + size_}; }

    // The stored form, for the save file.
    const std::vector<int32_t>& items() const { return items_; }
    int32_t version() const { return version_; }
    // Restores a stored list; the count is clamped to the capacity.
    void Restore(std::vector<int32_t> items, int32_t size, int32_t version) {
      items_ = std::move(items);
      size_ = size < 0 ? 0 : (size > static_cast<int32_t>(items_.size()) ? static_cast<int32_t>(items_.size()) : size);
      version_ = version;
    }

   private:
    std::vector<int32_t> items_;
    int32_t size_ = 0;
    int32_t version_ = 0;
  };

  bool privacyPolicyAccepted = false;
  int32_t levelStarts = 0;  // runs started over the life of the install
  int32_t level = 0;        // index of the current level, 0 for the first
  int32_t coins = 50;
  bool levelLost = false;  // the last finished run was lost
  // The convoy's car types at the end of the last run, in convoy order: values of
  // Vantor::CarSystem::CarManager::CarTypes (MachineGun 0 … empty 5).
  // A file whose list is null reads as an empty list.
  CarList cars;
};

}  // namespace StandardAssets
