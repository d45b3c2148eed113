#pragma once

// Shared by the nrbf tests: fixture loading, the save record built by hand, and a small
// builder for writing records byte by byte.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/Graph.h"
#include "support/Fixtures.h"

namespace nrbf::test {

inline std::vector<std::uint8_t> loadFixture(const std::string& name) {
  return ::test::ReadFixture("nrbf/" + name);
}

inline const std::string kLibrary = "Ironroad, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline const std::string kCarTypes = "Vantor.CarSystem.CarManager+CarTypes";
inline const std::string kCarList =
    "System.Collections.Generic.List`1[[" + kCarTypes + ", " + kLibrary + "]]";

// The state the save record holds; `items` is the list's backing array, capacity slots long.
struct SaveState {
  bool privacyPolicyAccepted = false;
  std::int32_t levelStarts = 0;
  std::int32_t level = 0;
  std::int32_t coins = 50;
  bool levelLost = false;
  bool carsNull = false;
  std::vector<std::int32_t> items;
  std::int32_t size = 0;
  std::int32_t version = 0;
};

// The object graph the game's save record makes, built the way the later mapping will.
inline Graph buildSaveGraph(const SaveState& state) {
  using P = PrimitiveType;
  auto saveLayout = std::make_shared<ClassLayout>(ClassLayout{
      "StandardAssets.SaveData",
      kLibrary,
      {{"privacyPolicyAccepted", TypeInfo::primitive(P::Boolean)},
       {"levelStarts", TypeInfo::primitive(P::Int32)},
       {"level", TypeInfo::primitive(P::Int32)},
       {"coins", TypeInfo::primitive(P::Int32)},
       {"levelLost", TypeInfo::primitive(P::Boolean)},
       {"cars", TypeInfo::systemClass(kCarList)}},
      true});
  auto listLayout = std::make_shared<ClassLayout>(ClassLayout{
      kCarList,
      "",
      {{"_items", TypeInfo::ofClass(kCarTypes + "[]", kLibrary)},
       {"_size", TypeInfo::primitive(P::Int32)},
       {"_version", TypeInfo::primitive(P::Int32)}},
      true});
  auto carLayout = std::make_shared<ClassLayout>(
      ClassLayout{kCarTypes, kLibrary, {{"value__", TypeInfo::primitive(P::Int32)}}, true});

  Graph graph;
  ClassObject& save = graph.addClass(saveLayout);
  save.set("privacyPolicyAccepted", Value::boolean(state.privacyPolicyAccepted));
  save.set("levelStarts", Value::int32(state.levelStarts));
  save.set("level", Value::int32(state.level));
  save.set("coins", Value::int32(state.coins));
  save.set("levelLost", Value::boolean(state.levelLost));
  if (!state.carsNull) {
    ClassObject& list = graph.addClass(listLayout);
    ArrayObject& items = graph.addArray(TypeInfo::ofClass(kCarTypes, kLibrary), state.items.size());
    for (std::size_t i = 0; i < state.items.size(); ++i) {
      ClassObject& slot = graph.addClass(carLayout);
      slot.isNested = true;  // a boxed enum in a typed array
      slot.values[0] = Value::int32(state.items[i]);
      items.elements[i] = Value::object(slot);
    }
    list.set("_items", Value::object(items));
    list.set("_size", Value::int32(state.size));
    list.set("_version", Value::int32(state.version));
    save.set("cars", Value::object(list));
  }
  graph.root = Value::object(save);
  return graph;
}

// Writes records field by field, little-endian, for inputs the tests make up.
class Bytes {
 public:
  Bytes& u8(std::uint8_t value) {
    data_.push_back(value);
    return *this;
  }
  Bytes& i32(std::int32_t value) {
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return *this;
  }
  Bytes& raw(std::initializer_list<std::uint8_t> bytes) {
    data_.insert(data_.end(), bytes);
    return *this;
  }
  // A length-prefixed string.
  Bytes& str(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      data_.push_back(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    data_.push_back(static_cast<std::uint8_t>(length));
    data_.insert(data_.end(), text.begin(), text.end());
    return *this;
  }
  // SerializationHeader with the given root id.
  Bytes& header(std::int32_t rootId = 1) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
  Bytes& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
  Bytes& end() { return u8(11); }

  std::size_t size() const { return data_.size(); }
  const std::vector<std::uint8_t>& data() const { return data_; }
  operator std::vector<std::uint8_t>() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace nrbf::test
