#include "framework/SaveFile.h"

#include <memory>

#include "platform/nrbf/ArrayObject.h"
#include "platform/nrbf/ClassLayout.h"
#include "platform/nrbf/ClassObject.h"
#include "platform/nrbf/Graph.h"
#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"

namespace StandardAssets {

namespace {

constexpr const char* kSaveClass = "StandardAssets.SaveData";
constexpr const char* kCarType = "Vantor.CarSystem.CarManager+CarTypes";
constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";

std::string ListName(const std::string& library) { return std::string(kListPrefix) + kCarType + ", " + library + "]]"; }

struct Layouts {
  std::shared_ptr<const nrbf::ClassLayout> save, list, car;
};

// The layouts the standard writer declares for the record, built once.
const Layouts& WriterLayouts() {
  static const Layouts layouts = [] {
    using nrbf::PrimitiveType;
    using nrbf::TypeInfo;
    const std::string lib = SaveFile::kLibrary;
    auto save = std::make_shared<nrbf::ClassLayout>();
    save->name = kSaveClass;
    save->libraryName = lib;
    save->members = {{"privacyPolicyAccepted", TypeInfo::primitive(PrimitiveType::Boolean)},
                     {"levelStarts", TypeInfo::primitive(PrimitiveType::Int32)},
                     {"level", TypeInfo::primitive(PrimitiveType::Int32)},
                     {"coins", TypeInfo::primitive(PrimitiveType::Int32)},
                     {"levelLost", TypeInfo::primitive(PrimitiveType::Boolean)},
                     {"cars", TypeInfo::systemClass(ListName(lib))}};
    auto list = std::make_shared<nrbf::ClassLayout>();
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

std::optional<SaveFile::Problem> Fault(std::string message) { return SaveFile::Problem{std::move(message), 0}; }

// A car slot: a boxed enum (a class with value__), or a bare Int32 from a writer
// that stored the numbers themselves.
std::optional<int32_t> CarValue(const nrbf::Value& v) {
  if (auto i = v.asInt32()) return i;
  if (const nrbf::ClassObject* boxed = v.asClass())
    if (const nrbf::Value* inner = boxed->member("value__")) return inner->asInt32();
  return std::nullopt;
}

}  // namespace

std::vector<uint8_t> SaveFile::Encode(const SaveData& record) {
  const Layouts& l = WriterLayouts();
  nrbf::Graph graph;
  nrbf::ClassObject& save = graph.addClass(l.save);
  save.set("privacyPolicyAccepted", nrbf::Value::boolean(record.privacyPolicyAccepted));
  save.set("levelStarts", nrbf::Value::int32(record.levelStarts));
  save.set("level", nrbf::Value::int32(record.level));
  save.set("coins", nrbf::Value::int32(record.coins));
  save.set("levelLost", nrbf::Value::boolean(record.levelLost));

  nrbf::ClassObject& list = graph.addClass(l.list);
  const std::vector<int32_t>& items = record.cars.items();
  nrbf::ArrayObject& array =
      graph.addArray(nrbf::TypeInfo::ofClass(kCarType, kLibrary), items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    nrbf::ClassObject& slot = graph.addClass(l.car);
    slot.set("value__", nrbf::Value::int32(items[i]));
    slot.isNested = true;  // boxed enums stand inline in the array
    array.elements[i] = nrbf::Value::object(slot);
  }
  list.set("_items", nrbf::Value::object(array));
  list.set("_size", nrbf::Value::int32(record.cars.Count()));
  list.set("_version", nrbf::Value::int32(record.cars.version()));
  save.set("cars", nrbf::Value::object(list));
  graph.root = nrbf::Value::object(save);

  auto bytes = nrbf::NrbfWriter::write(graph);
  // The graph is built from fixed layouts: the writer can only refuse it through
  // a programming error here, never through the record's values.
  return bytes.ok() ? std::move(bytes.value()) : std::vector<uint8_t>{};
}

std::optional<SaveFile::Problem> SaveFile::Decode(std::span<const uint8_t> bytes, SaveData& record) {
  auto read = nrbf::NrbfReader::read(bytes);
  if (!read.ok()) return Problem{read.error().message, read.error().offset};
  const nrbf::Graph& graph = read.value();
  const nrbf::ClassObject* save = graph.root.asClass();
  if (save == nullptr || save->className() != kSaveClass)
    return Fault("the root is " + graph.root.describe() + ", not " + kSaveClass);

  SaveData out;
  struct BoolField {
    const char* name;
    bool* target;
  };
  struct IntField {
    const char* name;
    int32_t* target;
  };
  for (BoolField f : {BoolField{"privacyPolicyAccepted", &out.privacyPolicyAccepted}, BoolField{"levelLost", &out.levelLost}}) {
    const nrbf::Value* v = save->member(f.name);
    if (v == nullptr || !v->asBool()) return Fault(std::string("member ") + f.name + " is missing or not a Boolean");
    *f.target = *v->asBool();
  }
  for (IntField f : {IntField{"levelStarts", &out.levelStarts}, IntField{"level", &out.level}, IntField{"coins", &out.coins}}) {
    const nrbf::Value* v = save->member(f.name);
    if (v == nullptr || !v->asInt32()) return Fault(std::string("member ") + f.name + " is missing or not an Int32");
    *f.target = *v->asInt32();
  }

  const nrbf::Value* cars = save->member("cars");
  if (cars == nullptr) return Fault("member cars is missing");
  if (!cars->isNull()) {
    const nrbf::ClassObject* list = cars->asClass();
    if (list == nullptr || list->className().rfind(kListPrefix, 0) != 0)
      return Fault("member cars is " + cars->describe() + ", not a generic list");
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
    if (size < 0 || static_cast<size_t>(size) > items.size())
      return Fault("the car list counts " + std::to_string(size) + " cars in " + std::to_string(items.size()) + " slots");
    out.cars.Restore(std::move(items), size, *versionValue->asInt32());
  }
  record = std::move(out);
  return std::nullopt;
}

}  // namespace StandardAssets
