#include "gameflow/UIManager.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "combat/LevelManager.h"
#include "convoy/Car.h"
#include "convoy/CarManager.h"
#include "framework/SA.h"
#include "garage/CellObject.h"
#include "garage/MergeManager.h"
#include "platform/core/Entity.h"
#include "platform/core/Node.h"
#include "platform/effects/LegacyAnimation.h"
#include "platform/ui/TextLabel.h"
#include "presentation/UICamera.h"

using StandardAssets::SA;
using Vantor::CarSystem::Car;
using Vantor::CarSystem::CarManager;

void UIManager::Start() {
  if (SA::GetLevel() != 0) return;
  if (tutorialObject != nullptr) tutorialObject->SetActive(true);
  PlayClip("addButton");
  tutorial = true;
}

void UIManager::Update() {
  if (!tutorial) return;
  if (const MergeManager* grid = MergeManager::scr.get()) {
    const size_t tokens = grid->objects.size();
    if (tokens > 1) PlayClip("merge");
    else if (tokens == 1 && OnlyTokenIsFirstMerge(grid->objects.front())) PlayClip("play");
  }
  if (const CarManager* convoy = CarManager::scr.get()) {
    if (std::fabs(convoy->node().position().x) > kSteeredDistance) {
      if (dragTutorial != nullptr) dragTutorial->SetActive(false);
      tutorial = false;
    }
  }
}

// Looked up while the tutorial runs on the first level only, a few behaviours deep.
bool UIManager::OnlyTokenIsFirstMerge(const CellObject* token) {
  const Car* car = token != nullptr ? token->entity().Get<Car>() : nullptr;
  return car != nullptr && car->carType == CarManager::CarTypes::MachineGun2;
}

// Play keeps a clip going when it already plays, so asking every frame is fine.
void UIManager::PlayClip(const char* name) {
  if (tutorialAnimation != nullptr) tutorialAnimation->Play(name);
}

void UIManager::Play() {
  if (startButton != nullptr) startButton->SetActive(false);
  if (addButton != nullptr) addButton->SetActive(false);
  if (UICamera* camera = UICamera::scr.get()) camera->ChangeCulling(uiCameraCulling);
  if (tutorial && dragTutorial != nullptr) dragTutorial->SetActive(true);
}

namespace {
// In decimal, through a buffer of its own: a kill during the run never allocates.
void ShowCount(TextLabel* label, int32_t value) {
  if (label == nullptr) return;
  char text[16];
  const char* end = std::to_chars(text, text + sizeof(text), value).ptr;
  label->SetText(std::string_view(text, static_cast<size_t>(end - text)));
}
}  // namespace

void UIManager::UpdateKillCounter() {
  // The counts belong to the level's stage director; without one the counter
  // keeps what it shows.
  const LevelManager* director = LevelManager::scr.get();
  if (director == nullptr) return;
  ShowCount(killedEnemyText, director->killedEnemyCount);
  ShowCount(totalEnemyText, director->totalEnemyCount);
}
