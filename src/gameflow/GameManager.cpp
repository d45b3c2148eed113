/*
 * Moves the scene between its phases and reports each run to the event script. Play, Win and Lose
 * first tell the framework, then raise this class's own events; the framework's start and end
 * signals come back through the subscriptions made in Start and lead to GameStart and GameEnd,
 * which save and report. The start report raises the saved count of level starts, and the end
 * report reads it unchanged, so both carry the same count for a run.
 */
#include "gameflow/GameManager.h"

#include "combat/LevelManager.h"
#include "convoy/CarManager.h"
#include "framework/EventScript.h"
#include "framework/SA.h"
#include "gameflow/LevelSpawnManager.h"
#include "gameflow/UIManager.h"
#include "garage/MergeManager.h"
#include "platform/audio/Sound.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

using StandardAssets::EventScript;
using StandardAssets::SA;

void GameManager::Awake() { instance.Set(*this); }

void GameManager::Start() {
  levelEnd_.Reserve(16);  // its ten entries and the time
  Own(SA::onStart.Subscribe([this] { GameStart(); }));
  Own(SA::onEnd.Subscribe([this](bool win) { GameEnd(win); }));
  // Raised after both subscriptions, so a listener that starts a run from here is already heard by
  // GameStart.
  onStart.Raise();
}

void GameManager::Update() {
  if (canPlayHaptic) return;
  // Time is counted only while the gate is closed. With frames of 0.04 s it opens on the third, at
  // 0.12 s, and the excess is dropped.
  hapticTime += Time::deltaTime();
  if (hapticTime >= 0.1f) {
    canPlayHaptic = true;
    hapticTime = 0.0f;
  }
}

void GameManager::Play() {
  // The framework enters the run before the scene's parts do, and onPlay comes last, so its
  // listeners find those parts already told. A part that is absent from the scene is skipped.
  SA::StartGame(true);
  if (UIManager* hud = UIManager::scr.get()) hud->Play();
  if (auto* convoy = Vantor::CarSystem::CarManager::scr.get()) convoy->Play();
  if (LevelManager* director = LevelManager::scr.get()) director->Play();
  if (MergeManager* grid = MergeManager::scr.get()) grid->entity().SetActive(false);
  onPlay.Raise();
}

void GameManager::Win() {
  // Stored before EndGame, so that anything the call sets off, a save included, already sees this
  // result.
  SA::SaveData->levelLost = false;
  SA::EndGame(true, 0.0f, false, true);
  Sound::Play(Sound::Effect::winJingle);
  onEnd.Raise();
  onWin.Raise();
}

void GameManager::Lose() {
  SA::SaveData->levelLost = true;
  SA::EndGame(false, 0.0f, false, true);
  Sound::Play(Sound::Effect::loseJingle);
  onEnd.Raise();
  onLose.Raise();
}

void GameManager::GameStart() { EventLevelStart(); }

void GameManager::GameEnd(bool win) {
  // The convoy writes its cars into the save data first; SA::Save after it then includes them. The
  // other order would leave this run's cars out of that save.
  if (auto* convoy = Vantor::CarSystem::CarManager::scr.get()) convoy->Save();
  SA::Save();
  EventLevelEnd(win);
}

// The level selection computes these before the first frame; without one in the
// scene the level counts as the first pass of the saved index.
int GameManager::LevelNumber() const {
  return LevelSpawnManager::scr.exists() ? LevelSpawnManager::scr->levelNumber : Mathf::NextSaturated(SA::SaveData->level);
}
int GameManager::LevelName() const { return LevelSpawnManager::scr.exists() ? LevelSpawnManager::scr->levelName : 0; }
int GameManager::Loops() const { return LevelSpawnManager::scr.exists() ? LevelSpawnManager::scr->loops : 0; }

void GameManager::EventLevelStart() {
  // Counted before the map is filled, so level_count includes the run that is starting.
  SA::SaveData->levelStarts = Mathf::NextSaturated(SA::SaveData->levelStarts);
  EventScript::Params map;
  map.Add("level_number", LevelNumber());
  map.Add("level_name", LevelName());
  map.Add("level_count", SA::SaveData->levelStarts);
  // Loops counts from 0 and the report from 1: the first pass is sent as loop 1.
  map.Add("level_loop", Mathf::NextSaturated(Loops()));
  map.Add("level_random", "False");
  map.Add("level_type", "normal");
  EventScript::LevelStart(map);
  EventScript::LevelStart(EventScript::PaddedName("levelStart_", LevelNumber()));
}

void GameManager::EventLevelEnd(bool win) {
  EventScript::Params& map = levelEnd_;
  // The map is a member that outlives the run, so entries from an earlier report must go before
  // new ones are added.
  map.Clear();
  map.Add("level_number", LevelNumber());
  map.Add("level_name", LevelName());
  map.Add("level_count", SA::SaveData->levelStarts);
  map.Add("level_loop", Mathf::NextSaturated(Loops()));
  map.Add("result", win ? "win" : "lose");
  map.Add("continue", 0);
  map.Add("level_random", "False");
  map.Add("level_type", "normal");
  map.Add("progress", 100);
  EventScript::LevelEnd(map);
  EventScript::LevelEnd(LevelNumber(), win);
}

void GameManager::EventTutorial(const std::string& step) {
  EventScript::Params map;
  map.Add("level_number", LevelNumber());
  map.Add("step_name", step);
  EventScript::CustomEvent("tutorial", map);
  EventScript::CustomEvent("tutorial");
}

void GameManager::EventCustomExample() {
  EventScript::Params map;
  map.Add("level_number", LevelNumber());
  EventScript::CustomEvent("exampleEventName", map);
  EventScript::CustomEvent("exampleEventName");
}
