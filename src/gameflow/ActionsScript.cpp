#include "gameflow/ActionsScript.h"

#include "gameflow/GameManager.h"

void ActionsScript::Start() {
  Own(GameManager::onStart.Subscribe([this] { onStart.Invoke(); }));
  Own(GameManager::onPlay.Subscribe([this] { onPlay.Invoke(); }));
  Own(GameManager::onEnd.Subscribe([this] { onEnd.Invoke(); }));
  Own(GameManager::onWin.Subscribe([this] { onWin.Invoke(); }));
  Own(GameManager::onLose.Subscribe([this] { onLose.Invoke(); }));
}
