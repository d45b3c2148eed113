#include "platform/math/Random.h"

#include "platform/core/EngineLocal.h"

namespace {

struct Generator {
  uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};

// Each engine's generator.
EngineLocal<Generator> generator;

uint32_t Rotl(uint32_t v, int k) { return (v << k) | (v >> (32 - k)); }

uint32_t SplitMix(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(z ^ (z >> 31));
}

}  // namespace

void Random::Seed(uint32_t seed) {
  uint64_t s = seed;
  for (uint32_t& word : generator->state) word = SplitMix(s);
}

uint32_t Random::NextUInt() {
  uint32_t* state = generator->state;
  uint32_t result = Rotl(state[1] * 5, 7) * 9;
  uint32_t t = state[1] << 9;
  state[2] ^= state[0];
  state[3] ^= state[1];
  state[1] ^= state[2];
  state[0] ^= state[3];
  state[2] ^= t;
  state[3] = Rotl(state[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the draw unbiased enough for any span a game uses.
  uint64_t pick = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::value() {
  // 2^24 + 1 equally likely steps from 0 to 1, both ends included.
  uint32_t k = static_cast<uint32_t>((static_cast<uint64_t>(NextUInt()) * ((1u << 24) + 1)) >> 32);
  return static_cast<float>(k) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = value();
  // Return the upper end exactly rather than through a rounded sum.
  return t >= 1.0f ? maxInclusive : minInclusive + (maxInclusive - minInclusive) * t;
}
