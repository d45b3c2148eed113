#pragma once

#include <cstddef>
#include <utility>

#include "platform/core/EngineLocal.h"
#include "platform/core/Event.h"

class Engine;

// An Event declared as a static (`SA::onStart`) with one list of listeners per
// Engine: a raise reaches the listeners of the current engine only, and an
// engine's listeners go with it. Subscribe, Raise, Clear and listenerCount
// read the current engine, as an EngineLocal does; in() names one.
//
//   static inline EngineEvent<bool> onEnd;
//   Own(onEnd.Subscribe([this](bool win) { … }));
//   onEnd.Raise(true);
template <class... Args>
class EngineEvent {
 public:
  using Listener = typename Event<Args...>::Listener;

  [[nodiscard]] Subscription Subscribe(Listener listener) { return events_->Subscribe(std::move(listener)); }
  void Raise(Args... args) { events_->Raise(args...); }
  void Clear() { events_->Clear(); }
  size_t listenerCount() const { return events_->listenerCount(); }

  Event<Args...>& in(Engine& engine) const { return events_.in(engine); }
  // The current engine's event, where an Event is asked for.
  operator Event<Args...>&() const { return *events_; }  // NOLINT: reads like the static Event it replaces

 private:
  EngineLocal<Event<Args...>> events_;
};
