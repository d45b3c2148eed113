#include "platform/nrbf/Graph.h"

#include <array>
#include <cstddef>
#include <memory_resource>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nrbf {

namespace {

// Objects in the order they were added, never moving. The first kInline sit inside, so the
// small graphs of a save cost no allocation of their own; the rest go to a deque made on
// first need.
template <typename T, std::size_t kInline>
class Slab {
 public:
  T& add(T value) {
    if (size_ < kInline) return first_[size_++].emplace(std::move(value));
    if (!rest_) rest_ = std::make_unique<std::deque<T>>();
    ++size_;
    return rest_->emplace_back(std::move(value));
  }
  std::size_t size() const { return size_; }

 private:
  std::array<std::optional<T>, kInline> first_;
  std::unique_ptr<std::deque<T>> rest_;
  std::size_t size_ = 0;
};

}  // namespace

// The arena is declared before the objects, so they are gone before their memory is. Its
// first block sits inside, enough for the vectors of a small graph.
struct Graph::Storage {
  // Provided, so making one does not zero the first block first.
  Storage() {}  // NOLINT(modernize-use-equals-default)

  static constexpr std::size_t kInlineArena = 1024;
  alignas(std::max_align_t) std::array<std::byte, kInlineArena> firstBlock;
  std::pmr::monotonic_buffer_resource arena{firstBlock.data(), firstBlock.size()};
  Slab<ClassObject, 8> classes;
  Slab<ArrayObject, 2> arrays;
};

Graph::Graph() = default;
Graph::~Graph() = default;
Graph::Graph(Graph&&) noexcept = default;
Graph& Graph::operator=(Graph&&) noexcept = default;

Graph::Storage& Graph::storage() {
  if (!storage_) storage_ = std::make_unique<Storage>();
  return *storage_;
}

std::pmr::memory_resource* Graph::memory() { return &storage().arena; }

std::size_t Graph::classCount() const { return storage_ ? storage_->classes.size() : 0; }
std::size_t Graph::arrayCount() const { return storage_ ? storage_->arrays.size() : 0; }

ClassObject& Graph::addClass(std::shared_ptr<const ClassLayout> layout) {
  Storage& storage = this->storage();
  ClassObject object{std::move(layout), std::pmr::vector<Value>(&storage.arena)};
  object.values.resize(object.layout ? object.layout->members.size() : 0);
  return storage.classes.add(std::move(object));
}

ArrayObject& Graph::addArray(TypeInfo elementType, std::size_t length) {
  Storage& storage = this->storage();
  ArrayObject array(&storage.arena);
  array.lengths.push_back(static_cast<std::int32_t>(length));
  array.elementType = std::move(elementType);
  array.elements.resize(length);
  return storage.arrays.add(std::move(array));
}

ArrayObject& Graph::addArray(ArrayObject array) { return storage().arrays.add(std::move(array)); }

namespace {

// Walks both graphs side by side from the roots, pairing objects as it meets them. A pairing
// must be one to one, which is what makes sharing and cycles part of the comparison. The walk
// keeps its own work list, so deep or long graphs do not deepen the call stack.
class Matcher {
 public:
  std::optional<std::string> run(const Value& a, const Value& b) {
    if (auto difference = compare(a, b, "root")) return difference;
    while (!work_.empty()) {
      Pair pair = std::move(work_.back());
      work_.pop_back();
      std::optional<std::string> difference =
          pair.isArray ? compareArrays(*static_cast<const ArrayObject*>(pair.a),
                                       *static_cast<const ArrayObject*>(pair.b), pair.path)
                       : compareClasses(*static_cast<const ClassObject*>(pair.a),
                                        *static_cast<const ClassObject*>(pair.b), pair.path);
      if (difference) return difference;
    }
    return std::nullopt;
  }

 private:
  struct Pair {
    const void* a;
    const void* b;
    bool isArray;
    std::string path;
  };

  std::optional<std::string> compare(const Value& a, const Value& b, const std::string& path) {
    if (a.kind() != b.kind()) return path + ": " + a.describe() + " vs " + b.describe();
    switch (a.kind()) {
      case Value::Kind::Null:
        return std::nullopt;
      case Value::Kind::Primitive:
      case Value::Kind::String:
        if (a == b) return std::nullopt;
        return path + ": " + a.describe() + " vs " + b.describe();
      case Value::Kind::Class:
        return pairUp(a.asClass(), b.asClass(), false, path);
      case Value::Kind::Array:
        return pairUp(a.asArray(), b.asArray(), true, path);
    }
    return std::nullopt;
  }

  std::optional<std::string> pairUp(const void* a, const void* b, bool isArray,
                                    const std::string& path) {
    auto seenA = aToB_.find(a);
    auto seenB = bToA_.find(b);
    if (seenA != aToB_.end() || seenB != bToA_.end()) {
      if (seenA != aToB_.end() && seenB != bToA_.end() && seenA->second == b) return std::nullopt;
      return path + ": refers to an object that the other graph shares differently";
    }
    aToB_.emplace(a, b);
    bToA_.emplace(b, a);
    // Paths are for messages only; keep their tail so a long chain stays linear in size.
    constexpr std::size_t kPathKept = 160;
    std::string kept = path.size() <= kPathKept ? path : "..." + path.substr(path.size() - kPathKept);
    work_.push_back(Pair{a, b, isArray, std::move(kept)});
    return std::nullopt;
  }

  std::optional<std::string> compareClasses(const ClassObject& a, const ClassObject& b,
                                            const std::string& path) {
    if (!a.layout || !b.layout) {
      if (a.layout == b.layout) return std::nullopt;
      return path + ": one class object has no layout";
    }
    if (!(*a.layout == *b.layout)) {
      return path + ": class layouts differ (" + a.layout->name + " vs " + b.layout->name + ")";
    }
    if (a.values.size() != b.values.size()) return path + ": value counts differ";
    for (std::size_t i = 0; i < a.values.size(); ++i) {
      const std::string name =
          i < a.layout->members.size() ? a.layout->members[i].name : std::to_string(i);
      if (auto difference = compare(a.values[i], b.values[i], path + "." + name)) return difference;
    }
    return std::nullopt;
  }

  std::optional<std::string> compareArrays(const ArrayObject& a, const ArrayObject& b,
                                           const std::string& path) {
    if (a.shape != b.shape) return path + ": array shapes differ";
    if (a.lengths != b.lengths) return path + ": array lengths differ";
    if (a.lowerBounds != b.lowerBounds) return path + ": array lower bounds differ";
    if (!(a.elementType == b.elementType)) return path + ": array element types differ";
    if (a.elements.size() != b.elements.size()) return path + ": element counts differ";
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
      if (auto difference =
              compare(a.elements[i], b.elements[i], path + "[" + std::to_string(i) + "]")) {
        return difference;
      }
    }
    return std::nullopt;
  }

  std::unordered_map<const void*, const void*> aToB_;
  std::unordered_map<const void*, const void*> bToA_;
  std::vector<Pair> work_;
};

}  // namespace

std::optional<std::string> Graph::differenceFrom(const Graph& other) const {
  return Matcher().run(root, other.root);
}

}  // namespace nrbf
