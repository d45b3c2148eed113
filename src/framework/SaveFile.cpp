/*
 * Turns a SaveData record into an NRBF object graph and back. Both encoders fill a Shape with the
 * record's values and hand its graph to the writer; Encoder keeps its Shape between calls, while
 * the static Encode builds a new one each time. Decode checks the members it needs as it reads
 * them into a local record, which replaces the caller's only at the end. Flags and counts are
 * handled by walking SaveFields::kFields on both paths, and the car list, its last row, is handled
 * apart.
 */
#include "framework/SaveFile.h"

#include <memory>

#include "platform/nrbf/ArrayObject.h"
#include "platform/nrbf/ClassLayout.h"
#include "platform/nrbf/ClassObject.h"
#include "platform/nrbf/Graph.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "framework/SaveFields.h"

namespace StandardAssets {

namespace {

constexpr const char* kSaveClass = "StandardAssets.SaveData";
constexpr const char* kCarType = "Vantor.CarSystem.CarManager+CarTypes";
constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";

// The library name is part of the list's class name, inside the inner brackets. A file from
// another library therefore has another list name, which is why Decode compares only kListPrefix.
std::string ListName(const std::string& library) { return std::string(kListPrefix) + kCarType + ", " + library + "]]"; }

struct Layouts {
  std::shared_ptr<const nrbf::ClassLayout> save, list, car;
};

// The layouts the standard writer declares for the record, built once.
const Layouts& WriterLayouts() {
  // Every Shape shares these layouts through pointers to const, so they must be complete when the
  // lambda returns.
  static const Layouts layouts = [] {
    using nrbf::PrimitiveType;
    using nrbf::TypeInfo;
    const std::string lib = SaveFile::kLibrary;
    auto save = std::make_shared<nrbf::ClassLayout>();
    save->name = kSaveClass;
    save->libraryName = lib;
    for (const SaveFields::Field& f : SaveFields::kFields) {
      switch (f.kind) {
        case SaveFields::Kind::flag:
          save->members.push_back({std::string(f.name), TypeInfo::primitive(PrimitiveType::Boolean)});
          break;
        case SaveFields::Kind::count:
          save->members.push_back({std::string(f.name), TypeInfo::primitive(PrimitiveType::Int32)});
          break;
        case SaveFields::Kind::cars:
          save->members.push_back({std::string(f.name), TypeInfo::systemClass(ListName(lib))});
          break;
      }
    }
    auto list = std::make_shared<nrbf::ClassLayout>();
    // No libraryName is set: the list is a system class, as the cars member above declares it, and
    // only its type argument names the game's library.
    list->name = ListName(lib);
    list->members = {{"_items", TypeInfo::ofClass(std::string(kCarType) + "[]", lib)},
                     {"_size", TypeInfo::primitive(PrimitiveType::Int32)},
                     {"_version", TypeInfo::primitive(PrimitiveType::Int32)}};
    auto car = std::make_shared<nrbf::ClassLayout>();
    car->name = kCarType;
    car->libraryName = lib;
    car->members = {{"value__", TypeInfo::primitive(PrimitiveType::Int32)}};
    return Layouts{save, list, car};
  }();
  return layouts;
}

// The car list is the record's last member, as the file stores it.
static_assert(SaveFields::kFields.back().kind == SaveFields::Kind::cars);
constexpr const SaveFields::Field& kCarsField = SaveFields::kFields.back();

std::optional<SaveFile::Problem> Fault(std::string message) { return SaveFile::Problem{std::move(message), 0}; }

// A car slot: a boxed enum (a class with value__), or a bare Int32 from a writer
// that stored the numbers themselves.
std::optional<int32_t> CarValue(const nrbf::Value& v) {
  if (auto i = v.asInt32()) return i;
  // A class without value__, or whose value__ is not an Int32, gives no value, and Decode then
  // refuses the file.
  if (const nrbf::ClassObject* boxed = v.asClass())
    if (const nrbf::Value* inner = boxed->member("value__")) return inner->asInt32();
  return std::nullopt;
}

}  // namespace

// The graph of a record whose car list has `capacity` slots, its values still
// to be set (SetValues): what every save writes, built once for a capacity.
struct SaveFile::Encoder::Shape {
  nrbf::Graph graph;
  // These pointers lead into graph and are good only as long as this Shape lives.
  nrbf::ClassObject* save = nullptr;
  nrbf::ClassObject* list = nullptr;
  std::vector<nrbf::ClassObject*> slots;  // the boxed car types, one a slot
  size_t capacity = 0;

  explicit Shape(size_t slotCount) : capacity(slotCount) {
    const Layouts& l = WriterLayouts();
    save = &graph.addClass(l.save);
    list = &graph.addClass(l.list);
    nrbf::ArrayObject& array = graph.addArray(nrbf::TypeInfo::ofClass(kCarType, kLibrary), capacity);
    slots.reserve(capacity);
    // One object for each slot of the capacity, not for each car: a fifth Add grows the list from
    // 4 slots to 8, so 5 cars make 8 objects.
    for (size_t i = 0; i < capacity; ++i) {
      nrbf::ClassObject& slot = graph.addClass(l.car);
      slot.isNested = true;  // boxed enums stand inline in the array
      array.elements[i] = nrbf::Value::object(slot);
      slots.push_back(&slot);
    }
    list->set("_items", nrbf::Value::object(array));
    save->set(kCarsField.name, nrbf::Value::object(*list));
    graph.root = nrbf::Value::object(*save);
  }

  // The record's list must have exactly `capacity` slots, since the loop below indexes slots by
  // the record's items; both Encode functions see to that. Every value is overwritten, so nothing
  // of an earlier record stays behind.
  void SetValues(const SaveData& record) {
    for (const SaveFields::Field& f : SaveFields::kFields) {
      if (f.kind == SaveFields::Kind::flag) save->set(f.name, nrbf::Value::boolean(record.*f.flag));
      if (f.kind == SaveFields::Kind::count) save->set(f.name, nrbf::Value::int32(record.*f.count));
    }
    const std::vector<int32_t>& items = record.cars.items();
    // Slots past the count are written too. After Clear and three Adds on a list of 4 slots, the
    // fourth still holds its old type, and _size = 3 tells a reader to ignore it.
    for (size_t i = 0; i < items.size(); ++i) slots[i]->set("value__", nrbf::Value::int32(items[i]));
    list->set("_size", nrbf::Value::int32(record.cars.Count()));
    list->set("_version", nrbf::Value::int32(record.cars.version()));
  }
};

// Defined here, where Shape is complete: the unique_ptr in the header could not destroy an
// incomplete type.
SaveFile::Encoder::Encoder() = default;
SaveFile::Encoder::~Encoder() = default;

std::span<const uint8_t> SaveFile::Encoder::Encode(const SaveData& record) {
  const size_t capacity = record.cars.items().size();
  // Only the capacity shapes the graph: going from 2 cars to 4 within 4 slots reuses it, a fifth
  // car rebuilds it.
  if (shape_ == nullptr || shape_->capacity != capacity) shape_ = std::make_unique<Shape>(capacity);
  shape_->SetValues(record);
  auto bytes = writer_.encode(shape_->graph);
  // The graph is built from fixed layouts: the writer can only refuse it through
  // a programming error here, never through the record's values.
  return bytes.ok() ? bytes.value() : std::span<const uint8_t>();
}

std::vector<uint8_t> SaveFile::Encode(const SaveData& record) {
  Encoder::Shape shape(record.cars.items().size());
  shape.SetValues(record);
  auto bytes = nrbf::NrbfWriter::write(shape.graph);
  return bytes.ok() ? std::move(bytes.value()) : std::vector<uint8_t>{};
}

std::optional<SaveFile::Problem> SaveFile::Decode(std::span<const uint8_t> bytes, SaveData& record) {
  auto read = nrbf::NrbfReader::read(bytes);
  if (!read.ok()) return Problem{read.error().message, read.error().offset};
  const nrbf::Graph& graph = read.value();
  const nrbf::ClassObject* save = graph.root.asClass();
  // Only the class name is compared, so the record may come from any library.
  if (save == nullptr || save->className() != kSaveClass)
    return Fault("the root is " + graph.root.describe() + ", not " + kSaveClass);

  SaveData out;
  for (const SaveFields::Field& f : SaveFields::kFields) {
    const nrbf::Value* v = save->member(f.name);
    if (f.kind == SaveFields::Kind::flag) {
      if (v == nullptr || !v->asBool()) return Fault("member " + std::string(f.name) + " is missing or not a Boolean");
      out.*f.flag = *v->asBool();
    }
    // Only presence and type are checked: a level of -5 is decoded as it stands, and bringing it
    // into bounds is left to SaveFields::Clamp.
    if (f.kind == SaveFields::Kind::count) {
      if (v == nullptr || !v->asInt32()) return Fault("member " + std::string(f.name) + " is missing or not an Int32");
      out.*f.count = *v->asInt32();
    }
  }

  const std::string carsName(kCarsField.name);
  const nrbf::Value* cars = save->member(carsName);
  if (cars == nullptr) return Fault("member " + carsName + " is missing");
  if (!cars->isNull()) {
    const nrbf::ClassObject* list = cars->asClass();
    // rfind from position 0 can match only at the start, so this asks whether the name begins with
    // the prefix. The element type is not looked at; CarValue judges each slot instead.
    if (list == nullptr || list->className().rfind(kListPrefix, 0) != 0)
      return Fault("member " + carsName + " is " + cars->describe() + ", not a generic list");
    const nrbf::Value* itemsValue = list->member("_items");
    const nrbf::Value* sizeValue = list->member("_size");
    const nrbf::Value* versionValue = list->member("_version");
    if (itemsValue == nullptr || sizeValue == nullptr || !sizeValue->asInt32() || versionValue == nullptr ||
        !versionValue->asInt32())
      return Fault("the car list lacks _items, _size or _version");
    std::vector<int32_t> items;
    if (const nrbf::ArrayObject* array = itemsValue->asArray()) {
      items.reserve(array->elements.size());
      for (const nrbf::Value& slot : array->elements) {
        auto value = CarValue(slot);
        if (!value) return Fault("a car slot holds " + slot.describe() + ", not a car type");
        items.push_back(*value);
      }
    } else if (!itemsValue->isNull()) {
      return Fault("the car list's _items is " + itemsValue->describe() + ", not an array");
    }
    int32_t size = *sizeValue->asInt32();
    // The negative test comes first because the cast would turn -1 into a huge number. 4 cars in 4
    // slots pass, 5 are refused here rather than cut to 4 by Restore; with a null _items only a
    // count of 0 passes.
    if (size < 0 || static_cast<size_t>(size) > items.size())
      return Fault("the car list counts " + std::to_string(size) + " cars in " + std::to_string(items.size()) + " slots");
    out.cars.Restore(std::move(items), size, *versionValue->asInt32());
  }
  record = std::move(out);
  return std::nullopt;
}

}  // namespace StandardAssets
