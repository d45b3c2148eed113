#include "content/ResourceLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "combat/LevelManager.h"
#include "content/ComponentRegistry.h"
#include "content/DataSession.h"
#include "content/FieldTable.h"
#include "content/LevelCatalogue.h"
#include "content/SceneData.h"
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

const FieldTable<SceneData::Look>& LookFields() {
  using E = SceneData::Element;
  using L = SceneData::Look;
  auto fraction = [] { return Read::Vector2(-10, 10); };
  static const FieldTable<E> element =
      FieldTable<E>()
          .Add("name", &E::name, Read::Text(200))
          .Set<Vec2>("anchor", fraction(), [](E& e, const Vec2& a) { e.anchorMin = e.anchorMax = a; })
          .Add("anchorMin", &E::anchorMin, fraction())
          .Add("anchorMax", &E::anchorMax, fraction())
          .Add("position", &E::position, Read::Vector2(-1e5f, 1e5f))
          .Add("size", &E::size, Read::Vector2(-1e5f, 1e5f))
          .Add("color", &E::color, Read::Colour())
          .Add("fontSize", &E::fontSize, Read::Integer(1, 1000))
          .Add("minFontSize", &E::minFontSize, Read::Integer(0, 1000))
          .Add("text", &E::text, Read::Text(2000))
          .Add("count", &E::count, Read::Integer(0, 1000))
          .Add("step", &E::step, Read::Vector2(-1e5f, 1e5f));
  using S = UiBuilder::Style;
  static const FieldTable<S> style = FieldTable<S>()
                                         .Add("referenceResolution", &S::referenceResolution, Read::Vector2(1, 1e5f))
                                         .Add("matchWidthOrHeight", &S::matchWidthOrHeight, Read::Number(0, 1))
                                         .Add("labelOutlineColor", &S::labelOutlineColor, Read::Colour())
                                         .Add("labelShadowColor", &S::labelShadowColor, Read::Colour())
                                         .Add("captionScale", &S::captionScale, Read::Number(0.01f, 1));
  static const FieldTable<L> look = FieldTable<L>()
                                        .Add("style", &L::style, Read::RecordOf(style))
                                        .Add("elements", &L::elements, Read::ListOf(Read::RecordOf(element), 1000));
  return look;
}

// The top-level keys of a scene file; "entities" is read as trees.
const FieldTable<SceneData>& SceneFields() {
  static const FieldTable<SceneData> t =
      FieldTable<SceneData>()
          .Add("look", &SceneData::look, Read::RecordOf(LookFields()))
          .Elsewhere("entities");
  return t;
}

class Loader {
 public:
  explicit Loader(fs::path dir) : dir_(std::move(dir)) {}

  int Run() {
    Settings();
    Services();
    Templates();
    Levels();
    Scene("Boot");
    Scene("Game");
    BreakCycles();
    session_.ResolveTemplates(&ResourceLoader::FindTemplate);
    return session_.faultyFiles();
  }

 private:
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
    if (session_.Read(dir_ / (name + ".json"), shown, doc) != DataSession::ReadResult::ok) {
      if (session_.IsFaulty(shown)) Log::Error(shown + ": the " + what + " defaults are used");
      return;
    }
    auto asset = std::make_shared<T>();
    session_.Apply(doc, fields, asset.get());
    if (session_.IsFaulty(shown)) Log::Error(shown + ": the faulty fields keep their defaults, the rest is used");
    Register(name, std::move(asset));
  }

  // Reads one entity-tree file; null when it cannot be used at all.
  std::shared_ptr<TreePlan> Tree(const fs::path& path, const std::string& shown) {
    DataValue doc;
    if (session_.Read(path, shown, doc) != DataSession::ReadResult::ok) return nullptr;
    return session_.ReadTree(doc, ComponentRegistry::Game());
  }

  void Templates() {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir_ / "templates", ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
      const std::string shown = Shown("templates/" + path.filename().string());
      auto plan = Tree(path, shown);
      if (plan == nullptr) {
        Log::Error(shown + ": this template is left out");
        continue;
      }
      if (plan->name.empty()) plan->name = path.stem().string();
      std::string name = plan->name;
      // Taken by a template of this pass, or by an asset of another kind.
      if (templates_.count(name) != 0 || (Registered(name) && FindTemplate(name) == nullptr)) {
        session_.Fault(shown, "name: \"" + name + "\" is taken by another template or asset; this template is left out");
        continue;
      }
      trees_[shown] = {name, plan};
      templates_.insert(name);
      Register(name, std::make_shared<Template>(MakeTemplate(name, std::move(plan))));
    }
  }

  void Levels() {
    const std::string shown = Shown("Levels/Levels.json");
    DataValue doc;
    auto catalogue = std::make_shared<LevelCatalogue>();
    switch (session_.Read(dir_ / "Levels" / "Levels.json", shown, doc)) {
      case DataSession::ReadResult::missing:
        return;  // no levels shipped: the level selection plays nothing
      case DataSession::ReadResult::failed:
        Log::Error(shown + ": one level is played");
        break;
      case DataSession::ReadResult::ok:
        session_.Apply(doc, LevelCatalogueFields(), catalogue.get());
        if (LevelSpawnManager::EveryLevelIsATutorial(catalogue->levelCount, catalogue->tutorialLevels))
          session_.Fault(shown, "tutorialLevels: expected at least one of levels 1 to " +
                                    std::to_string(catalogue->levelCount) +
                                    " that is not a tutorial level; the loops play every level");
        break;
    }
    std::shared_ptr<const Template> first;
    for (int n = 1; n <= catalogue->levelCount; ++n) {
      const std::string name = LevelSpawnManager::TemplateName(n);
      const std::string shownLevel = Shown(name + ".json");
      std::shared_ptr<TreePlan> plan = Tree(dir_ / (name + ".json"), shownLevel);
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
      if (plan == nullptr) {
        // A level that cannot be played falls back to the first one; the first
        // itself to an empty level whose director has nothing to fight but
        // still opens the garage.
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
      if (plan->name.empty()) plan->name = LevelSpawnManager::EntityName(n);
      trees_[shownLevel] = {name, plan};
      auto level = std::make_shared<Template>(MakeTemplate(name, std::move(plan)));
      if (first == nullptr) first = level;
      Register(name, std::move(level));
    }
    Register("Levels", std::move(catalogue));
  }

  static const ComponentRegistry::Entry* Director() { return ComponentRegistry::Game().Find<LevelManager>(); }

  void Scene(const std::string& scene) {
    const std::string shown = Shown("scenes/" + scene + ".json");
    DataValue doc;
    if (session_.Read(dir_ / "scenes" / (scene + ".json"), shown, doc) != DataSession::ReadResult::ok) return;
    auto data = std::make_shared<SceneData>();
    data->file = shown;
    session_.Apply(doc, SceneFields(), data.get());
    size_t count = session_.ListSize(doc, "entities");
    for (size_t i = 0; i < count; ++i) {
      std::shared_ptr<TreePlan> plan = session_.ReadTreeAt(doc, "entities", i, ComponentRegistry::Game());
      if (plan == nullptr) continue;
      if (plan->name.empty()) plan->name = "Entity";
      std::string name = plan->name;
      data->entities.push_back(MakeTemplate(std::move(name), std::move(plan)));
    }
    Register("Scenes/" + scene, std::move(data));
  }

  // A template whose recipes place itself, directly or through others, would
  // build without end: its recipes are left out.
  void BreakCycles() {
    std::map<std::string, std::set<std::string>> places;  // template name -> names its recipes place
    for (const auto& p : session_.pending())
      if (p.path.find("recipes[") != std::string::npos)
        if (auto it = trees_.find(p.file); it != trees_.end()) places[it->second.first].insert(p.name);
    for (auto& [file, tree] : trees_) {
      const std::string& name = tree.first;
      std::set<std::string> seen;
      std::vector<std::string> todo(places[name].begin(), places[name].end());
      bool cyclic = false;
      while (!todo.empty() && !cyclic) {
        std::string next = todo.back();
        todo.pop_back();
        cyclic = next == name;
        if (seen.insert(next).second)
          for (const std::string& n : places[next]) todo.push_back(n);
      }
      if (!cyclic) continue;
      session_.Fault(file, "template \"" + name + "\" places itself through its recipes; they are left out");
      ClearRecipes(*tree.second);
    }
  }
  static void ClearRecipes(TreePlan& plan) {
    plan.recipes.clear();
    for (TreePlan& child : plan.children) ClearRecipes(child);
  }

  fs::path dir_;
  DataSession session_;
  // Template and level files read, by shown name: the name registered and its tree.
  std::map<std::string, std::pair<std::string, std::shared_ptr<TreePlan>>> trees_;
  std::set<std::string> templates_;  // names of the templates registered in this pass
};

}  // namespace

int ResourceLoader::LoadAll(const std::string& directory) { return Loader(directory).Run(); }

const Template* ResourceLoader::FindTemplate(const std::string& name) { return ::FindTemplate(name); }
const SceneData* ResourceLoader::FindScene(const std::string& scene) {
  return Resources::Load<SceneData>("Scenes/" + scene);
}
const LevelCatalogue* ResourceLoader::FindLevels() { return Resources::Load<LevelCatalogue>("Levels"); }

