#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Vec3.h"

class Engine;

// A hash of the game's state (FNV-1a, 64 bits): a recorded run and its replay
// end with the same one, and a run that went differently almost surely not.
// The app adds the run's phase, coins and level; each behaviour that derives
// from StateDigest::Part adds what it owns (a car: its type, health and
// position). Positions and other lengths go in rounded to millimetres, so the
// digest names the state, not the last bits of its floats.
class StateDigest {
 public:
  // A behaviour's share of the digest. Every Part on an active entity that is
  // not being destroyed adds itself, in the engine's entity order and then the
  // order of the entity's behaviours; disabled behaviours too, since their
  // state is still the game's.
  class Part {
   public:
    virtual ~Part() = default;
    virtual void AddTo(StateDigest& digest) const = 0;
  };

  void AddInt(int64_t value);
  void AddBool(bool value) { AddInt(value ? 1 : 0); }
  // Length first, so "ab"+"c" and "a"+"bc" differ.
  void AddText(std::string_view text);
  // metres rounded to whole millimetres; NaN and the infinities have their own values.
  void AddMillimetres(float metres);
  void AddPosition(Vec3 position);

  // Every Part of the engine's entities, as described above.
  void AddParts(const Engine& engine);

  uint64_t value() const { return hash_; }
  // 16 lower-case hex digits.
  static std::string Hex(uint64_t value);

 private:
  void AddBytes(const unsigned char* bytes, size_t count);
  uint64_t hash_ = 14695981039346656037ull;  // the FNV-1a offset basis
};
