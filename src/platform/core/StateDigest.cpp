/*
 * Folds game state into one running 64-bit hash. Every Add function ends in AddBytes, which
 * changes hash_ in place, so the order of the calls matters as much as their values. Numbers go in
 * as eight bytes each, and text as its length followed by its characters.
 */
#include "platform/core/StateDigest.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"

void StateDigest::AddBytes(const unsigned char* bytes, size_t count) {
  constexpr uint64_t kPrime = 1099511628211ull;
  for (size_t i = 0; i < count; ++i) {
    // FNV-1a mixes the byte in before multiplying; swapping the two steps would give different
    // digests.
    hash_ ^= bytes[i];
    hash_ *= kPrime;
  }
}

void StateDigest::AddInt(int64_t value) {
  // Little-endian whatever the machine, so a digest means the same everywhere.
  unsigned char bytes[8];
  // Unsigned, so that the shifts below work on the plain two's complement bits of a negative
  // value.
  const auto bits = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  AddBytes(bytes, sizeof bytes);
}

void StateDigest::AddText(std::string_view text) {
  AddInt(static_cast<int64_t>(text.size()));
  AddBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

void StateDigest::AddMillimetres(float metres) {
  if (std::isnan(metres)) return AddInt(std::numeric_limits<int64_t>::min());
  // 1.2344 m becomes 1234. A tiny negative such as -0.0004 rounds to -0.0, which the cast below
  // turns into the same 0 as a positive one.
  const double mm = std::round(static_cast<double>(metres) * 1000.0);
  // Beyond the range of a whole number (the infinities among them) the sign is what is left.
  if (mm >= 9.0e18) return AddInt(std::numeric_limits<int64_t>::max());
  // One above the minimum, which already stands for NaN.
  if (mm <= -9.0e18) return AddInt(std::numeric_limits<int64_t>::min() + 1);
  AddInt(static_cast<int64_t>(mm));
}

void StateDigest::AddPosition(Vec3 position) {
  AddMillimetres(position.x);
  AddMillimetres(position.y);
  AddMillimetres(position.z);
}

void StateDigest::AddParts(const Engine& engine) {
  for (const auto& entity : engine.entities()) {
    if (entity == nullptr || !entity->activeInHierarchy() || entity->destroyRequested()) continue;
    for (const auto& behaviour : entity->behaviours())
      if (const auto* part = dynamic_cast<const Part*>(behaviour.get())) part->AddTo(*this);
  }
}

std::string StateDigest::Hex(uint64_t value) {
  // Sixteen digits and the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}
