#pragma once

#include <string>

class DataFiles;
struct LevelCatalogue;
struct SceneData;
struct Template;

// Reads the game's data files from a resources directory and registers what
// they hold as named resources:
//   SettingsData.json, ServiceSettings.json   the settings assets;
//   TextSettingsData.json                     the text styles and their fonts;
//   templates/*.json                          entity trees, each a template under its name;
//   Levels/Levels.json, Levels/Level N.json   the level count and the level templates
//                                             ("Levels/Level N");
//   scenes/<Scene>.json                       the entity trees of a scene ("Scenes/<Scene>").
// A missing optional file leaves its asset out (the game then uses its
// defaults). Every fault is one error line naming the file, the field and what
// was expected, and what is used instead; nothing here throws.
class ResourceLoader {
 public:
  // Registers everything found in `directory`; returns the number of files that
  // had faults (0 when all was well). Every fault has a fallback, named in its
  // line, so the game can run whatever the count; it is there for the caller
  // that wants clean data (the tests, a strict start-up).
  static int LoadAll(const std::string& directory);
  // The same from files that need not be on disk (by their path inside the
  // resources: "Levels/Level 2.json"); the lines name them as above.
  static int LoadAll(const DataFiles& files);

  // Registered content, or nullptr when there is none.
  static const Template* FindTemplate(const std::string& name);
  static const SceneData* FindScene(const std::string& scene);
  static const LevelCatalogue* FindLevels();
};
