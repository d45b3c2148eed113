// Template and level files turned into entity trees in a live scene, and what
// each kind of fault in them leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "content/LevelCatalogue.h"
#include "content/ResourceLoader.h"
#include "convoy/RoadManager.h"
#include "framework/LoadFillBar.h"
#include "gameflow/LevelSpawnManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/effects/Emitter.h"
#include "platform/effects/LineRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"
#include "support/VecExpect.h"

using namespace StandardAssets;

namespace {

// One field of every kind, on a tree with a pose, a layer, an inactive child
// and a reference across the tree.
const char* kProbe = R"({
  "name": "Probe",
  "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "layer": 5,
  "components": [
    {"type": "Emitter", "fields": {
      "maxParticles": 7, "looping": false, "playOnAwake": false, "durationSeconds": 2.5, "shape": "Sphere",
      "startColour": [1, 0, 0, 0.5], "sizeOverLife": [[0, 1], [1, 0, 0, -2]],
      "bursts": [{"timeSeconds": 0.5, "count": 3}, {"timeSeconds": 1, "count": 4}]}},
    {"type": "LineRenderer", "fields": {"points": [[0, 0, 0], [0, 0, 5]], "width": 0.3}},
    {"type": "Collider", "fields": {"sphere": {"center": [0, 1, 0], "radius": 2}, "isTrigger": true}}
  ],
  "children": [
    {"name": "Bar", "children": [
      {"name": "Fill", "components": [{"type": "UiImage", "fields": {"sprite": "bar", "color": [0, 1, 0]}}]}]},
    {"name": "Loader", "active": false, "components": [{"type": "LoadFillBar", "fields": {"fillImage": "Bar/Fill"}}]}
  ]
})";

// The row starts at z 1 and steps by 10, so its two copies stand at z 1 and 11. Neither is the
// template's own z of 3, which would show up if the row did not replace it.
const char* kLevel = R"({
  "name": "Level 1",
  "components": [{"type": "LevelManager"}],
  "children": [
    {"name": "Row", "recipes": [
      {"type": "Row", "fields": {"template": "Probe", "count": 2, "start": [0, 0, 1], "step": [0, 0, 10]}}]}
  ]
})";

// An entity whose tree holds `leaf` `levels` levels below it.
std::string Nest(int levels, const std::string& leaf) {
  // For two levels and the leaf {} the text is {"children": [{"children": [{}]}]}. Each level
  // opens an object and an array, so it costs two levels of JSON nesting. The cases below ask for
  // 29: with the object and array around them and the leaf that is 2 + 58 + 1 = 61, under the
  // reading limit of 64. A refusal then comes from the height of the built tree and not from the
  // text.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"children": [)";
  text += leaf;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

// Gives each test an engine, through the base fixture, and a directory for its files. A test
// writes the files, calls LoadAll and then PlayLevel, which takes the route the game takes: the
// saved level index, a LevelSpawnManager and one frame. The order is fixed, because PlayLevel can
// only find levels that are already loaded.
class EntityTrees : public FrameworkFixture {
 protected:
  TempDir resources;
  // The level selection of a game scene, playing whatever the catalogue says.
  Entity* PlayLevel(int levelIndex) {
    // The save data has to be there before the level index is stored in it on the next line.
    SA::Hide::Load();
    // The index counts from 0 while the files count from 1: index 0 asks for "Level 1" and index 1
    // for "Level 2".
    SA::SaveData->level = levelIndex;
    auto& levels = engine->CreateEntity("GameManager").Add<LevelSpawnManager>();
    // Without a catalogue the manager keeps the levelCount it was made with.
    if (const LevelCatalogue* c = ResourceLoader::FindLevels()) levels.levelCount = c->levelCount;
    // The manager chooses and builds the level during this frame, so currentLevel is read only
    // after it.
    Frames(1);
    return LevelSpawnManager::currentLevel;
  }
};

}  // namespace

TEST_F(EntityTrees, TemplateAndLevelFilesBuildTheirTreesWithEveryFieldKind) {
  resources.Write("templates/Probe.json", kProbe);
  resources.Write("Levels/Levels.json", R"({"levelCount": 1})");
  resources.Write("Levels/Level 1.json", kLevel);
  LogCapture log;
  // The input is meant to be correct throughout, so any error means a reader refused a good field;
  // the log printed on failure says which one.
  ASSERT_EQ(ResourceLoader::LoadAll(resources.str()), 0) << log.Text(Log::Level::Error);

  Entity* level = PlayLevel(0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->name(), "Level 1");
  Entity* row = level->FindChild("Row");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->node().children().size(), 2u);
  // The second copy is the one examined: a step that is not applied, or a reference bound into the
  // first copy, would not show on the first.
  Entity& second = row->node().children()[1]->entity();
  EXPECT_EQ(second.name(), "Probe");
  // A row places its copies; the copy's own position is replaced by its place in the row.
  ExpectVec(second.node().localPosition(), Vec3(0, 0, 11), 1e-5f);
  // Rotation, scale and layer still come from the template; the row replaces the position alone.
  ExpectVec(second.node().localEulerAngles(), Vec3(0, 90, 0), 1e-3f);
  ExpectVec(second.node().localScale(), Vec3(2, 2, 2), 1e-6f);
  EXPECT_EQ(second.layer(), 5);

  Emitter* emitter = second.Get<Emitter>();
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->maxParticles, 7);
  EXPECT_FALSE(emitter->looping);
  EXPECT_FLOAT_EQ(emitter->durationSeconds, 2.5f);
  EXPECT_EQ(emitter->shape, Emitter::Shape::Sphere);
  EXPECT_EQ(emitter->startColour, Rgba(1, 0, 0, 0.5f));
  ASSERT_EQ(emitter->sizeOverLife.keys().size(), 2u);
  // A key of two numbers is a time and a value. A key of four adds the tangents, the last being
  // the outgoing one, here -2.
  EXPECT_FLOAT_EQ(emitter->sizeOverLife.keys()[1].outTangent, -2.0f);
  EXPECT_FLOAT_EQ(emitter->sizeOverLife.Evaluate(0.0f), 1.0f);
  ASSERT_EQ(emitter->bursts.size(), 2u);
  EXPECT_EQ(emitter->bursts[1].count, 4);
  EXPECT_FLOAT_EQ(emitter->bursts[0].timeSeconds, 0.5f);

  LineRenderer* line = second.Get<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->pointCount(), 2);
  ExpectVec(line->points()[1], Vec3(0, 0, 5), 1e-6f);
  EXPECT_FLOAT_EQ(line->width, 0.3f);

  Collider* collider = second.Get<Collider>();
  ASSERT_NE(collider, nullptr);
  // Nothing else in the file states a shape: giving the sphere field is what makes this collider a
  // sphere.
  EXPECT_EQ(collider->shape(), Collider::Shape::Sphere);
  EXPECT_FLOAT_EQ(collider->radius(), 2.0f);
  EXPECT_TRUE(collider->isTrigger());

  Entity* fill = second.FindChild("Bar/Fill");
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Get<UiImage>()->sprite, "bar");
  EXPECT_EQ(fill->Get<UiImage>()->color, Rgba(0, 1, 0));
  Entity* loader = second.FindChild("Loader");
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(loader->activeSelf());
  // The reference points into this copy's own tree, not the first copy's.
  EXPECT_EQ(loader->Get<LoadFillBar>()->fillImage, fill->Get<UiImage>());
}

// A node that names a template is built as that template, in its place: the
// template's components, children and layer with their references bound inside
// this copy, the node's own name and position, its rotation and scale on top
// of the template's, its own children added; references from the rest of the
// tree reach it by its own name.
TEST_F(EntityTrees, ANodeNamingATemplateIsBuiltAsThatTemplateInPlace) {
  resources.Write("templates/Probe.json", kProbe);
  // A template that is another one, twice the size.
  resources.Write("templates/Big Probe.json", R"({"name": "Big Probe", "template": "Probe", "scale": [2, 2, 2]})");
  resources.Write("Levels/Levels.json", R"({"levelCount": 1})");
  // Left Probe sets a position, a scale and an extra child, Hidden Probe changes only its active
  // flag, and Giant goes through two templates. The RoadManager names the first two as its pieces,
  // which tests references from outside to nodes whose contents come from a template.
  resources.Write("Levels/Level 1.json", R"({
    "components": [{"type": "LevelManager"},
                   {"type": "RoadManager", "fields": {"target": "Left Probe", "roadLength": 1, "roads": ["Left Probe", "Hidden Probe"]}}],
    "children": [
      {"name": "Left Probe", "template": "Probe", "position": [-4, 0, 2], "scale": [0.5, 0.5, 0.5],
       "children": [{"name": "Flag"}]},
      {"name": "Hidden Probe", "template": "Probe", "active": false},
      {"name": "Giant", "template": "Big Probe", "position": [0, 0, 9]}]})");
  LogCapture log;
  ASSERT_EQ(ResourceLoader::LoadAll(resources.str()), 0) << log.Text(Log::Level::Error);
  Entity* level = PlayLevel(0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->node().children().size(), 3u);  // no extra entity for the template
  Entity* left = level->FindChild("Left Probe");
  ASSERT_NE(left, nullptr);
  ExpectVec(left->node().localPosition(), Vec3(-4, 0, 2), 1e-6f);
  // The node gives no rotation, so the template's quarter turn is left as it is.
  ExpectVec(left->node().localEulerAngles(), Vec3(0, 90, 0), 1e-3f);
  // The scales multiply: 2 from the template times 0.5 from the node.
  ExpectVec(left->node().localScale(), Vec3(1, 1, 1), 1e-6f);
  EXPECT_EQ(left->layer(), 5);
  ASSERT_NE(left->Get<Emitter>(), nullptr);
  EXPECT_EQ(left->Get<Emitter>()->maxParticles, 7);
  EXPECT_NE(left->FindChild("Flag"), nullptr);
  // Compared with both copies: the loader in Left Probe has to point at this image, and the one in
  // Hidden Probe must not.
  Entity* fill = left->FindChild("Bar/Fill");
  ASSERT_NE(fill, nullptr);
  ASSERT_NE(left->FindChild("Loader"), nullptr);
  EXPECT_EQ(left->FindChild("Loader")->Get<LoadFillBar>()->fillImage, fill->Get<UiImage>());

  Entity* hidden = level->FindChild("Hidden Probe");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->activeSelf());
  // With no scale of its own the node keeps the template's 2.
  ExpectVec(hidden->node().localScale(), Vec3(2, 2, 2), 1e-6f);
  ASSERT_NE(hidden->FindChild("Loader"), nullptr);
  EXPECT_NE(hidden->FindChild("Loader")->Get<LoadFillBar>()->fillImage, fill->Get<UiImage>());

  Entity* giant = level->FindChild("Giant");
  ASSERT_NE(giant, nullptr);
  // The 2 of Probe and the 2 of Big Probe multiply to 4; the node itself adds no scale.
  ExpectVec(giant->node().localScale(), Vec3(4, 4, 4), 1e-6f);
  ExpectVec(giant->node().localPosition(), Vec3(0, 0, 9), 1e-6f);
  // The layer passes through both templates, although only Probe states one.
  EXPECT_EQ(giant->layer(), 5);
  EXPECT_NE(giant->FindChild("Bar/Fill"), nullptr);

  RoadManager* road = level->Get<RoadManager>();
  ASSERT_NE(road, nullptr);
  // The file refers to the nodes by their own names. Both are built from Probe, so the template's
  // name could not tell them apart.
  EXPECT_EQ(road->target, &left->node());
  ASSERT_EQ(road->roads.size(), 2u);
  EXPECT_EQ(road->roads[1], &hidden->node());
}

// Each case lays its files over a small working game, loads it and plays a level. It then checks
// the number of faulty files, one message and what remains in the level, so naming a fault and
// carrying on after it are tested together. A fault should cost no more than the part it touches:
// a field, a component, a template or a level.
TEST_F(EntityTrees, FaultsAreNamedAndTheDefaultsUsed) {
  const std::string crate = R"({"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"color": [1, 0, 0]}}]})";
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // over the base set below
    std::string error;  // empty: no error at all
    // What is left: checked on the level played at index 0 (or 1 when levelIndex says so).
    std::function<void(Entity* level)> check;
    // Index 1 needs a catalogue of two levels, so the cases that use it bring their own
    // Levels.json.
    int levelIndex = 0;
    // Counts files, not faults. A template that cannot be read makes the level that places it
    // faulty as well, which gives 2, while one refused for what it would build is counted without
    // that level. Two templates that make each other are two faulty files.
    int faultyFiles = 1;
  };
  // Gives null for a null level, so a caller need only test the result.
  auto crateOf = [](Entity* level) { return level != nullptr ? level->FindChild("Crates/Crate") : nullptr; };
  // Uses EXPECT because a gtest ASSERT can only leave a function that returns void. The clear
  // colour is the answer when the crate or its renderer is missing, and it equals none of the
  // colours the cases ask for.
  auto crateColour = [&](Entity* level) -> Rgba {
    Entity* c = crateOf(level);
    EXPECT_NE(c, nullptr);
    return c != nullptr && c->Get<MeshRenderer>() != nullptr ? c->Get<MeshRenderer>()->color : Rgba::clear();
  };
  // The level itself has to survive the loss of the crate. A failed ASSERT leaves this lambda
  // only, so a check that calls it still goes on to its own lines.
  auto noCrate = [&](Entity* level) {
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(crateOf(level), nullptr);
    EXPECT_EQ(ResourceLoader::FindTemplate("Crate"), nullptr);
  };
  // A row of a thousand sticks: 1001 entities.
  const std::string kLine = R"({"name": "Line", "recipes": [{"type": "Row", "fields": {"template": "Stick", "count": 1000}}]})";
  const std::string kChild = R"({"children": [)";
  // Each repetition opens an object and an array, so the innermost object is 200,001 levels deep.
  // Every bracket is closed again, which leaves the depth as the only fault.
  std::string deepChildren;
  for (int i = 0; i < 100000; ++i) deepChildren += kChild;
  deepChildren += "{}";
  for (int i = 0; i < 100000; ++i) deepChildren += "]}";
  // A crate of n nodes, each built as a line.
  auto crateOfLines = [](int n) {
    std::string children;
    for (int i = 0; i < n; ++i)
      children += std::string(i ? ", " : "") + R"({"name": "Line )" + std::to_string(i) + R"(", "template": "Line"})";
    return R"({"name": "Crate", "children": [)" + children + "]}";
  };
  // The brackets balance, so the text is correct JSON; what stops the reading is its depth,
  // 1,000,001 with the object around it.
  const std::string deepPosition =
      R"({"position": )" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
  // Columns in the messages count from 1. In the broken template the [ is column 17 and the stray
  // } column 18. The opening repeated in deepChildren is 14 characters and two levels long, so 32
  // of them reach level 64, and the next brace, at column 32 x 14 + 1 = 449, is one level too
  // deep. In deepPosition the object is level 1 and the first [ is column 14, so level 64 opens at
  // column 76 and level 65 at column 77.
  const Case cases[] = {
      {"syntax error in a template",
       {{"templates/Crate.json", "{\n  \"name\": \"Crate\",\n  \"components\": [}\n"}},
       "resources/templates/Crate.json: line 3, column 18: syntax error",
       [](Entity* level) {
         ASSERT_NE(level, nullptr);
         EXPECT_EQ(level->FindChild("Crates/Crate"), nullptr);  // the template is left out, the level still plays
         EXPECT_EQ(ResourceLoader::FindTemplate("Crate"), nullptr);
       },
       0, 2},  // the level that places it says so too
      {"wrong type",
       {{"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"color": "red"}}]})"}},
       "resources/templates/Crate.json: components[0].fields.color: expected [r, g, b] or [r, g, b, a] with channels in 0..1",
       [&](Entity* level) { EXPECT_EQ(crateColour(level), Rgba::white()); }},
      {"out-of-range number",
       {{"templates/Crate.json",
         R"({"name": "Crate", "components": [{"type": "Camera", "fields": {"fieldOfView": 500, "depth": 3}}]})"}},
       "resources/templates/Crate.json: components[0].fields.fieldOfView: expected a number from 1 to 179",
       [&](Entity* level) {
         ASSERT_NE(crateOf(level), nullptr);
         Camera* camera = crateOf(level)->Get<Camera>();
         ASSERT_NE(camera, nullptr);
         // The 500 is not cut down to the upper bound of 179; the field falls back to its default.
         EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
         EXPECT_FLOAT_EQ(camera->depth, 3.0f);  // the good field beside it is read
       }},
      {"unknown component",
       {{"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "Turret"},
           {"type": "MeshRenderer", "fields": {"color": [1, 0, 0]}}]})"}},
       "resources/templates/Crate.json: components[0].type: unknown component \"Turret\"; left out",
       [&](Entity* level) { EXPECT_EQ(crateColour(level), Rgba(1, 0, 0)); }},
      {"unknown field",
       {{"templates/Crate.json",
         R"({"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"helth": 3, "color": [1, 0, 0]}}]})"}},
       "resources/templates/Crate.json: components[0].fields.helth: unknown field",
       [&](Entity* level) { EXPECT_EQ(crateColour(level), Rgba(1, 0, 0)); }},
      {"reference to a missing child",
       {{"templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Bar"},
           {"name": "Loader", "active": false, "components": [{"type": "LoadFillBar", "fields": {"fillImage": "Bar/Fil"}}]}]})"}},
       "resources/templates/Crate.json: children[1].components[0].fields.fillImage: no child \"Bar/Fil\" in this tree",
       [](Entity* level) {
         Entity* loader = level->FindChild("Crates/Crate/Loader");
         ASSERT_NE(loader, nullptr);
         // The component stays on its entity; only the reference is left unbound.
         EXPECT_EQ(loader->Get<LoadFillBar>()->fillImage, nullptr);
       }},
      {"a reference to a child without that component",
       {{"templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Bar"},
           {"name": "Loader", "active": false, "components": [{"type": "LoadFillBar", "fields": {"fillImage": "Bar"}}]}]})"}},
       "resources/templates/Crate.json: children[1].components[0].fields.fillImage: \"Bar\" has no UiImage",
       [](Entity* level) {
         Entity* loader = level->FindChild("Crates/Crate/Loader");
         ASSERT_NE(loader, nullptr);
         // The child is found this time but lacks the component, and the field ends up null just
         // as it does for a child that is not there.
         EXPECT_EQ(loader->Get<LoadFillBar>()->fillImage, nullptr);
       }},
      {"missing template",
       {{"Levels/Level 1.json", R"({"components": [{"type": "LevelManager"}], "children": [{"name": "Fences", "recipes": [{"type": "Row", "fields": {"template": "Fence", "count": 3}}]}]})"}},
       "resources/Levels/Level 1.json: children[0].recipes[0].fields.template: no template named \"Fence\"",
       [](Entity* level) {
         ASSERT_NE(level, nullptr);
         // A recipe whose template is missing makes nothing, but the entity that holds the recipe
         // stays.
         EXPECT_TRUE(level->FindChild("Fences")->node().children().empty());
       }},
      {"a node built as a missing template",
       {{"Levels/Level 1.json", R"({"components": [{"type": "LevelManager"}], "children": [
           {"name": "Fence", "template": "Fense", "children": [{"name": "Post"}]},
           {"name": "Crates", "recipes": [{"type": "Row", "fields": {"template": "Crate", "count": 1}}]}]})"}},
       "resources/Levels/Level 1.json: children[0].template: no template named \"Fense\"",
       [&](Entity* level) {
         ASSERT_NE(level, nullptr);
         EXPECT_EQ(level->FindChild("Fence"), nullptr);  // left out with its children
         // Crates is the one child left, built although the node listed before it could not be.
         EXPECT_EQ(level->node().children().size(), 1u);
         EXPECT_EQ(crateColour(level), Rgba(1, 0, 0));
       }},
      // A tree that would build without end, or fill the memory, is refused
      // before anything is built; what names it gets nothing in its place.
      {"a template that places itself",
       {{"templates/Crate.json", R"({"name": "Crate", "recipes": [{"type": "Row", "fields": {"template": "Crate", "count": 2}}]})"}},
       "resources/templates/Crate.json: template \"Crate\" makes itself again; this template is left out", noCrate},
      {"a pool that pools itself",
       {{"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "ParticleManager", "fields": {
           "particleClasses": [{"name": "Smoke", "particleTemplate": "Crate", "poolCount": 2}]}}]})"}},
       "resources/templates/Crate.json: template \"Crate\" makes itself again; this template is left out", noCrate},
      {"two templates that make each other by any field naming a template",
       {{"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "CollectableManager", "fields": {"healthPackTemplate": "Lid"}}]})"},
        {"templates/Lid.json", R"({"name": "Lid", "recipes": [{"type": "Row", "fields": {"template": "Crate", "count": 1}}]})"}},
       "resources/templates/Crate.json: template \"Crate\" makes itself again through \"Lid\"; this template is left out",
       [&](Entity* level) {
         noCrate(level);
         // Each of the two needs the other, so refusing one alone would leave the second without
         // its template. Both go, and both files are counted.
         EXPECT_EQ(ResourceLoader::FindTemplate("Lid"), nullptr);
       },
       0, 2},
      {"two templates built in each other's place",
       {{"templates/Crate.json", R"({"name": "Crate", "children": [{"name": "Top", "template": "Lid"}]})"},
        {"templates/Lid.json", R"({"name": "Lid", "template": "Crate"})"}},
       "resources/templates/Crate.json: template \"Crate\" makes itself again through \"Lid\"; this template is left out",
       [&](Entity* level) {
         noCrate(level);
         // The circle here runs through nodes built as templates, with no recipe in it, and is
         // found all the same.
         EXPECT_EQ(ResourceLoader::FindTemplate("Lid"), nullptr);
       },
       0, 2},
      // 1 + 10 x 2 (mirrored) x 1001 entities.
      {"rows of rows beyond what one tree may build",
       {{"templates/Crate.json", R"({"name": "Crate", "recipes": [{"type": "Row", "fields": {"template": "Line", "count": 10, "mirrorX": true}}]})"},
        {"templates/Line.json", kLine}, {"templates/Stick.json", R"({"name": "Stick"})"}},
       "resources/templates/Crate.json: template \"Crate\" builds more than 20000 entities with the templates it names; "
       "this template is left out",
       [&](Entity* level) {
         // That makes 20,021 entities, 21 over the limit. Refusing Crate leaves the templates it
         // names in use.
         noCrate(level);
         EXPECT_NE(ResourceLoader::FindTemplate("Line"), nullptr);  // a thousand and one is fine
       }},
      // 20 x 1001: a node built as a template counts as that template's root.
      {"nodes built as templates beyond what one tree may build",
       {{"templates/Crate.json", crateOfLines(20)}, {"templates/Line.json", kLine}, {"templates/Stick.json", R"({"name": "Stick"})"}},
       "resources/templates/Crate.json: template \"Crate\" builds more than 20000 entities with the templates it names; "
       "this template is left out",
       noCrate},
      {"nodes built as templates just within what one tree may build",
       {{"templates/Crate.json", crateOfLines(19)}, {"templates/Line.json", kLine}, {"templates/Stick.json", R"({"name": "Stick"})"}},
       "", [&](Entity* level) {
         // This crate is 1 + 19 x 1,001 = 19,020 entities and is allowed; one more line would make
         // it 20,021.
         Entity* c = crateOf(level);
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->node().children().size(), 19u);
         // The sticks hang directly under the node, because the node takes the place of the Line's
         // root. An entity in between would leave a single child here.
         EXPECT_EQ(c->FindChild("Line 18")->node().children().size(), 1000u);
       },
       0, 0},
      // 30 levels down to Mid, 30 more down to Tall, which is 31 levels high.
      {"templates built in one another deeper than one tree may nest",
       {{"templates/Crate.json", R"({"name": "Crate", "children": [)" + Nest(29, R"({"template": "Mid"})") + "]}"},
        {"templates/Mid.json", R"({"name": "Mid", "children": [)" + Nest(29, R"({"template": "Tall"})") + "]}"},
        {"templates/Tall.json", R"({"name": "Tall", "children": [)" + Nest(29, "{}") + "]}"}},
       "resources/templates/Crate.json: template \"Crate\" nests deeper than 64 entities with the templates it "
       "names; this template is left out",
       [&](Entity* level) {
         // There are 30 levels above Mid, 30 more above Tall and 31 in Tall itself, 91 in all
         // against a limit of 64. Each of the three files alone is 31 levels high, so only
         // following the templates shows the excess.
         noCrate(level);
         EXPECT_NE(ResourceLoader::FindTemplate("Mid"), nullptr);  // 61 levels are fine
       }},
      {"a pool beyond what one tree may build",
       {{"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "ParticleManager", "fields": {
           "particleClasses": [{"name": "Smoke", "particleTemplate": "Line", "poolCount": 20}]}}]})"},
        {"templates/Line.json", kLine}, {"templates/Stick.json", R"({"name": "Stick"})"}},
       "resources/templates/Crate.json: template \"Crate\" builds more than 20000 entities", noCrate},
      // Each obstacle is pooled three times: 1 + 7 x 3 x 1001.
      {"an obstacle pool beyond what one tree may build",
       {{"templates/Crate.json", R"({"name": "Crate", "components": [{"type": "ObstacleManager", "fields": {
           "obstacleTemplates": ["Line", "Line", "Line", "Line", "Line", "Line", "Line"]}}]})"},
        {"templates/Line.json", kLine}, {"templates/Stick.json", R"({"name": "Stick"})"}},
       "resources/templates/Crate.json: template \"Crate\" builds more than 20000 entities", noCrate},
      {"a level beyond what one tree may build",
       {{"Levels/Levels.json", R"({"levelCount": 2})"},
        {"Levels/Level 2.json", R"({"components": [{"type": "LevelManager"}], "children": [{"name": "Lines", "recipes": [{"type": "Row", "fields": {"template": "Line", "count": 20}}]}]})"},
        {"templates/Line.json", kLine}, {"templates/Stick.json", R"({"name": "Stick"})"}},
       "resources/Levels/Level 2.json: level \"Levels/Level 2\" builds more than 20000 entities with the templates it "
       "names; this level is refused",
       [&](Entity* level) { EXPECT_EQ(crateColour(level), Rgba(1, 0, 0)); },  // Level 1 in its place
       1},
      // Nothing in a file is read deeper than it may nest, so neither reading,
      // copying nor freeing it goes that deep.
      {"children nested a hundred thousand deep",
       {{"templates/Crate.json", deepChildren}},
       "resources/templates/Crate.json: line 1, column " + std::to_string(32 * kChild.size() + 1) +
           ": nesting deeper than 64 levels",
       noCrate, 0, 2},  // the level that places it says so too
      {"a field value nested a million deep",
       {{"Levels/Levels.json", R"({"levelCount": 2})"}, {"Levels/Level 2.json", deepPosition}},
       "resources/Levels/Level 2.json: line 1, column 77: nesting deeper than 64 levels",
       [&](Entity* level) { EXPECT_EQ(crateColour(level), Rgba(1, 0, 0)); },
       1},
      {"two templates of one name",
       {{"templates/Crate2.json", R"({"name": "Crate", "components": [{"type": "MeshRenderer", "fields": {"color": [0, 1, 0]}}]})"}},
       "resources/templates/Crate2.json: name: \"Crate\" is taken by another template or asset; this template is left out",
       [&](Entity* level) { EXPECT_EQ(crateColour(level), Rgba(1, 0, 0)); }},
      {"level file missing",
       {{"Levels/Levels.json", R"({"levelCount": 2})"}},
       "resources/Levels/Level 2.json: cannot be read (no such file)",
       [&](Entity* level) {
         // The catalogue promises two levels and only the first has a file. The gap is reported by
         // the load, before any level is asked for.
         ASSERT_NE(level, nullptr);
         EXPECT_EQ(crateColour(level), Rgba(1, 0, 0));  // Level 1 in its place
       },
       1},
      {"syntax error in a level",
       {{"Levels/Levels.json", R"({"levelCount": 2})"}, {"Levels/Level 2.json", "{\"children\": [1 2]}"}},
       "resources/Levels/Level 2.json: line 1, column 17: syntax error",
       [&](Entity* level) { EXPECT_EQ(crateColour(level), Rgba(1, 0, 0)); },
       1},
      {"the first level broken too",
       {{"Levels/Level 1.json", "{"}},
       "resources/Levels/Level 1.json: an empty level is played in its place",
       [](Entity* level) {
         // With no other level to fall back on, the game still gets a level entity, one without
         // children.
         ASSERT_NE(level, nullptr);
         EXPECT_TRUE(level->node().children().empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest calls SetUp and TearDown once for the whole test, so the loop renews the engine itself
    // and no template of one case is left for the next. TearDown goes first because SetUp has
    // already run when the loop starts; after the last case gtest does the final TearDown.
    TearDown();
    SetUp();
    TempDir dir;
    // A level with one row of crates, so that what a level plays shows in its crate.
    std::map<std::string, std::string> files = {
        {"templates/Crate.json", crate},
        {"Levels/Levels.json", R"({"levelCount": 1})"},
        {"Levels/Level 1.json",
         R"({"components": [{"type": "LevelManager"}], "children": [{"name": "Crates", "recipes": [{"type": "Row", "fields": {"template": "Crate", "count": 1}}]}]})"},
    };
    // Assigning by name replaces a base file or adds a new one, so a case can break Crate.json or
    // bring in Line.json in the same way.
    for (const auto& [name, text] : c.files) files[name] = text;
    for (const auto& [name, text] : files) dir.Write(name, text);
    LogCapture log;
    // The count and the messages are checked before a level is played, so they show what the load
    // alone found.
    EXPECT_EQ(ResourceLoader::LoadAll(dir.str()), c.faultyFiles);
    if (c.error.empty())
      EXPECT_EQ(log.Text(Log::Level::Error), "");
    else
      EXPECT_TRUE(log.Contains(c.error)) << log.Text(Log::Level::Error);
    c.check(PlayLevel(c.levelIndex));
  }
}

// The game's own fields take the least and the most their tables state.
TEST_F(EntityTrees, TheGameFieldsTakeTheirStatedBounds) {
  resources.Write("Levels/Levels.json", R"({"levelCount": 1})");
  // Each number sits exactly on the edge of its range, so the bounds have to be accepted
  // themselves and not only the values between them. Just past an edge the load would name the
  // field and count the file.
  resources.Write("Levels/Level 1.json", R"({"components": [{"type": "LevelManager", "fields": {"obstacleSpacing": 0.1}}],
    "children": [{"name": "Eye", "active": false,
                  "components": [{"type": "Camera", "fields": {"nearClipPlane": 0.001, "farClipPlane": 100000}}]}]})");
  LogCapture log;
  // The files are only loaded and no level is played: the count of 0 is enough to show that every
  // bound was taken.
  EXPECT_EQ(ResourceLoader::LoadAll(resources.str()), 0) << log.Text(Log::Level::Error);
}
