/*
 * Poses nodes from keyed curves, one clip at a time. Play resolves each track's path into
 * targets_, then LateUpdate advances time_, maps it through the clip's wrap mode and hands the
 * result to Sample. While a clip plays, targets_ runs parallel to its tracks, and current_ alone
 * says which clip that is. Clips are appended or replaced but not removed, so a stored index stays
 * valid.
 */
#include "platform/effects/LegacyAnimation.h"

#include <algorithm>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace {

// Overwrites the components that have keys; the others keep their value.
Vec3 Apply(const KeyCurve (&curves)[3], Vec3 value, float t) {
  float* out[3] = {&value.x, &value.y, &value.z};
  for (int i = 0; i < 3; ++i)
    if (!curves[i].keys().empty()) *out[i] = curves[i].Evaluate(t);
  return value;
}

bool Keyed(const KeyCurve (&curves)[3]) {
  return !curves[0].keys().empty() || !curves[1].keys().empty() || !curves[2].keys().empty();
}

}  // namespace

void LegacyAnimation::AddClip(Clip clip) {
  // Room for the largest clip's targets, so starting a clip never allocates.
  targets_.reserve(std::max(targets_.capacity(), clip.tracks.size()));
  int existing = FindClip(clip.name);
  if (existing < 0) {
    clips_.push_back(std::move(clip));
    return;
  }
  if (existing == current_) current_ = -1;  // its targets belong to the old tracks
  // Replacing in place keeps every index, so a different clip that is playing carries on
  // undisturbed.
  clips_[static_cast<size_t>(existing)] = std::move(clip);
}

int LegacyAnimation::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

float LegacyAnimation::LengthOf(const Clip& clip) {
  if (clip.lengthSeconds > 0.0f) return clip.lengthSeconds;
  float longest = 0.0f;
  // Without an explicit length, the latest-ending curve decides: curves of 0.4 s and 0.6 s give
  // 0.6. A clip with no tracks gets 0.
  for (const Track& track : clip.tracks)
    for (const KeyCurve* group : {track.position, track.eulerAngles, track.scale})
      for (int i = 0; i < 3; ++i) longest = std::max(longest, group[i].length());
  return longest;
}

bool LegacyAnimation::Play(std::string_view name) {
  int index = FindClip(name);
  if (index < 0) {
    Log::Warning("LegacyAnimation on '" + entity().name() + "': no clip '" + std::string(name) + "'");
    return false;
  }
  // A Once clip that has ended left current_ at -1, so naming it again passes this test and
  // restarts it.
  if (index == current_) return true;
  Bind(clips_[static_cast<size_t>(index)]);
  current_ = index;
  time_ = 0.0f;
  fresh_ = true;
  return true;
}

bool LegacyAnimation::Play() {
  if (!defaultClip.empty()) return Play(defaultClip);
  if (clips_.empty()) {
    Log::Warning("LegacyAnimation on '" + entity().name() + "': no clips to play");
    return false;
  }
  return Play(clips_.front().name);
}

void LegacyAnimation::Stop() { current_ = -1; }

bool LegacyAnimation::IsPlaying(std::string_view name) const {
  return current_ >= 0 && clips_[static_cast<size_t>(current_)].name == name;
}

std::string_view LegacyAnimation::currentClipName() const {
  return current_ >= 0 ? std::string_view(clips_[static_cast<size_t>(current_)].name) : std::string_view();
}

void LegacyAnimation::Bind(const Clip& clip) {
  targets_.clear();
  for (const Track& track : clip.tracks) {
    Entity* target = track.path.empty() ? &entity() : entity().FindChild(track.path);
    if (target == nullptr)
      Log::Warning("LegacyAnimation on '" + entity().name() + "': clip '" + clip.name + "' moves '" + track.path +
                   "', which is not below it");
    // An unresolved path still takes a slot; skipping it would shift later targets onto the wrong
    // tracks.
    targets_.emplace_back(target);
  }
}

void LegacyAnimation::OnEnable() {
  // Disabling leaves current_ and time_ alone, so a paused clip resumes here instead of being
  // replaced by the default.
  if (playAutomatically && current_ < 0 && !clips_.empty()) Play();
}

void LegacyAnimation::LateUpdate() {
  if (current_ < 0) return;
  const Clip& clip = clips_[static_cast<size_t>(current_)];
  // With steps of 0.02 s, a new clip is sampled at 0, 0.02, 0.04.
  if (!fresh_) time_ += Time::deltaTime();
  fresh_ = false;
  float length = LengthOf(clip);
  float t = time_;
  bool ended = false;
  // For a length of 0.5 and time_ at 0.7, Once and ClampForever sample 0.5, Loop 0.2 and PingPong
  // 0.3.
  switch (clip.wrap) {
    case WrapMode::Once:
      ended = time_ >= length;
      t = std::min(time_, length);
      break;
    case WrapMode::ClampForever:
      t = std::min(time_, length);
      break;
    case WrapMode::Loop:
      t = length > 0.0f ? Mathf::Repeat(time_, length) : 0.0f;
      break;
    case WrapMode::PingPong:
      t = length > 0.0f ? Mathf::PingPong(time_, length) : 0.0f;
      break;
  }
  Sample(clip, t);
  // Cleared only after sampling, so a Once clip that overshoots its end still applies its last
  // pose.
  if (ended) current_ = -1;
}

void LegacyAnimation::Sample(const Clip& clip, float t) {
  for (size_t i = 0; i < clip.tracks.size() && i < targets_.size(); ++i) {
    Entity* target = targets_[i].get();
    if (target == nullptr) continue;
    const Track& track = clip.tracks[i];
    Node& n = target->node();
    // A group without keys is not written at all, leaving that part of the transform to other
    // code.
    if (Keyed(track.position)) n.SetLocalPosition(Apply(track.position, n.localPosition(), t));
    if (Keyed(track.eulerAngles)) n.SetLocalEulerAngles(Apply(track.eulerAngles, n.localEulerAngles(), t));
    if (Keyed(track.scale)) n.SetLocalScale(Apply(track.scale, n.localScale(), t));
  }
}
