/*
 * Ties the calls set in the data to this entity's hooks, then forwards the GameManager events to
 * those hooks. Start checks each call once with Missing and adds a listener for each one that
 * passes; when a phase is raised, its hook reaches Run, which acts on the target. The listeners
 * hold weak references, so an entity destroyed in the meantime is noticed when the call fires.
 */
#include "gameflow/ActionsScript.h"

#include <string>

#include "gameflow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/effects/Emitter.h"
#include "presentation/CameraShake.h"
#include "presentation/ScreenFlash.h"

void ActionsScript::Start() {
  for (const Phase& phase : kPhases) {
    const std::vector<Call>& calls = this->*phase.calls;
    for (size_t i = 0; i < calls.size(); ++i) {
      const Call& call = calls[i];
      if (call.method == Method::none) continue;  // its name was refused when the data was read
      if (const char* missing = Missing(call)) {
        Log::Error(entity().name() + ": " + phase.name + "[" + std::to_string(i) + "]: " + missing +
                   "; the call is left out");
        continue;
      }
      if (call.method == Method::Play || call.method == Method::Stop) {
        // The result is not used here: clear() keeps a vector's capacity, so this only makes the
        // room that Run fills again.
        emitters_.clear();
        call.target->GetAllInChildren(emitters_, true);  // hidden ones too: they may show by then
      }
      (this->*phase.hook).AddListener([this, target = Weak<Entity>(call.target), at = Weak<Entity>(call.at),
                                       wanted = call.at != nullptr, method = call.method] {
        // An empty weak reference alone cannot tell a place that was never set from one destroyed
        // since, hence the separate flag.
        if (wanted && !at) return;  // the place is gone: better no effect than one in the wrong place
        Run(target.get(), at.get(), method);
      });
    }
  }
  Own(GameManager::onStart.Subscribe([this] { onStart.Invoke(); }));
  Own(GameManager::onPlay.Subscribe([this] { onPlay.Invoke(); }));
  Own(GameManager::onEnd.Subscribe([this] { onEnd.Invoke(); }));
  Own(GameManager::onWin.Subscribe([this] { onWin.Invoke(); }));
  Own(GameManager::onLose.Subscribe([this] { onLose.Invoke(); }));
}

const char* ActionsScript::Missing(const Call& call) {
  if (call.target == nullptr) return "no target";
  switch (call.method) {
    case Method::Play:
    case Method::Stop:
      // Hidden systems count, so a target whose particles are all hidden at start keeps its call.
      return call.target->GetInChildren<Emitter>(true) == nullptr ? "the target has no particle system" : nullptr;
    case Method::Shake:
      return call.target->Get<CameraShake>() == nullptr ? "the target has no camera shake" : nullptr;
    case Method::Flash:
      return call.target->Get<ScreenFlash>() == nullptr ? "the target has no screen flash" : nullptr;
    case Method::Show:
    case Method::Hide:
    case Method::none:
      return nullptr;
  }
  return nullptr;
}

void ActionsScript::Run(Entity* target, Entity* at, Method method) {
  if (target == nullptr) return;
  // Moved before the action, so that an effect starts at the new place; only the position is taken
  // over.
  if (at != nullptr) target->node().SetPosition(at->node().position());
  switch (method) {
    case Method::Play:
    case Method::Stop: {
      // Each system on its own: a parent's Play would reach its children twice.
      emitters_.clear();
      target->GetAllInChildren(emitters_);
      for (Emitter* e : emitters_) {
        if (method == Method::Play)
          e->Play(false);
        else
          e->Stop(false);
      }
      break;
    }
    case Method::Show:
      target->SetActive(true);
      break;
    case Method::Hide:
      target->SetActive(false);
      break;
    case Method::Shake:
      // Looked up again although Missing found it at start, as the component may be gone by now.
      if (auto* shake = target->Get<CameraShake>()) shake->Shake();
      break;
    case Method::Flash:
      if (auto* flash = target->Get<ScreenFlash>()) flash->Flash();
      break;
    case Method::none:
      break;
  }
}
