#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace nrbf {

// The id tables of the reader and writer: open addressing with linear probing. The first
// kInline slots live inside the map, so a message of a few objects
// allocates nothing for its tables; past that one array holds them all. Entries are never
// removed. Keys and values must be default-constructible and movable. Not copyable: it is a
// local of one read or write.
template <typename Key, typename Mapped, std::size_t kInline = 16, typename Hash = std::hash<Key>,
          typename Equal = std::equal_to<Key>>
class FlatMap {
  static_assert(kInline >= 4 && (kInline & (kInline - 1)) == 0, "the inline capacity is a power of two");

 public:
  FlatMap() = default;
  FlatMap(const FlatMap&) = delete;
  FlatMap& operator=(const FlatMap&) = delete;

  Mapped* find(const Key& key) {
    for (std::size_t i = indexOf(key);; i = (i + 1) & mask()) {
      Slot& slot = slots()[i];
      if (!slot.used) return nullptr;
      if (Equal{}(slot.key, key)) return &slot.value;
    }
  }
  const Mapped* find(const Key& key) const { return const_cast<FlatMap*>(this)->find(key); }

  // Adds the entry unless the key is present; either way returns the entry and whether it is
  // new. The pointer is good until the next emplace.
  std::pair<Mapped*, bool> emplace(const Key& key, Mapped value) {
    if ((size_ + 1) * 4 > capacity() * 3) grow();
    for (std::size_t i = indexOf(key);; i = (i + 1) & mask()) {
      Slot& slot = slots()[i];
      if (!slot.used) {
        slot.used = true;
        slot.key = key;
        slot.value = std::move(value);
        ++size_;
        return {&slot.value, true};
      }
      if (Equal{}(slot.key, key)) return {&slot.value, false};
    }
  }

  std::size_t size() const { return size_; }

 private:
  struct Slot {
    Key key{};
    Mapped value{};
    bool used = false;
  };

  Slot* slots() { return heap_.empty() ? inline_.data() : heap_.data(); }
  std::size_t capacity() const { return heap_.empty() ? kInline : heap_.size(); }
  std::size_t mask() const { return capacity() - 1; }

  // Fibonacci hashing spreads the identity hashes of ids and aligned pointers.
  std::size_t indexOf(const Key& key) const {
    const std::uint64_t mixed = static_cast<std::uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed >> 24) & mask();
  }

  void grow() {
    std::vector<Slot> bigger(capacity() * 2);
    std::vector<Slot> old = std::move(heap_);
    Slot* from = old.empty() ? inline_.data() : old.data();
    const std::size_t count = old.empty() ? kInline : old.size();
    heap_ = std::move(bigger);
    size_ = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (from[i].used) emplace(from[i].key, std::move(from[i].value));
    }
    if (old.empty()) inline_ = {};  // release what the inline slots held
  }

  std::array<Slot, kInline> inline_{};
  std::vector<Slot> heap_;
  std::size_t size_ = 0;
};

}  // namespace nrbf
