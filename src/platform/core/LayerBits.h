/*
 * Layer sets held as one bit per layer, combined with | and & and tested with Contains.
 */
#pragma once

#include <cstdint>

// A 32-bit mask of layers (0..31).
struct LayerBits {
  uint32_t bits = 0;

  constexpr LayerBits() = default;
  constexpr explicit LayerBits(uint32_t b) : bits(b) {}
  static constexpr LayerBits All() { return LayerBits(0xFFFFFFFFu); }
  static constexpr LayerBits None() { return LayerBits(0u); }
  static constexpr LayerBits Of(int layer) { return LayerBits(1u << layer); }

  // The range test comes first because shifting by 32 or more is undefined. With bits 5, layers 0
  // and 2 are contained.
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr LayerBits operator|(LayerBits o) const { return LayerBits(bits | o.bits); }
  constexpr LayerBits operator&(LayerBits o) const { return LayerBits(bits & o.bits); }
  constexpr bool operator==(const LayerBits&) const = default;
};
