#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/KeyCurve.h"

class Entity;

// A player of named clips that move this entity's node and its descendants
// (the tutorial hand, a pop). A clip is a set of tracks; each track names a
// node by its path below this entity and keys its local position, rotation
// (Euler degrees) and scale, one curve per component. A component whose curve
// has no keys keeps the node's own value.
//
// One clip plays at a time. Play starts a clip from its beginning, unless that
// clip is already playing (so calling it every frame keeps it going). The clip
// is sampled in LateUpdate by game time: at 0 in the frame it was started,
// then further by each frame's time step. Disabling the player pauses it;
// playAutomatically plays the default clip whenever it is enabled and idle.
//
// Track targets are looked up when a clip starts, not every frame; a path with
// no node behind it is logged in one line and its track skipped.
class LegacyAnimation : public Behaviour {
 public:
  enum class WrapMode {
    Once,          // stops at the end, holding the last pose
    Loop,          // starts again from the beginning
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and stays playing
  };
  struct Track {
    std::string path;  // "" for this entity's node, else child names joined by '/'
    KeyCurve position[3];
    KeyCurve eulerAngles[3];
    KeyCurve scale[3];
  };
  struct Clip {
    std::string name;
    WrapMode wrap = WrapMode::Once;
    float lengthSeconds = 0.0f;  // 0: the longest curve's length
    std::vector<Track> tracks;
  };

  bool playAutomatically = true;
  std::string defaultClip;  // "" for the first clip added

  // Set-up. A clip with the name of an earlier one replaces it (and stops it,
  // if it was playing).
  void AddClip(Clip clip);
  bool HasClip(std::string_view name) const { return FindClip(name) >= 0; }
  int clipCount() const { return static_cast<int>(clips_.size()); }

  // Starts the named clip (see above). False, with one log line, when there is
  // no such clip; what was playing goes on.
  bool Play(std::string_view name);
  // The default clip.
  bool Play();
  // Stops where it is; the nodes keep their last pose.
  void Stop();

  bool isPlaying() const { return current_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // The clip that is playing, or "" when none.
  std::string_view currentClipName() const;
  float time() const { return time_; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  int FindClip(std::string_view name) const;
  void Bind(const Clip& clip);
  void Sample(const Clip& clip, float t);
  static float LengthOf(const Clip& clip);

  std::vector<Clip> clips_;
  // One target per track of the current clip (empty where the path was not found).
  std::vector<Weak<Entity>> targets_;
  int current_ = -1;  // index into clips_, -1 when idle
  float time_ = 0.0f;
  bool fresh_ = false;  // started this frame: sample at 0 before advancing
};
