// Graph comparison (values, sharing, cycles) and the graphs the writer must refuse.

#include <gtest/gtest.h>

#include <functional>

#include "platform/nrbf/NrbfReader.h"
#include "platform/nrbf/NrbfWriter.h"
#include "platform/nrbf/NrbfTestSupport.h"

namespace nrbf {
namespace {

using P = PrimitiveType;

// Both members are declared as Object, so a slot can hold a pointer to a box or pair and also a
// plain Int32, which ring() stores in "left". Each call makes a new layout, so graphs built
// separately have no layout in common.
std::shared_ptr<ClassLayout> pairLayout() {
  return std::make_shared<ClassLayout>(
      ClassLayout{"Demo.Pair", "DemoLib", {{"left", TypeInfo::object()}, {"right", TypeInfo::object()}}, true});
}

// A pair whose two members point at one shared box, or at two equal boxes.
Graph pairOfBoxes(bool shared, std::int32_t rightValue = 1) {
  // Both boxes use this one layout, so in the unshared form they differ only in identity and, if
  // asked, in value.
  auto boxLayout = std::make_shared<ClassLayout>(
      ClassLayout{"Demo.Box", "DemoLib", {{"v", TypeInfo::primitive(P::Int32)}}, true});
  Graph graph;
  ClassObject& pair = graph.addClass(pairLayout());
  // The references `pair` and `left` are used after later addClass calls, so what Graph hands out
  // has to stay valid while the graph grows.
  ClassObject& left = graph.addClass(boxLayout);
  left.values[0] = Value::int32(1);
  // In the shared form "right" is the left box itself and rightValue is ignored. Only the unshared
  // form adds a second box and gives it that value.
  ClassObject* right = &left;
  if (!shared) {
    right = &graph.addClass(boxLayout);
    right->values[0] = Value::int32(rightValue);
  }
  pair.set("left", Value::object(left));
  pair.set("right", Value::object(*right));
  graph.root = Value::object(pair);
  return graph;
}

// A ring of `length` pairs, each pointing at the next through "right".
Graph ring(std::size_t length, std::int32_t lastTag) {
  Graph graph;
  auto layout = pairLayout();
  std::vector<ClassObject*> nodes;
  // The nodes all exist before a link is set, because the last one points back at the first.
  for (std::size_t i = 0; i < length; ++i) nodes.push_back(&graph.addClass(layout));
  for (std::size_t i = 0; i < length; ++i) {
    // Only the last node carries lastTag; the others hold 0. So ring(5000, 7) and ring(5000, 8)
    // differ at node 4999 alone, which lies 4999 "right" steps from the root.
    nodes[i]->set("left", Value::int32(i + 1 == length ? lastTag : 0));
    // For a length of 3 the targets are 1, 2 and (2 + 1) % 3 = 0, which closes the ring.
    nodes[i]->set("right", Value::object(*nodes[(i + 1) % length]));
  }
  graph.root = Value::object(*nodes[0]);
  return graph;
}

TEST(NrbfGraph, ComparisonSeesValuesSharingAndCycles) {
  struct Case {
    const char* name;
    // Builders rather than finished graphs, so a and b are made afresh for their case and have no
    // object in common.
    std::function<Graph()> a;
    std::function<Graph()> b;
    bool equal;
    const char* where;  // part of the difference message
  };
  // The sharing mismatch is tried from both sides, since a walk led by one graph could miss what
  // only the other repeats. The rings of 3 and 4 hold nothing but zeros: three steps from the root
  // the first is back at its start while the second is at its fourth node, so only the sharing
  // tells them apart.
  const std::vector<Case> cases = {
      {"same shared graph", [] { return pairOfBoxes(true); }, [] { return pairOfBoxes(true); }, true, ""},
      {"shared vs two equal objects", [] { return pairOfBoxes(true); }, [] { return pairOfBoxes(false); }, false,
       "root.right"},
      {"two equal objects vs shared", [] { return pairOfBoxes(false); }, [] { return pairOfBoxes(true); }, false,
       "root.right"},
      {"changed value", [] { return pairOfBoxes(false, 1); }, [] { return pairOfBoxes(false, 2); }, false,
       "root.right.v"},
      {"equal long rings", [] { return ring(5000, 7); }, [] { return ring(5000, 7); }, true, ""},
      {"rings differing at the far end", [] { return ring(5000, 7); }, [] { return ring(5000, 8); }, false, "left"},
      {"rings of other lengths", [] { return ring(3, 0); }, [] { return ring(4, 0); }, false, "shares differently"},
  };
  for (const Case& c : cases) {
    const Graph a = c.a();
    const Graph b = c.b();
    const auto difference = a.differenceFrom(b);
    // An empty optional means the graphs are equal; otherwise the text says where they part, and
    // only then is `where` looked up in it.
    EXPECT_EQ(!difference, c.equal) << c.name << ": " << difference.value_or("");
    if (difference) {
      EXPECT_NE(difference->find(c.where), std::string::npos) << c.name << ": " << *difference;
    }
  }
}

TEST(NrbfGraph, PlacementIsNotPartOfTheGraph) {
  Graph nested = pairOfBoxes(false);
  // Marks one box as stored inside its parent, which changes how it is laid out but not what the
  // graph holds. The flattening test below relies on this too, because links it marks as nested
  // come back as separate records.
  nested.root.asClass()->member("left")->asClass()->isNested = true;
  EXPECT_EQ(nested.differenceFrom(pairOfBoxes(false)), std::nullopt);
}

// The writer keeps sharing and cycles, so what it writes decodes to the same graph.
TEST(NrbfGraph, SharingAndCyclesSurviveWriting) {
  // The shared graph would fail if the writer copied the box twice, the unshared one if it merged
  // two boxes that merely hold equal values.
  for (bool shared : {true, false}) {
    const Graph graph = pairOfBoxes(shared);
    auto written = NrbfWriter::write(graph);
    ASSERT_TRUE(written.ok()) << written.error().message;
    auto read = NrbfReader::read(written.value());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().differenceFrom(graph), std::nullopt);
  }
  const Graph cycle = ring(5000, 3);
  auto written = NrbfWriter::write(cycle);
  ASSERT_TRUE(written.ok()) << written.error().message;
  auto read = NrbfReader::read(written.value());
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(read.value().differenceFrom(cycle), std::nullopt);
}

// A chain of nested structs deeper than readers accept is written with the deep part as
// records of their own, so it still decodes, to the same values.
TEST(NrbfGraph, NestingDeeperThanTheReaderAllowsIsFlattened) {
  auto layout = std::make_shared<ClassLayout>(
      ClassLayout{"Demo.Link", "DemoLib", {{"next", TypeInfo::ofClass("Demo.Link", "DemoLib")}}, true});
  Graph graph;
  ClassObject* previous = &graph.addClass(layout);
  graph.root = Value::object(*previous);
  // Three times the limit, so a writer that broke the chain only once would still leave a stretch
  // that is too long. With the root, the chain has 3 * kMaxNesting + 1 links, and "next" of the
  // last one stays null.
  for (int i = 0; i < 3 * static_cast<int>(NrbfWriter::kMaxNesting); ++i) {
    ClassObject& link = graph.addClass(layout);
    link.isNested = true;
    previous->set("next", Value::object(link));
    previous = &link;
  }
  auto written = NrbfWriter::write(graph);
  ASSERT_TRUE(written.ok()) << written.error().message;
  auto read = NrbfReader::read(written.value());
  ASSERT_TRUE(read.ok()) << read.error().message << " at " << read.error().offset;
  EXPECT_EQ(read.value().differenceFrom(graph), std::nullopt);
}

TEST(NrbfWriter, RefusesGraphsItCannotExpress) {
  struct Case {
    const char* name;
    std::function<void(Graph&)> build;
    const char* messagePart;
  };
  // The lambdas below capture this by reference, which works because they run before the test
  // function returns. They put wrong values into objects and leave the layout itself unchanged.
  auto intLayout = std::make_shared<ClassLayout>(
      ClassLayout{"Demo.Count", "DemoLib", {{"n", TypeInfo::primitive(P::Int32)}}, true});
  const std::vector<Case> cases = {
      {"null root", [](Graph&) {}, "root"},
      {"primitive root", [](Graph& g) { g.root = Value::int32(3); }, "root"},
      {"typed member holding another primitive",
       [&](Graph& g) {
         ClassObject& c = g.addClass(intLayout);
         c.values[0] = Value::boolean(true);
         g.root = Value::object(c);
       },
       "declared Int32 but holds Boolean"},
      {"typed member holding null",
       [&](Graph& g) { g.root = Value::object(g.addClass(intLayout)); }, "declared Int32 but holds null"},
      {"values for fewer members",
       [&](Graph& g) {
         ClassObject& c = g.addClass(intLayout);
         c.values.clear();
         g.root = Value::object(c);
       },
       "0 values for 1 members"},
      {"object without a layout", [](Graph& g) { g.root = Value::object(g.addClass(nullptr)); }, "no layout"},
      {"class type without a library",
       [](Graph& g) {
         // In a record, a class type is followed by the id of its library, so an empty library
         // name leaves nothing to refer to.
         auto layout = std::make_shared<ClassLayout>(
             ClassLayout{"Demo.Ref", "DemoLib", {{"r", TypeInfo::ofClass("Demo.Other", "")}}, true});
         g.root = Value::object(g.addClass(layout));
       },
       "without a library"},
      {"lengths that do not match the elements",
       [](Graph& g) {
         ArrayObject& a = g.addArray(TypeInfo::object(), 2);
         a.lengths = {3};
         g.root = Value::object(a);
       },
       "call for 3 elements but it has 2"},
      {"primitive array holding a string",
       [](Graph& g) {
         ArrayObject& a = g.addArray(TypeInfo::primitive(P::Int32), 1);
         a.elements[0] = Value::string("x");
         g.root = Value::object(a);
       },
       "array of Int32 holds String"},
      {"offset shape without lower bounds",
       [](Graph& g) {
         ArrayObject& a = g.addArray(TypeInfo::object(), 1);
         a.shape = ArrayObject::Shape::SingleOffset;
         g.root = Value::object(a);
       },
       "0 lower bounds for 1"},
      {"single shape of rank two",
       [](Graph& g) {
         // The lengths multiply to 1 and there is one element, so the element count is consistent
         // and only the rank conflicts with the default single shape.
         ArrayObject array;
         array.lengths = {1, 1};
         array.elements.resize(1);
         g.root = Value::object(g.addArray(std::move(array)));
       },
       "2 dimensions"},
      {"lone surrogate char",
       [](Graph& g) {
         // A Char is stored as UTF-8, and half of a surrogate pair has no valid UTF-8 form.
         ArrayObject& a = g.addArray(TypeInfo::primitive(P::Char), 1);
         a.elements[0] = Value::character(u'\xD800');
         g.root = Value::object(a);
       },
       "Char"},
  };
  for (const Case& c : cases) {
    Graph graph;
    c.build(graph);
    auto written = NrbfWriter::write(graph);
    ASSERT_FALSE(written.ok()) << c.name;
    EXPECT_NE(written.error().message.find(c.messagePart), std::string::npos) << c.name << ": " << written.error().message;
  }
}

}  // namespace
}  // namespace nrbf
