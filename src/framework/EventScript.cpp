#include "framework/EventScript.h"

#include <cstdio>

#include "framework/SA.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/SocialSdk.h"

namespace StandardAssets {

namespace {

// The services the app added to the engine; none in a bare test engine, and then
// the events only reach the log.
AnalyticsClient* Analytics() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->FindSubsystem<AnalyticsClient>() : nullptr;
}

SocialSdk* Social() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->FindSubsystem<SocialSdk>() : nullptr;
}

}  // namespace

std::string EventScript::Params::ToText(const EventValue& v) {
  if (const int64_t* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  return std::get<std::string>(v);
}

std::string EventScript::Params::Text(std::string_view key) const {
  for (const EventField& e : entries_)
    if (e.first == key) return ToText(e.second);
  return {};
}

void EventScript::Awake() {
  // A copy (the boot entity's one is already there) stays disabled.
  if (eventScript.exists() && eventScript->isActiveAndEnabled()) {
    SetEnabled(false);
    return;
  }
  eventScript.Set(*this);
}

void EventScript::LateUpdate() {
  if (startCountLevelTime_) levelTime_ += Time::unscaledDeltaTime();
}

void EventScript::RestartTimer() {
  EventScript* script = eventScript.get();
  if (script == nullptr) return;
  script->levelTime_ = 0.0f;
  script->startCountLevelTime_ = true;
}

float EventScript::StopTimer() {
  EventScript* script = eventScript.get();
  if (script == nullptr) return 0.0f;
  script->startCountLevelTime_ = false;
  return script->levelTime_;
}

std::string EventScript::PaddedName(std::string_view prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, number < 0 ? "-%04d" : "%04d", number < 0 ? -number : number);
  return std::string(prefix) + digits;
}

std::string EventScript::DebugBlock(std::string_view header, const Params* infos) {
  std::string block(header);
  block += '\n';
  if (infos != nullptr)
    for (const EventField& e : infos->entries()) block += e.first + " = " + Params::ToText(e.second) + '\n';
  return block;
}

void EventScript::WriteDebug(std::string_view header, const Params* infos) {
  if (debug) Log::Info(DebugBlock(header, infos));
}

void EventScript::LevelStart(const Params& infos) {
  if (SocialSdk* social = Social()) social->LogAppEvent("levelStart", infos.entries());
  WriteDebug("level_start", &infos);
  RestartTimer();
}

void EventScript::LevelStart(const std::string& eventName) {
  if (AnalyticsClient* analytics = Analytics())
    analytics->ProgressionEvent(AnalyticsClient::ProgressionStatus::Start, eventName);
  WriteDebug(eventName, nullptr);
  RestartTimer();
}

void EventScript::LevelEnd(Params infos) {
  float t = StopTimer();
  infos.Add("time", static_cast<int64_t>(t));
  // Won and lost runs send the same event; only the "result" entry differs.
  if (SocialSdk* social = Social()) social->LogAppEvent("levelFinish", infos.entries());
  WriteDebug("level_finish", &infos);
}

void EventScript::LevelEnd(int level, bool win) {
  std::string name = PaddedName(win ? "levelComplete_" : "levelFail_", level);
  if (AnalyticsClient* analytics = Analytics())
    analytics->ProgressionEvent(win ? AnalyticsClient::ProgressionStatus::Complete : AnalyticsClient::ProgressionStatus::Fail,
                                name);
  WriteDebug(name, nullptr);
}

void EventScript::CustomEvent(const std::string& eventName, const Params& infos) {
  if (AnalyticsClient* analytics = Analytics()) analytics->DesignEvent(eventName, infos.entries());
  if (SocialSdk* social = Social()) social->LogAppEvent(eventName, infos.entries());
  WriteDebug(eventName, &infos);
}

void EventScript::CustomEvent(const std::string& eventName) { WriteDebug(eventName, nullptr); }

void EventScript::NextScene() {
  SA::onStart.Clear();
  SA::onEnd.Clear();
}

}  // namespace StandardAssets
