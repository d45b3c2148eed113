/*
 * Drives the banner as a small state machine: both StartText forms end in Begin, which resets
 * scale, alpha, text and timer, and Update then carries s through grow, settle, hold and fade. The
 * flag scale stays set for that whole run and drops when the fade ends. A start during a run
 * restarts the banner from zero size with the new text and times.
 */
#include "presentation/FeedbackScript.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/math/Vec3.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"

namespace {

constexpr int32_t kGrow = 0, kSettle = 1, kHold = 2, kFade = 3;
const Vec3 kOvershoot{1.25f, 1.25f, 1.25f};
constexpr float kGrowSpeed = 16.0f;    // scale units per second
constexpr float kSettleSpeed = 8.0f;

}  // namespace

FeedbackScript::FeedbackScript()
    : str{"AMAZING!", "WONDERFUL!", "AWESOME!", "GOOD!",      "FANTASTIC!", "NICE!",
          "WOW!",     "GOOD JOB!",  "GREAT!",   "EXCELLENT!", "SUPER!"} {}

void FeedbackScript::StartText(std::string_view text, ColorType color, float showTime, float fadeOutSpeed) {
  if (FeedbackScript* banner = scr.get()) banner->Begin(text, color, showTime, fadeOutSpeed);
}

void FeedbackScript::StartText(ColorType color, float showTime, float fadeOutSpeed) {
  // The upper bound is exclusive, so one of the values 0, 1 and 2 passes. The word index below
  // relies on the same rule to stay inside str.
  if (Random::Range(0, 3) != 1) return;
  FeedbackScript* banner = scr.get();
  if (banner == nullptr || banner->str.empty()) return;
  const int word = Random::Range(0, static_cast<int>(banner->str.size()));
  banner->Begin(banner->str[static_cast<size_t>(word)], color, showTime, fadeOutSpeed);
}

void FeedbackScript::Begin(std::string_view newText, ColorType color, float hold, float fade) {
  if (trScale != nullptr) trScale->SetLocalScale(Vec3::zero());
  scale = true;
  s = kGrow;
  if (cg != nullptr) cg->alpha = 1.0f;
  if (text != nullptr) {
    text->SetText(newText);
    text->color = GetColor(color);
  }
  showTime = hold;
  fadeOutSpeed = fade;
  t = 0.0f;
}

Rgba FeedbackScript::GetColor(ColorType type) const {
  for (const MyColors& c : myColors)
    if (c.colorType == type) return c.color;
  return Rgba::black();
}

void FeedbackScript::Update() {
  const float dt = Time::deltaTime();
  if (scale) {
    if ((s == kGrow || s == kSettle) && trScale != nullptr) {
      const Vec3 goal = s == kGrow ? kOvershoot : Vec3::one();
      const float step = (s == kGrow ? kGrowSpeed : kSettleSpeed) * dt;
      const Vec3 next = Vec3::MoveTowards(trScale->localScale(), goal, step);
      trScale->SetLocalScale(next);
      // The exact comparison works because MoveTowards stops on the goal instead of stepping past
      // it; a plain addition could miss it and never leave the phase.
      if (next == goal) s = s == kGrow ? kSettle : kHold;
    } else if (s == kGrow || s == kSettle) {
      s = kHold;  // nothing to scale
    } else if (s == kFade) {
      if (cg != nullptr) cg->alpha = Mathf::MoveTowards(cg->alpha, 0.0f, fadeOutSpeed * dt);
      // Without a group there is no alpha to wait for, so the fade ends at once. With one, a
      // fadeOutSpeed of 2 takes half a second from alpha 1 to 0.
      if (cg == nullptr || cg->alpha == 0.0f) {
        s = kGrow;
        scale = false;
      }
    }
  }
  // Tested after the scale step, so the frame that completes the settle already counts towards the
  // hold, while the fade begins on the next Update.
  if (s == kHold) {
    t += dt;
    if (t >= showTime) {
      t = 0.0f;
      s = kFade;
    }
  }
}
