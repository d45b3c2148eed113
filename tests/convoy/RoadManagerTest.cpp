#include "convoy/RoadManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "support/LogCapture.h"

namespace {

// Three pieces of length 10 at z 0, 10, 20 under a parent at z 5 (which must
// not matter: the pieces are placed in the parent's space), and a target.
struct Road {
  Engine engine;
  Entity& parent = engine.CreateEntity("Road");
  Entity& target = engine.CreateEntity("Convoy");
  RoadManager* road = nullptr;
  std::vector<Node*> pieces;

  Road() {
    parent.node().SetLocalPosition({0, 0, 5});
    for (int k = 0; k < 3; ++k) {
      Entity& piece = engine.CreateEntity("Piece" + std::to_string(k), &parent.node());
      piece.node().SetLocalPosition({0, 0, 10.0f * static_cast<float>(k)});
      pieces.push_back(&piece.node());
    }
    road = &parent.Add<RoadManager>();
    road->target = &target.node();
    road->roadLength = 10;
    road->roads = pieces;
    engine.Step(1.0f / 60.0f);  // Start: lastZ = 0
  }
  void MoveTo(float z) {
    target.node().SetPosition({0, 0, z});
    engine.Step(1.0f / 60.0f);
  }
  std::vector<float> PieceZ() const {
    std::vector<float> z;
    for (Node* n : pieces) z.push_back(n->localPosition().z);
    return z;
  }
};

}  // namespace

TEST(RoadManager, LiftsThePieceBehindToTheFrontAfterMoreThanOnePieceLength) {
  struct Step {
    float targetZ;
    std::vector<float> pieceZ;
    float lastZ;
    int index;
  };
  const Step steps[] = {
      {10.5f, {30, 10, 20}, 10.5f, 1},  // more than one length: piece 0 goes in front
      {20.5f, {30, 10, 20}, 10.5f, 1},  // exactly one length since the move: nothing
      {20.6f, {30, 40, 20}, 20.6f, 2},  // the overshoot at the last move was not carried over
      {15.0f, {30, 40, 20}, 20.6f, 2},  // going back moves nothing
      {15.0f, {30, 40, 20}, 20.6f, 2},  // nor does standing still
      {80.0f, {30, 40, 50}, 80.0f, 0},  // a long jump still moves only one piece
      {95.0f, {60, 40, 50}, 95.0f, 1},  // after the last piece of the list, the first again
  };
  Road r;
  for (const Step& s : steps) {
    r.MoveTo(s.targetZ);
    EXPECT_EQ(r.PieceZ(), s.pieceZ) << "target at z " << s.targetZ;
    EXPECT_FLOAT_EQ(r.road->lastZ, s.lastZ) << "target at z " << s.targetZ;
    EXPECT_EQ(r.road->index, s.index) << "target at z " << s.targetZ;
  }
  EXPECT_FLOAT_EQ(r.road->travelledRoad, 4.0f);
}

TEST(RoadManager, StartsCountingFromWhereTheTargetStands) {
  Engine engine;
  Entity& target = engine.CreateEntity("Convoy");
  target.node().SetPosition({0, 0, 100});
  Entity& piece = engine.CreateEntity("Piece");
  RoadManager& road = engine.CreateEntity("Road").Add<RoadManager>();
  road.target = &target.node();
  road.roadLength = 10;
  road.roads = {&piece.node()};
  engine.Step(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(road.lastZ, 100.0f);
  EXPECT_EQ(piece.node().localPosition().z, 0.0f);
}

TEST(RoadManager, WithoutATargetPiecesOrLengthSaysSoOnceAndStandsStill) {
  struct Case {
    bool hasTarget;
    bool hasPieces;
    float length;
    const char* message;
  };
  const Case cases[] = {
      {false, true, 10, "no target"},
      {true, false, 10, "no road pieces"},
      {true, true, 0, "piece length"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    Engine engine;
    Entity& target = engine.CreateEntity("Convoy");
    Entity& piece = engine.CreateEntity("Piece");
    RoadManager& road = engine.CreateEntity("Road").Add<RoadManager>();
    if (c.hasTarget) road.target = &target.node();
    if (c.hasPieces) road.roads = {&piece.node()};
    road.roadLength = c.length;
    for (int i = 1; i <= 5; ++i) {
      target.node().SetPosition({0, 0, 50.0f * static_cast<float>(i)});
      engine.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(piece.node().localPosition().z, 0.0f) << c.message;
    EXPECT_EQ(road.travelledRoad, 0.0f) << c.message;
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.text.find(c.message) != std::string::npos;
    EXPECT_EQ(lines, 1) << c.message;
  }
}
