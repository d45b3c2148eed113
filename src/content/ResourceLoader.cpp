#include "content/ResourceLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "combat/LevelManager.h"
#include "content/ComponentRegistry.h"
#include "content/DataFiles.h"
#include "content/DataSession.h"
#include "content/FieldTable.h"
#include "content/LevelCatalogue.h"
#include "content/SceneData.h"
#include "content/TextStylesFile.h"
#include "content/TreePlan.h"
#include "framework/ServiceSettings.h"
#include "framework/SettingsData.h"
#include "gameflow/LevelSpawnManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace fs = std::filesystem;
using StandardAssets::ServiceSettings;
using StandardAssets::SettingsData;

namespace {

// Every asset the loader makes is registered here, and only here.
template <class T>
void Register(const std::string& name, std::shared_ptr<T> asset) {
  Resources::AddShared<T>(name, std::move(asset));
}
bool Registered(const std::string& name) { return Resources::Contains(name); }
const Template* FindTemplate(const std::string& name) { return Resources::Load<Template>(name); }

const FieldTable<SettingsData>& SettingsFields() {
  using S = SettingsData;
  using Build = S::ReleaseSettings::BuildType;
  using LoadingType = S::LoadSettings::LoadingType;
  using LoadingStyle = S::LoadSettings::LoadingStyle;
  using Multisampling = S::DisplaySettings::Multisampling;
  static const FieldTable<S::ReleaseSettings> release =
      FieldTable<S::ReleaseSettings>()
          .Add("buildType", &S::ReleaseSettings::buildType,
               Read::Choice<Build>({{"release", Build::release}, {"development", Build::development}}))
          .Add("privacyPolicyTitle", &S::ReleaseSettings::privacyPolicyTitle, Read::Text(200))
          .Add("privacyPolicyURL", &S::ReleaseSettings::privacyPolicyURL, Read::Text(2000))
          .Add("privacyPolicyDescription", &S::ReleaseSettings::privacyPolicyDescription, Read::Text(10000));
  static const FieldTable<S::LoadSettings> load =
      FieldTable<S::LoadSettings>()
          .Add("loadSaveData", &S::LoadSettings::loadSaveData, Read::Bool())
          .Add("loadingType", &S::LoadSettings::loadingType,
               Read::Choice<LoadingType>({{"directly", LoadingType::directly}, {"async", LoadingType::async}}))
          .Add("loadingStyle", &S::LoadSettings::loadingStyle,
               Read::Choice<LoadingStyle>({{"black", LoadingStyle::black}, {"loadingScreen", LoadingStyle::loadingScreen}}))
          .Add("loadingColor", &S::LoadSettings::loadingColor, Read::Colour());
  // Fades and fade-ins of less than a hundredth of a second or more than ten
  // seconds are slips: the first flickers, the second looks like a hang.
  static const FieldTable<S::OtherSettings> other =
      FieldTable<S::OtherSettings>()
          .Add("haptics", &S::OtherSettings::haptics, Read::Bool())
          .Add("fadeTime", &S::OtherSettings::fadeTime, Read::Number(0.01f, 10))
          .Add("timeDistance", &S::OtherSettings::timeDistance, Read::Number(0, 100))
          .Add("imageFadeInTime", &S::OtherSettings::imageFadeInTime, Read::Number(0.01f, 10));
  static const FieldTable<S::UISettings> ui =
      FieldTable<S::UISettings>()
          .Add("textStyles", &S::UISettings::textStyles, TextStylesFile::Reference())
          .Add("levelText", &S::UISettings::levelText, Read::Text(100))
          .Add("includeCurrentLevel", &S::UISettings::includeCurrentLevel, Read::Bool())
          .Add("levelCompletedText", &S::UISettings::levelCompletedText, Read::Text(100))
          .Add("levelFailedText", &S::UISettings::levelFailedText, Read::Text(100));
  static const FieldTable<S::DisplaySettings> display = FieldTable<S::DisplaySettings>().Add(
      "multisampling", &S::DisplaySettings::multisampling,
      Read::Choice<Multisampling>(
          {{"automatic", Multisampling::automatic}, {"on", Multisampling::on}, {"off", Multisampling::off}}));
  static const FieldTable<S> settings = FieldTable<S>()
                                            .Add("releaseSettings", &S::releaseSettings, Read::RecordOf(release))
                                            .Add("loadSettings", &S::loadSettings, Read::RecordOf(load))
                                            .Add("otherSettings", &S::otherSettings, Read::RecordOf(other))
                                            .Add("uiSettings", &S::uiSettings, Read::RecordOf(ui))
                                            .Add("displaySettings", &S::displaySettings, Read::RecordOf(display));
  return settings;
}

const FieldTable<ServiceSettings>& ServiceFields() {
  static const FieldTable<ServiceSettings> t =
      FieldTable<ServiceSettings>().Add("socialAppId", &ServiceSettings::socialAppId, Read::Text(200));
  return t;
}

const FieldTable<LevelCatalogue>& LevelCatalogueFields() {
  static const FieldTable<LevelCatalogue> t = LevelCatalogue::Fields<LevelCatalogue>();
  return t;
}

// The top-level keys of a scene file; "entities" is read as trees.
const FieldTable<SceneData>& SceneFields() {
  static const FieldTable<SceneData> t =
      FieldTable<SceneData>().Elsewhere("entities");
  return t;
}

// What one tree file may build, itself and through the templates it names
// (rows, pools, nodes built as a template), each time it is built: beyond this
// a slip in the data would fill the memory before the first frame.
constexpr uint64_t kMaxEntitiesPerTree = 20000;
// How deep one tree may nest as it is built, through the templates it names:
// a file nests at most 32 entities deep on its own, and a chain of templates
// placed in one another must not build deeper than the stack allows.
constexpr uint64_t kMaxDepthPerTree = 64;

// The entities a plan makes itself; a node built as a template is counted with
// that template, whose root it is.
uint64_t Nodes(const TreePlan& plan) {
  uint64_t n = plan.templateName.empty() ? 1 : 0;
  for (const TreePlan& child : plan.children) n += Nodes(child);
  return n;
}

// Levels of entities in a plan (1: the root alone).
uint64_t Height(const TreePlan& plan) {
  uint64_t below = 0;
  for (const TreePlan& child : plan.children) below = std::max(below, Height(child));
  return 1 + below;
}

// How many levels below its tree's root a template named at `path` lands: a
// node's own "template" ("children[0].children[2].template") puts the template's
// root at that node; any other field (a row, a pool: "children[0].recipes[1].fields.template")
// makes its copies one level below the node that holds the field. A scene
// entity's path starts with its place in the scene file ("entities[3].").
uint64_t LandsAt(std::string_view path) {
  uint64_t depth = 0;
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string_view segment = path.substr(0, dot);
    if (segment.starts_with("children["))
      ++depth;
    else if (!segment.starts_with("entities["))
      return segment == "template" && dot == std::string_view::npos ? depth : depth + 1;
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return depth + 1;
}

class Loader {
 public:
  explicit Loader(const DataFiles& files) : files_(files) {}

  int Run() {
    TextStylesFile::Load(files_, session_);  // before the settings, which name it
    Settings();
    Services();
    Templates();
    Levels();
    Scene("Boot");
    Scene("Game");
    RefuseWhatBuildsWithoutEnd();
    RegisterTrees();
    session_.ForgetTemplates([this](const std::string& name) {
      auto it = byName_.find(name);
      return it != byName_.end() && trees_[it->second].refused;
    });
    session_.ResolveTemplates(&ResourceLoader::FindTemplate);
    return session_.faultyFiles();
  }

 private:
  // A template or level file, or one entity of a scene file, read as an entity
  // tree and registered once every file is in and none of them builds without end.
  struct TreeFile {
    enum class Kind { templateFile, level, sceneEntity };
    Kind kind = Kind::templateFile;
    std::string file;  // the shown name
    std::string name;  // the name registered ("Crate", "Levels/Level 2"), or the scene entity's
    std::shared_ptr<TreePlan> plan;
    std::shared_ptr<SceneData> scene;  // the scene a scene entity is made in
    std::string entity;                // where in its scene file ("entities[2]")
    bool refused = false;

    // What the file's template names are counted against: the path of a name
    // in a scene file starts with its entity.
    std::string key() const { return entity.empty() ? file : file + " " + entity; }
  };

  static std::string Shown(const std::string& relative) { return "resources/" + relative; }

  void Settings() { Asset<SettingsData>("SettingsData", SettingsFields(), "settings"); }
  void Services() { Asset<ServiceSettings>("ServiceSettings", ServiceFields(), "service"); }

  // A data asset of one file, registered under its name: a faulty field keeps its
  // default and the rest is used; a file that cannot be read leaves the asset out
  // (the game makes a new one with the defaults).
  template <class T>
  void Asset(const std::string& name, const FieldTable<T>& fields, const char* what) {
    const std::string shown = Shown(name + ".json");
    DataValue doc;
    if (session_.Read(files_, name + ".json", shown, doc) != DataSession::ReadResult::ok) {
      if (session_.IsFaulty(shown)) Log::Error(shown + ": the " + what + " defaults are used");
      return;
    }
    auto asset = std::make_shared<T>();
    session_.Apply(doc, fields, asset.get());
    if (session_.IsFaulty(shown)) Log::Error(shown + ": the faulty fields keep their defaults, the rest is used");
    Register(name, std::move(asset));
  }

  // Reads one entity-tree file; null when it cannot be used at all.
  std::shared_ptr<TreePlan> ReadPlan(const std::string& relative) {
    DataValue doc;
    if (session_.Read(files_, relative, Shown(relative), doc) != DataSession::ReadResult::ok) return nullptr;
    return session_.ReadTree(doc, ComponentRegistry::Game());
  }

  void Add(TreeFile tree) {
    byFile_[tree.key()] = trees_.size();
    if (tree.kind != TreeFile::Kind::sceneEntity) byName_[tree.name] = trees_.size();
    trees_.push_back(std::move(tree));
  }

  void Templates() {
    std::vector<fs::path> files;
    for (const std::string& name : files_.Names("templates"))
      if (fs::path(name).extension() == ".json") files.push_back(name);
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
      const std::string relative = "templates/" + path.string();
      const std::string shown = Shown(relative);
      auto plan = ReadPlan(relative);
      if (plan == nullptr) {
        Log::Error(shown + ": this template is left out");
        continue;
      }
      if (plan->name.empty()) plan->name = path.stem().string();
      std::string name = plan->name;
      // Taken by a template of this pass, or by an asset of another kind.
      if (byName_.count(name) != 0 || (Registered(name) && FindTemplate(name) == nullptr)) {
        session_.Fault(shown, "name: \"" + name + "\" is taken by another template or asset; this template is left out");
        continue;
      }
      Add({TreeFile::Kind::templateFile, shown, name, std::move(plan), nullptr, {}});
    }
  }

  // Reads Level 1 to Level N; what cannot be played is replaced in RegisterLevels.
  void Levels() {
    const std::string shown = Shown("Levels/Levels.json");
    DataValue doc;
    catalogue_ = std::make_shared<LevelCatalogue>();
    switch (session_.Read(files_, "Levels/Levels.json", shown, doc)) {
      case DataSession::ReadResult::missing:
        catalogue_ = nullptr;
        return;  // no levels shipped: the level selection plays nothing
      case DataSession::ReadResult::failed:
        Log::Error(shown + ": one level is played");
        break;
      case DataSession::ReadResult::ok:
        session_.Apply(doc, LevelCatalogueFields(), catalogue_.get());
        if (LevelSpawnManager::EveryLevelIsATutorial(catalogue_->levelCount, catalogue_->tutorialLevels))
          session_.Fault(shown, "tutorialLevels: expected at least one of levels 1 to " +
                                    std::to_string(catalogue_->levelCount) +
                                    " that is not a tutorial level; the loops play every level");
        break;
    }
    for (int n = 1; n <= catalogue_->levelCount; ++n) {
      const std::string name = LevelSpawnManager::TemplateName(n);
      const std::string shownLevel = Shown(name + ".json");
      std::shared_ptr<TreePlan> plan = ReadPlan(name + ".json");
      // Levels.json promises every level up to its count.
      if (plan == nullptr && !session_.IsFaulty(shownLevel)) session_.Fault(shownLevel, "cannot be read (no such file)");
      // A level is played through the director at its root: without one there is no garage and no run.
      if (plan != nullptr && std::none_of(plan->components.begin(), plan->components.end(),
                                          [](const TreePlan::Part& c) { return c.entry == Director(); }))
        session_.Fault(shownLevel, "components: expected a LevelManager");
      // A level with a fault of its own (an enemy type that does not exist, a
      // stage larger than a formation, a field of the wrong kind) is refused as
      // a whole rather than played half right; its faults are named above.
      if (plan != nullptr && session_.IsFaulty(shownLevel)) {
        Log::Error(shownLevel + ": this level is refused");
        plan = nullptr;
      }
      if (plan == nullptr) continue;
      if (plan->name.empty()) plan->name = LevelSpawnManager::EntityName(n);
      Add({TreeFile::Kind::level, shownLevel, name, std::move(plan), nullptr, {}});
    }
  }

  void Scene(const std::string& scene) {
    const std::string shown = Shown("scenes/" + scene + ".json");
    DataValue doc;
    if (session_.Read(files_, "scenes/" + scene + ".json", shown, doc) != DataSession::ReadResult::ok) return;
    auto data = std::make_shared<SceneData>();
    data->file = shown;
    session_.Apply(doc, SceneFields(), data.get());
    size_t count = session_.ListSize(doc, "entities");
    for (size_t i = 0; i < count; ++i) {
      std::shared_ptr<TreePlan> plan = session_.ReadTreeAt(doc, "entities", i, ComponentRegistry::Game());
      if (plan == nullptr) continue;
      if (plan->name.empty()) plan->name = "Entity";
      std::string name = plan->name;
      Add({TreeFile::Kind::sceneEntity, shown, std::move(name), std::move(plan), data, "entities[" + std::to_string(i) + "]"});
    }
    scenes_.emplace_back("Scenes/" + scene, std::move(data));
  }

  // A tree that makes itself again, directly or through other templates, by any
  // field that names a template (a row, a pool, a spawn list, a node built as a
  // template), would build without end; one that builds more than
  // kMaxEntitiesPerTree entities, or nests deeper than kMaxDepthPerTree, with
  // the templates it names would fill the memory or the stack. Each is refused,
  // with one line, before anything is built; what names a refused template gets
  // nothing in its place. The counts are the plans' own (every entity of the
  // tree, and each named template as many times as its field makes it).
  void RefuseWhatBuildsWithoutEnd() {
    struct Edge {
      size_t to;
      uint64_t copies;
      uint64_t landsAt;
    };
    const size_t n = trees_.size();
    std::vector<std::vector<Edge>> out(n);
    std::vector<std::vector<size_t>> in(n);
    for (const auto& p : session_.pending()) {
      auto from = byFile_.find(p.file);
      if (from == byFile_.end() && p.path.starts_with("entities["))
        from = byFile_.find(p.file + " " + p.path.substr(0, p.path.find(']') + 1));
      auto to = byName_.find(p.name);
      if (from == byFile_.end() || to == byName_.end()) continue;
      out[from->second].push_back({to->second, p.copies, LandsAt(p.path)});
      in[to->second].push_back(from->second);
    }
    // The strongly connected groups of the trees, without recursion (a chain of
    // files may be as long as the folder), in an order where every name points
    // to a later group or its own.
    std::vector<size_t> finished;
    std::vector<bool> seen(n, false);
    for (size_t s = 0; s < n; ++s) {
      if (seen[s]) continue;
      seen[s] = true;
      std::vector<std::pair<size_t, size_t>> stack{{s, 0}};
      while (!stack.empty()) {
        auto& [v, next] = stack.back();
        if (next < out[v].size()) {
          const size_t w = out[v][next++].to;
          if (!seen[w]) {
            seen[w] = true;
            stack.push_back({w, 0});
          }
        } else {
          finished.push_back(v);
          stack.pop_back();
        }
      }
    }
    std::vector<size_t> group(n, SIZE_MAX);
    std::vector<std::vector<size_t>> groups;
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
      if (group[*it] != SIZE_MAX) continue;
      groups.emplace_back();
      std::vector<size_t> stack{*it};
      group[*it] = groups.size() - 1;
      while (!stack.empty()) {
        const size_t v = stack.back();
        stack.pop_back();
        groups.back().push_back(v);
        for (size_t u : in[v])
          if (group[u] == SIZE_MAX) {
            group[u] = groups.size() - 1;
            stack.push_back(u);
          }
      }
    }
    std::vector<uint64_t> builds(n, 0);
    std::vector<uint64_t> height(n, 0);
    for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
      for (size_t v : *g) {
        bool self = false;
        for (const Edge& e : out[v]) self = self || e.to == v;
        if (g->size() > 1 || self) {
          std::string through;
          for (size_t u : *g)
            if (u != v) through += (through.empty() ? " through \"" : ", \"") + trees_[u].name + "\"";
          Refuse(v, "makes itself again" + through);
        }
      }
      for (size_t v : *g) {
        if (trees_[v].refused) continue;
        uint64_t total = Nodes(*trees_[v].plan);
        for (const Edge& e : out[v]) {
          if (trees_[e.to].refused) continue;
          const uint64_t made = e.copies > kMaxEntitiesPerTree ? kMaxEntitiesPerTree + 1 : e.copies * builds[e.to];
          total = std::min(total + std::min(made, kMaxEntitiesPerTree + 1), kMaxEntitiesPerTree + 1);
        }
        builds[v] = total;
        if (total > kMaxEntitiesPerTree) {
          Refuse(v, "builds more than " + std::to_string(kMaxEntitiesPerTree) + " entities with the templates it names");
          continue;
        }
        uint64_t deepest = Height(*trees_[v].plan);
        for (const Edge& e : out[v])
          if (!trees_[e.to].refused) deepest = std::max(deepest, std::min(e.landsAt, kMaxDepthPerTree) + height[e.to]);
        height[v] = deepest;
        if (deepest > kMaxDepthPerTree)
          Refuse(v, "nests deeper than " + std::to_string(kMaxDepthPerTree) + " entities with the templates it names");
      }
    }
  }
  void Refuse(size_t index, const std::string& why) {
    TreeFile& tree = trees_[index];
    tree.refused = true;
    const char* what = tree.kind == TreeFile::Kind::templateFile ? "template \""
                       : tree.kind == TreeFile::Kind::level      ? "level \""
                                                                 : "entity \"";
    const char* outcome = tree.kind == TreeFile::Kind::templateFile ? "this template is left out"
                          : tree.kind == TreeFile::Kind::level      ? "this level is refused"
                                                                    : "it is left out of the scene";
    session_.Fault(tree.file, (tree.entity.empty() ? "" : tree.entity + ": ") + what + tree.name + "\" " + why + "; " +
                                  outcome);
  }

  void RegisterTrees() {
    for (TreeFile& tree : trees_) {
      if (tree.refused) continue;
      if (tree.kind == TreeFile::Kind::templateFile)
        Register(tree.name, std::make_shared<Template>(MakeTemplate(tree.name, tree.plan)));
      else if (tree.kind == TreeFile::Kind::sceneEntity)
        tree.scene->entities.push_back(MakeTemplate(tree.name, tree.plan));
    }
    for (auto& [name, scene] : scenes_) Register(name, std::move(scene));
    RegisterLevels();
  }

  void RegisterLevels() {
    if (catalogue_ == nullptr) return;
    std::shared_ptr<const Template> first;
    for (int n = 1; n <= catalogue_->levelCount; ++n) {
      const std::string name = LevelSpawnManager::TemplateName(n);
      auto it = byName_.find(name);
      if (it == byName_.end() || trees_[it->second].refused) {
        // A level that cannot be played falls back to the first one; the first
        // itself to an empty level whose director has nothing to fight but
        // still opens the garage.
        const std::string shownLevel = Shown(name + ".json");
        if (first == nullptr) {
          Log::Error(shownLevel + ": an empty level is played in its place");
          auto empty = std::make_shared<TreePlan>();
          empty->name = LevelSpawnManager::EntityName(n);
          empty->components.push_back({Director(), {}});
          first = std::make_shared<Template>(MakeTemplate(name, std::move(empty)));
        } else {
          Log::Error(shownLevel + ": Level 1 is played in its place");
        }
        Register(name, std::make_shared<Template>(Template{name, first->build}));
        continue;
      }
      auto level = std::make_shared<Template>(MakeTemplate(name, trees_[it->second].plan));
      if (first == nullptr) first = level;
      Register(name, std::move(level));
    }
    Register("Levels", std::move(catalogue_));
  }

  static const ComponentRegistry::Entry* Director() { return ComponentRegistry::Game().Find<LevelManager>(); }

  const DataFiles& files_;
  DataSession session_;
  std::vector<TreeFile> trees_;
  std::map<std::string, size_t> byFile_;  // TreeFile::key() -> tree
  std::vector<std::pair<std::string, std::shared_ptr<SceneData>>> scenes_;  // registered name, data
  std::map<std::string, size_t> byName_;  // registered template or level name -> tree
  std::shared_ptr<LevelCatalogue> catalogue_;
};

}  // namespace

int ResourceLoader::LoadAll(const std::string& directory) { return LoadAll(*DataFiles::Directory(directory)); }
int ResourceLoader::LoadAll(const DataFiles& files) { return Loader(files).Run(); }

const Template* ResourceLoader::FindTemplate(const std::string& name) { return ::FindTemplate(name); }
const SceneData* ResourceLoader::FindScene(const std::string& scene) {
  return Resources::Load<SceneData>("Scenes/" + scene);
}
const LevelCatalogue* ResourceLoader::FindLevels() { return Resources::Load<LevelCatalogue>("Levels"); }

