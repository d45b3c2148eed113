#include "app/LevelLines.h"

#include "app/RunState.h"
#include "gameflow/GameManager.h"
#include "platform/core/Time.h"

LevelLines::LevelLines(Engine& engine, std::FILE* out) : engine_(engine), out_(out) {
  // Subscribed before the scene's own listeners, so the line comes before the
  // result's reward and the next level's save.
  play_ = GameManager::onPlay.Subscribe([this] { Started(); });
  win_ = GameManager::onWin.Subscribe([this] { Ended(true); });
  lose_ = GameManager::onLose.Subscribe([this] { Ended(false); });
}

void LevelLines::Started() {
  const RunState s = RunState::Of(engine_);
  level_ = s.level;
  levelTemplate_ = s.levelTemplate;
  startTime_ = Time::time();
}

void LevelLines::Ended(bool won) {
  const RunState s = RunState::Of(engine_);
  std::fprintf(out_, "ironroad: level %d (Level %d): %s in %.1f s, cars %s\n", level_, levelTemplate_,
               won ? "won" : "lost", Time::time() - startTime_, s.cars.c_str());
  std::fflush(out_);
}
