#pragma once

#include <vector>

// A keyframed float curve: cubic Hermite between keys, the first or last value
// outside them. Its length is the time of the last key.
class KeyCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
  };

  KeyCurve() = default;
  // Keys are sorted by time on construction.
  explicit KeyCurve(std::vector<Key> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static KeyCurve Linear(float t0, float v0, float t1, float v1);
  // An ease-in-out from (t0, v0) to (t1, v1): flat tangents at both ends.
  static KeyCurve Smooth(float t0, float v0, float t1, float v1);
  static KeyCurve Constant(float t0, float t1, float value);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  const std::vector<Key>& keys() const { return keys_; }
  void AddKey(Key key);

 private:
  std::vector<Key> keys_;
};
