#include "framework/SA.h"

#include <cerrno>

#include "framework/AdScript.h"
#include "framework/EventScript.h"
#include "framework/FadeScript.h"
#include "framework/Initialize.h"
#include "framework/LoadScript.h"
#include "framework/SaveFields.h"
#include "framework/SaveFile.h"
#include "gameflow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Haptics.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DamagedFile.h"
#include "platform/storage/DataDirectory.h"
#include "ui/PanelManager.h"
#include "platform/math/Mathf.h"

namespace StandardAssets {

namespace {

EngineLocal<std::string> dataDirectoryOverride;
std::string& DataDirectoryOverride() { return dataDirectoryOverride.value(); }

// The defaults stand in when the resources hold no settings asset.
EngineLocal<std::unique_ptr<SettingsData>> defaultSettings;
std::unique_ptr<SettingsData>& DefaultSettings() { return defaultSettings.value(); }

// Encodes each save into the room of the last one.
EngineLocal<SaveFile::Encoder> saveEncoder;

PanelManager* Panels() {
  PanelManager* panels = PanelManager::manager.get();
  if (panels == nullptr) Log::Warning("SA: no PanelManager in the scene to switch panels");
  return panels;
}

}  // namespace

void SA::Awake() { instance.Set(*this); }

void SA::SetIsGame(bool value) {
  Hide::Log(value ? "IsGame set true" : "IsGame set false");
  isGame_ = value;
}

void SA::StartGame(bool openPanel) {
  if (IsGame()) {
    Hide::Log("Game already started");
    return;
  }
  SetIsGame(true);
  onStart.Raise();
  if (openPanel)
    if (PanelManager* panels = Panels()) {
      panels->Activate(PanelType::menu, false);
      panels->Activate(PanelType::game, true);
    }
}

void SA::EndGame(bool win, float delay, bool forceEnd, bool openPanel) {
  if (!IsGame() && !forceEnd) {
    Hide::Log("SA.IsGame is false.");
    return;
  }
  SetIsGame(false);
  onEnd.Raise(win);
  if (win) {
    // The last index there is stays the last: it is never wrapped round to a negative one.
    SaveData->level = Mathf::NextSaturated(SaveData->level);
    Save();
  }
  if (!openPanel) return;
  if (delay == 0.0f) {
    if (PanelManager* panels = Panels()) win ? panels->WinPanel() : panels->LosePanel();
    return;
  }
  if (SA* sa = instance.get()) sa->StartRoutine(sa->EndDelay(delay, win));
}

Routine SA::EndDelay(float delay, bool win) {
  if (delay > 0.0f) co_await WaitRealtime{delay};
  if (PanelManager* panels = Panels()) win ? panels->WinPanel() : panels->LosePanel();
}

void SA::ReloadScene(int sceneIndex) {
  FadeScript::StartFade(true, [sceneIndex] {
    EventScript::NextScene();
    LoadScene(sceneIndex);
  });
}

void SA::LoadScene(int sceneIndex) { Engine::Get().scenes().LoadScene(sceneIndex); }

void SA::Save() {
  if (Settings != nullptr && !Settings->loadSettings.loadSaveData) return;
  if (!SaveData) SaveData = std::make_unique<StandardAssets::SaveData>();
  // Written through a temporary file and a rename: a crash or a full disk while
  // writing leaves the previous save whole.
  std::string error;
  const std::span<const uint8_t> bytes = saveEncoder->Encode(*SaveData);
  const bool written = AtomicFile::Replace(Hide::savePath(), bytes, &error);
  // Said once when saving stops working and once when it works again, not at
  // every write in between.
  std::string& fault = saveFault_.value();
  if (!written && fault.empty())
    Log::Error("SA: The save file could not be written: " + error +
               "; progress is kept in memory and saved again at the end of each run");
  if (written && !fault.empty()) Log::Warning("SA: The save file " + Hide::savePath() + " is written again: saving works again");
  fault = written ? std::string() : error;
}

const std::string& SA::SaveFault() { return saveFault_.value(); }

void SA::PlayHaptic(HapticTypes haptic) {
  if (!GameManager::canPlayHaptic) return;
  GameManager::canPlayHaptic = false;
  if (haptic == HapticTypes::None) return;
  if (Engine* e = Engine::Current())
    if (Haptics* haptics = e->FindSubsystem<Haptics>()) haptics->Play(static_cast<Haptics::Type>(haptic));
}

Routine SA::Timer(float seconds, std::function<void()> action) {
  co_await WaitRealtime{seconds};
  if (action) action();
}

int SA::GetLevel() { return SaveData ? SaveData->level : 0; }

// ---- boot -------------------------------------------------------------------

void SA::Hide::SetDataDirectory(std::string directory) { DataDirectoryOverride() = std::move(directory); }

const std::string& SA::Hide::savePath() {
  // Fixed on first use: the data directory for the whole app start.
  struct SavePath {
    std::string path;
    std::string forDirectory = "\x01";
  };
  static EngineLocal<SavePath> cached;
  std::string& path = cached->path;
  std::string& forDirectory = cached->forDirectory;
  if (forDirectory != DataDirectoryOverride()) {
    forDirectory = DataDirectoryOverride();
    DataDirectory dir = DataDirectory::Open(forDirectory);
    if (!dir.ok()) ::Log::Error("SA: no data directory for the save file: " + dir.error());
    path = dir.path() + "/save.data";
  }
  return path;
}

void SA::Hide::Initialize() {
  Load();
  // The encoder's graph and output are made now, for the record as loaded, not
  // by the first save at the end of a run.
  saveEncoder->Encode(*SaveData);
  Engine& engine = Engine::Get();
  engine.vSyncCount = 0;
  engine.targetFrameRate = 60;
  Entity& boot = Init->entity();
  boot.Add<LoadScript>();
  boot.Add<EventScript>();
  boot.Add<AdScript>();
  boot.Add<Development>();
  boot.Add<OtherSettings>();
  boot.Add<SDKScript>();
  boot.Add<SA>();
  Init->StartRoutine(Timer(0.25f, [] { LoadScript::AddLoadOperation(false, "Init"); }));
}

void SA::Hide::Load() {
  LoadSettings();
  if (!Settings->loadSettings.loadSaveData) {
    SaveData = std::make_unique<StandardAssets::SaveData>();
    return;
  }
  if (!SaveData) SaveData = std::make_unique<StandardAssets::SaveData>();
  SaveFault();  // its engine slot is made now, not by the first save at the end of a run
  const std::string& path = savePath();
  if (int removed = AtomicFile::RemoveStaleTemporaries(path))
    ::Log::Info("SA: Removed " + std::to_string(removed) + (removed == 1 ? " temporary file" : " temporary files") +
                " left by an interrupted save");
  AtomicFile::ReadResult file = AtomicFile::ReadFile(path);
  if (file.status == AtomicFile::ReadStatus::missing) {
    SaveData = std::make_unique<StandardAssets::SaveData>();
    return;
  }
  auto record = std::make_unique<StandardAssets::SaveData>();
  std::string fault = file.error;
  if (file.status == AtomicFile::ReadStatus::read)
    if (auto problem = SaveFile::Decode(file.bytes, *record))
      fault = problem->message + " at byte " + std::to_string(problem->offset);
  if (fault.empty()) {
    // A file changed by hand may hold what the game never writes: each count is
    // played within its bounds, and the line names the field.
    for (const std::string& line : SaveFields::Clamp(*record)) ::Log::Warning(path + ": " + line);
    SaveData = std::move(record);
    return;
  }
  // Set aside, so the next save does not destroy it; the line says where it went.
  DamagedFile::Outcome aside = DamagedFile::SetAside(path);
  std::string next;
  if (!aside.moved)
    next = aside.isDirectory ? "; saves will fail while it is there"
           : aside.errorNumber == EACCES || aside.errorNumber == EPERM || aside.errorNumber == EROFS
               ? "; the directory cannot be changed, so saves will fail too"
               : "; the next save will write over it";
  ::Log::Warning("SA: The save file is unreadable (" + fault + "); starting from the defaults; the file " +
                 aside.Describe() + next + ".");
  SaveData = std::make_unique<StandardAssets::SaveData>();
}

void SA::Hide::LoadSettings() {
  LoadSettingsData();
  SA::TextSettingsData = Settings->uiSettings.textStyles;
}

void SA::Hide::LoadSettingsData() {
  Settings = Resources::Load<SettingsData>("SettingsData");
  if (Settings != nullptr) return;
  DefaultSettings() = std::make_unique<SettingsData>();
  Settings = DefaultSettings().get();
}

void SA::Hide::Log(std::string_view message) { ::Log::Dev(::Log::Level::Info, message); }
void SA::Hide::LogWarning(std::string_view message) { ::Log::Dev(::Log::Level::Warning, message); }
void SA::Hide::LogError(std::string_view message) { ::Log::Dev(::Log::Level::Error, message); }

}  // namespace StandardAssets
