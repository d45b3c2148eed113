#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ui/TextMetrics.h"

// The interface's font (DejaVu Sans Bold) rasterised glyph by glyph into one
// single-channel texture. A glyph is rasterised the first time it is drawn at a
// size step (the smallest step at or above the pixel size asked for; the text is
// then drawn slightly scaled down), so a warm interface rasterises nothing and
// allocates nothing. The characters counters and banners are made of are
// rasterised when the atlas is made, at every step a label grows through as it
// is animated (digits and signs up to kLargestWarmNumbers, capitals up to
// kLargestWarmCapitals): a score or a praise banner that first shows mid-run,
// growing, finds them ready instead of rasterising a step a frame in the middle
// of the action. When the texture is full it is cleared and refilled with
// what is drawn next (logged once).
//
// It also measures text with the font's real advances, for best fit: installed
// as the TextMetrics while the atlas lives. A measure is never narrower than
// the text is drawn at any size step.
class GlyphAtlas final : public TextMetrics {
 public:
  // Where a glyph sits in the texture and how it is placed, in pixels of its size step.
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates
    float left = 0;     // from the pen to the bitmap's left edge
    float top = 0;      // from the baseline up to the bitmap's top edge
    float width = 0, height = 0;
    float advance = 0;  // pen travel
  };

  static constexpr int kTextureSize = 2048;
  // The farthest an outline or shadow copy may sit from its glyph, in pixels of
  // the glyph's size step (farther ones are drawn at this distance).
  static constexpr int kMaxEffectPixels = 6;
  static constexpr std::array<int, 16> kSizeSteps = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 160};
  // Rasterised when the atlas is made, at the steps up to these sizes (larger
  // ones would crowd the texture): about a third of it.
  static constexpr const char* kNumberCharacters = "0123456789+-/%:.,!?x ";
  static constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr int kLargestWarmNumbers = 128;
  static constexpr int kLargestWarmCapitals = 96;

  // Needs a current GL context. fontPath empty: the system's DejaVu Sans Bold.
  explicit GlyphAtlas(const std::string& fontPath = {});
  ~GlyphAtlas() override;
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // False when the font could not be opened (logged once): text is then not drawn.
  bool valid() const { return valid_; }
  unsigned texture() const { return texture_; }

  // The size step for a wanted pixel size, as an index into kSizeSteps.
  static int StepFor(float pixelSize);
  // The glyph of a code point at a size step, rasterised now if needed; nullptr
  // for characters the font does not have.
  const Glyph* Find(uint32_t codepoint, int step);
  // Line metrics at a size step, in its pixels.
  float ascent(int step) const;
  float lineSkip(int step) const;

  Vec2 Measure(std::string_view text, std::string_view font, int size) const override;

  // Decodes one UTF-8 character at text[i] and moves i past it; malformed bytes give U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

  // Glyphs rasterised so far (tests: a warm frame adds none).
  int rasterisedCount() const { return rasterised_; }

 private:
  struct Font;
  bool Rasterise(uint32_t codepoint, int step, Glyph& out);
  // Rasterises the number characters and capitals at their steps.
  void Warm();
  void Reset();
  // A step's pixels in pixels of the largest step.
  static float StepToLargest(size_t step);
  // A code point's advance at the step where it is widest, in pixels of the largest step.
  float WidestAdvance(uint32_t codepoint) const;

  std::array<Font*, kSizeSteps.size()> fonts_{};
  std::string path_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  // For Measure, in pixels of the largest step: the widest advance of each code
  // point below 128 and the widest line skip over all steps.
  std::array<float, 128> asciiAdvance_{};
  float lineSkip_ = 0.0f;
  unsigned texture_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int rasterised_ = 0;
  bool valid_ = false;
  bool warnedFull_ = false;
};
