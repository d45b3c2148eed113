#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>

#include "platform/nrbf/ArrayObject.h"
#include "platform/nrbf/ClassLayout.h"
#include "platform/nrbf/ClassObject.h"
#include "platform/nrbf/Value.h"

namespace nrbf {

// A whole serialised message: the objects it holds and the root value (a class instance, an
// array or a string). The graph owns every object; objects never move once added, so values
// may hold their addresses, and cycles are fine. Movable, not copyable.
class Graph {
 public:
  Graph();
  ~Graph();
  Graph(Graph&&) noexcept;
  Graph& operator=(Graph&&) noexcept;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // A new instance with every member null.
  ClassObject& addClass(std::shared_ptr<const ClassLayout> layout);
  // A new single-dimension, zero-based array of `length` null elements.
  ArrayObject& addArray(TypeInfo elementType, std::size_t length);
  // Takes any shape as given.
  ArrayObject& addArray(ArrayObject array);

  // Where the vectors of this graph's objects take their room: an arena that lives as long as
  // the graph and gives nothing back before, so a read costs few allocations. Objects that
  // addClass and addArray(type, length) make use it; an ArrayObject made with it may be given
  // to addArray(ArrayObject) of this graph only.
  std::pmr::memory_resource* memory();

  std::size_t classCount() const;
  std::size_t arrayCount() const;

  // Nothing when both graphs hold the same values reachable from their roots, with the same
  // sharing (two references to one object here are two references to one object there);
  // otherwise where and how they first differ. Object ids and placement are not compared.
  std::optional<std::string> differenceFrom(const Graph& other) const;
  bool operator==(const Graph& other) const { return !differenceFrom(other); }

  Value root;

 private:
  // Where the objects live (see Graph.cpp). Behind one pointer, so moving a Graph out of a
  // read costs nothing and the objects never move.
  struct Storage;
  Storage& storage();

  std::unique_ptr<Storage> storage_;
};

}  // namespace nrbf
