/*
 * Sends the game's level and custom events to the analytics and social services, whichever exist,
 * and mirrors them to the log while debugging is on. One live instance holds the level timer and a
 * reusable log buffer; the static calls reach both through the singleton. Starting a level
 * restarts the timer, and ending one with a parameter set stops it and adds the elapsed time.
 * Without an instance events still go out, but the measured time is 0.
 */
#include "framework/EventScript.h"

#include <algorithm>
#include <array>
#include <charconv>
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
  // Looked up on every call, so no pointer outlives the engine.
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

// Returns the first entry with this key as text; an unknown key gives an empty string, the same as
// an entry whose text is empty.
std::string EventScript::Params::Text(std::string_view key) const {
  for (const EventField& e : entries_)
    if (e.first == key) return ToText(e.second);
  return {};
}

void EventScript::Awake() {
  // A copy (the boot entity's one is already there) stays disabled.
  if (eventScript.exists() && eventScript->isActiveAndEnabled()) {
    // The instance already registered keeps the timer and the buffer, so a copy must stop before
    // the Set below.
    SetEnabled(false);
    return;
  }
  eventScript.Set(*this);
  debugText_.reserve(1024);  // a level's blocks are written without allocating
}

void EventScript::LateUpdate() {
  // Unscaled time keeps counting at real speed when game time is slowed or paused.
  if (startCountLevelTime_) levelTime_ += Time::unscaledDeltaTime();
}

void EventScript::RestartTimer() {
  EventScript* script = eventScript.get();
  if (script == nullptr) return;
  script->levelTime_ = 0.0f;
  script->startCountLevelTime_ = true;
}

// Stops the count but keeps the value, so a second call returns the same time until the next
// restart.
float EventScript::StopTimer() {
  EventScript* script = eventScript.get();
  if (script == nullptr) return 0.0f;
  script->startCountLevelTime_ = false;
  return script->levelTime_;
}

namespace {

// prefix and number with at least four digits, in `text`.
std::string_view FormatPadded(std::string_view prefix, int number, std::array<char, 64>& text) {
  // The sign is written apart from the digits so that four digits remain: 7 gives 0007 and -7
  // gives -0007, where %04d alone would give -007. The prefix is cut at 40 characters, which
  // leaves room in the 64 for the sign, the digits and the terminator. The result views the
  // caller's array, so that array must outlive it.
  const int n = std::snprintf(text.data(), text.size(), number < 0 ? "%.*s-%04d" : "%.*s%04d",
                              static_cast<int>(std::min<size_t>(prefix.size(), 40)), prefix.data(),
                              number < 0 ? -number : number);
  return std::string_view(text.data(), n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

std::string EventScript::PaddedName(std::string_view prefix, int number) {
  // A prefix over 40 characters would be cut by the formatter, so it is joined to the padded
  // number as a string instead.
  if (prefix.size() > 40) return std::string(prefix) + PaddedName("", number);
  std::array<char, 64> text;
  return std::string(FormatPadded(prefix, number, text));
}

void EventScript::WriteDebugBlock(std::string& out, std::string_view header, const Params* infos) {
  // Assigning over the old text lets a reused buffer keep its capacity.
  out.assign(header);
  out += '\n';
  if (infos == nullptr) return;
  for (const EventField& e : infos->entries()) {
    out += e.first;
    out += " = ";
    if (const int64_t* i = std::get_if<int64_t>(&e.second)) {
      // The longest 64-bit value takes 20 characters with its sign, so 24 are enough; to_chars
      // writes no terminator, hence the append by end pointer.
      char digits[24];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, *i).ptr);
    } else {
      out += std::get<std::string>(e.second);
    }
    out += '\n';
  }
}

std::string EventScript::DebugBlock(std::string_view header, const Params* infos) {
  std::string block;
  WriteDebugBlock(block, header, infos);
  return block;
}

void EventScript::WriteDebug(std::string_view header, const Params* infos) {
  if (!debug) return;
  EventScript* script = eventScript.get();
  if (script == nullptr) {
    // With no instance there is no shared buffer, so a temporary string is built.
    Log::Info(DebugBlock(header, infos));
    return;
  }
  WriteDebugBlock(script->debugText_, header, infos);
  Log::Info(script->debugText_);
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

void EventScript::LevelEnd(Params& infos) {
  float t = StopTimer();
  // The fraction is dropped, so 83.9 seconds is sent as 83. The entry is added to the caller's own
  // parameters before sending, so the service and the log both see it.
  infos.Add("time", static_cast<int64_t>(t));
  // Won and lost runs send the same event; only the "result" entry differs.
  if (SocialSdk* social = Social()) social->LogAppEvent("levelFinish", infos.entries());
  WriteDebug("level_finish", &infos);
}

void EventScript::LevelEnd(int level, bool win) {
  std::array<char, 64> text;
  // The name points into the local array above and is valid only within this call.
  const std::string_view name = FormatPadded(win ? "levelComplete_" : "levelFail_", level, text);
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

// Without parameters the event goes to the debug log only, not to the services.
void EventScript::CustomEvent(const std::string& eventName) { WriteDebug(eventName, nullptr); }

void EventScript::NextScene() {
  // Both hooks are emptied so that listeners from the scene being left are not called in the next
  // one.
  SA::onStart.Clear();
  SA::onEnd.Clear();
}

}  // namespace StandardAssets
