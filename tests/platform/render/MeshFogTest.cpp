// The opaque meshes' fog: what lies wholly short of its start is drawn by a
// program without it, large level pieces are cut where it starts, and the
// picture is the one the fogged program alone would give.
#include <gtest/gtest.h>

#include <cmath>

#include "OffscreenFixture.h"
#include "platform/math/Quat.h"
#include "platform/render/MeshRenderer.h"

namespace {

constexpr Rgba kGrey{0.3f, 0.32f, 0.36f, 1.0f};
constexpr Rgba kFog{0.9f, 0.95f, 1.0f, 1.0f};
// An upward face of kGrey under the fixture's flat light, which adds a little to upward faces.
constexpr Rgba kGreyTop{0.3f * 1.12f, 0.32f * 1.12f, 0.36f * 1.12f, 1.0f};

class MeshFogTest : public OffscreenFixture {
 protected:
  // Fog from `start` to `end` metres of depth, in a colour far from the meshes'.
  static void SetFog(float start, float end) {
    RenderSettings& s = RenderSettings::current();
    s.fog = true;
    s.fogStartDistance = start;
    s.fogEndDistance = end;
    s.fogColor = kFog;
  }

  // The fixture's camera, 6 m up and looking 30 degrees down along +z.
  Camera& AddTiltedCamera() {
    Camera& c = AddCamera();
    c.node().SetPosition({0, 6, 0});
    c.node().SetRotation(Quat::Euler(30, 0, 0));
    return c;
  }

  MeshRenderer& AddBox(Vec3 at, Vec3 size, Rgba colour = kGrey) {
    Entity& e = engine().CreateEntity("Box");
    e.node().SetPosition(at);
    auto& r = e.Add<MeshRenderer>(MeshRenderer::Primitive::Box, colour);
    r.localScale = size;
    return r;
  }

  // The centre column, bottom to top.
  std::vector<Rgba> Column() const {
    std::vector<Rgba> column;
    for (int y = 0; y < kHeight; ++y) column.push_back(At(kWidth / 2, y));
    return column;
  }
};

TEST_F(MeshFogTest, ALongRoadCutWhereTheFogStartsLooksLikeOneDrawnWholeWithFog) {
  // The fog starts within the road's length and is steep, so a cut in the
  // wrong place shows as a step of colour.
  SetFog(14.0f, 22.0f);
  AddTiltedCamera();
  MeshRenderer& road = AddBox({0, -0.5f, 40}, {10, 1, 80});
  Draw();
  ASSERT_EQ(renderer().stats().fogCuts, 1) << "the level road is drawn in two parts";
  const std::vector<Rgba> cut = Column();
  // Turned by a hair the road is no longer level: drawn whole, all with fog.
  road.localRotation = Quat::Euler(0, 0.01f, 0);
  Draw();
  ASSERT_EQ(renderer().stats().fogCuts, 0);
  const std::vector<Rgba> whole = Column();
  int fogged = 0;
  for (int y = 0; y < kHeight; ++y) {
    ASSERT_TRUE(Near(cut[static_cast<size_t>(y)], whole[static_cast<size_t>(y)], 0.012f))
        << "row " << y << ": cut " << Describe(cut[static_cast<size_t>(y)]) << ", whole "
        << Describe(whole[static_cast<size_t>(y)]);
    fogged += Near(cut[static_cast<size_t>(y)], kGreyTop, 0.02f) ? 0 : 1;
  }
  // Both parts show: the near rows in the road's colour, the far ones fogged.
  EXPECT_TRUE(Near(cut.front(), kGreyTop, 0.01f)) << Describe(cut.front());
  EXPECT_GT(fogged, 10);
  EXPECT_LT(fogged, kHeight - 10);
}

TEST_F(MeshFogTest, OnlyMeshesWhollyShortOfTheFogGoWithoutIt) {
  struct Case {
    const char* name;
    float fogStart;
    bool fog;
    int fogless;  // of the two boxes
  };
  // A small box with its centre 7 m ahead, reaching 3 m either way, and a far one 30 m ahead.
  const Case cases[] = {
      {"the fog starts past both", 40.0f, true, 2},
      {"the fog starts past the near box's centre but within its reach", 8.0f, true, 0},
      {"the fog starts past the near box's reach", 12.0f, true, 1},
      {"no fog", 8.0f, false, 2},
  };
  AddCamera();
  AddBox({0, 0, 7}, {1, 1, 6});
  AddBox({0, 3, 30}, {1, 1, 1});
  for (const Case& c : cases) {
    SetFog(c.fogStart, c.fogStart + 10.0f);
    RenderSettings::current().fog = c.fog;
    Draw();
    EXPECT_EQ(renderer().stats().foglessInstances, c.fogless) << c.name;
  }
}

TEST_F(MeshFogTest, ASmallBoxReachingIntoTheFogIsFoggedWhereItDoes) {
  // From above, the box's centre is 6.2 m deep, its top's far edge 9.6 m; the fog starts at 7.
  SetFog(7.0f, 9.0f);
  Camera& camera = AddCamera();
  camera.node().SetPosition({0, 4, 0});
  camera.node().SetRotation(Quat::Euler(25, 0, 0));
  AddBox({0, 0, 5}, {4, 1, 8});
  Draw();
  ASSERT_EQ(renderer().stats().foglessInstances, 0);
  // Up the centre column the top turns from its colour to the fog's.
  const std::vector<Rgba> column = Column();
  bool plain = false, fogged = false;
  for (const Rgba& c : column) {
    plain = plain || Near(c, kGreyTop, 0.02f);
    fogged = fogged || Near(c, kFog, 0.02f);
  }
  EXPECT_TRUE(plain);
  EXPECT_TRUE(fogged);
}

}  // namespace
