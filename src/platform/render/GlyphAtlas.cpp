/*
 * Turns characters into cropped alpha bitmaps packed in one texture, and measures text with the
 * same fonts. The constructor opens the font at every size step, tabulates advances, makes the
 * texture and warms it. Find serves a glyph from the map or has Rasterise render, crop and upload
 * it on shelves filled left to right, top to bottom. The map, the shelf position and the texture
 * belong together, so Reset clears all three.
 */
#include "platform/render/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Empty texels around every glyph: the text shader reads its outline and
// shadow copies up to twice GlyphAtlas::kMaxEffectPixels away from a bitmap.
constexpr int kPadding = 2 * GlyphAtlas::kMaxEffectPixels + 2;
constexpr int kLargestStep = static_cast<int>(GlyphAtlas::kSizeSteps.size()) - 1;

// The step sits in the low 8 bits, which its 16 values fit: 'A' (65) at step 3 is 65 * 256 + 3 =
// 16643.
uint64_t KeyOf(uint32_t codepoint, int step) { return (static_cast<uint64_t>(codepoint) << 8) | static_cast<uint64_t>(step); }

}  // namespace

struct GlyphAtlas::Font {
  TTF_Font* font = nullptr;
};

GlyphAtlas::GlyphAtlas(const std::string& fontPath) : path_(fontPath.empty() ? kDefaultFont : fontPath) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("renderer: the font library did not start (") + TTF_GetError() + "); text is not drawn");
    return;
  }
  for (size_t i = 0; i < kSizeSteps.size(); ++i) {
    TTF_Font* f = TTF_OpenFont(path_.c_str(), kSizeSteps[i]);
    if (f == nullptr) {
      Log::Error("renderer: cannot open the font " + path_ + " (install fonts-dejavu-core); text is not drawn");
      return;
    }
    fonts_[i] = new Font{f};
  }
  for (uint32_t c = 0; c < 128; ++c) asciiAdvance_[c] = WidestAdvance(c);
  for (size_t i = 0; i < kSizeSteps.size(); ++i)
    lineSkip_ = std::max(lineSkip_, static_cast<float>(TTF_FontLineSkip(fonts_[i]->font)) * StepToLargest(i));
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kTextureSize, kTextureSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glyphs_.reserve(1024);
  Reset();
  // Find returns nullptr while this is false, so it is set before Warm.
  valid_ = true;
  Warm();
  TextMetrics::Install(this);
}

GlyphAtlas::~GlyphAtlas() {
  // Another TextMetrics may have been installed since; that one is left in place.
  if (&TextMetrics::Current() == this) TextMetrics::Install(nullptr);
  for (Font* f : fonts_) {
    if (f == nullptr) continue;
    TTF_CloseFont(f->font);
    delete f;
  }
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Reset() {
  glyphs_.clear();
  shelfX_ = shelfY_ = kPadding;
  shelfHeight_ = 0;
  // Clear the texture so stale bitmaps never bleed into new neighbours.
  std::vector<uint8_t> zero(static_cast<size_t>(kTextureSize) * kTextureSize, 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTextureSize, kTextureSize, GL_RED, GL_UNSIGNED_BYTE, zero.data());
}

// At the 10 pixel step the factor is 160 / 10 = 16, so an advance of 7 counts as 112.
float GlyphAtlas::StepToLargest(size_t step) {
  return static_cast<float>(kSizeSteps[kLargestStep]) / static_cast<float>(kSizeSteps[step]);
}

// Hinting rounds every step's advances its own way, and text is drawn with the
// advances of the step its pixel size falls on: measure with the widest of them
// so that text that fits when measured also fits when drawn, at any scale.
float GlyphAtlas::WidestAdvance(uint32_t codepoint) const {
  float widest = 0.0f;
  for (size_t i = 0; i < kSizeSteps.size(); ++i) {
    int advance = 0;
    if (TTF_GlyphMetrics32(fonts_[i]->font, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) == 0)
      widest = std::max(widest, static_cast<float>(advance) * StepToLargest(i));
  }
  return widest;
}

// The 0.01 absorbs rounding: 12.005 still gives index 1 (12), while 17 gives index 4 (20). Sizes
// above 160 get the largest step.
int GlyphAtlas::StepFor(float pixelSize) {
  for (size_t i = 0; i < kSizeSteps.size(); ++i)
    if (static_cast<float>(kSizeSteps[i]) >= pixelSize - 0.01f) return static_cast<int>(i);
  return kLargestStep;
}

float GlyphAtlas::ascent(int step) const {
  return valid_ ? static_cast<float>(TTF_FontAscent(fonts_[static_cast<size_t>(step)]->font)) : 0.0f;
}

float GlyphAtlas::lineSkip(int step) const {
  return valid_ ? static_cast<float>(TTF_FontLineSkip(fonts_[static_cast<size_t>(step)]->font)) : 0.0f;
}

// Going through Find fills map and texture alike: 21 characters at 15 steps and 26 at 14, 679
// glyphs at most, within the 1024 reserved.
void GlyphAtlas::Warm() {
  auto warm = [&](const char* characters, int largest) {
    for (size_t step = 0; step < kSizeSteps.size() && kSizeSteps[step] <= largest; ++step)
      for (const char* c = characters; *c != '\0'; ++c) Find(static_cast<unsigned char>(*c), static_cast<int>(step));
  };
  warm(kNumberCharacters, kLargestWarmNumbers);
  warm(kCapitals, kLargestWarmCapitals);
}

// The pointer stays good while the map grows, but not past a Reset, which a later Find of a new
// glyph can cause.
const GlyphAtlas::Glyph* GlyphAtlas::Find(uint32_t codepoint, int step) {
  if (!valid_) return nullptr;
  auto it = glyphs_.find(KeyOf(codepoint, step));
  if (it != glyphs_.end()) return &it->second;
  // Built outside the map and added afterwards, as Rasterise may clear the map on the way.
  Glyph g;
  if (!Rasterise(codepoint, step, g)) return nullptr;
  return &glyphs_.emplace(KeyOf(codepoint, step), g).first->second;
}

// Returns false only when the font lacks the character; a glyph without a bitmap still succeeds,
// with its advance set and its size zero.
bool GlyphAtlas::Rasterise(uint32_t codepoint, int step, Glyph& out) {
  TTF_Font* font = fonts_[static_cast<size_t>(step)]->font;
  if (TTF_GlyphIsProvided32(font, codepoint) == 0) return false;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance);
  out.advance = static_cast<float>(advance);
  ++rasterised_;

  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return true;  // a space: advance only
  // RGBA32 fixes the byte order, so alpha is byte 3 of each pixel on any machine.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return true;

  // Crop to the inked pixels; the surface's top is the font's ascent above the baseline.
  const int w = surface->w, h = surface->h;
  const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
  // Starts inside out: with no inked pixel x1 stays -1, below x0, and the glyph keeps just its
  // advance.
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixels[y * surface->pitch + x * 4 + 3] != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) {
    SDL_FreeSurface(surface);
    return true;
  }
  const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
  // With kPadding 14, a bitmap 100 wide fits while shelfX_ is at most 1934; past that a new shelf
  // opens below the tallest bitmap of this one.
  if (shelfX_ + cw + kPadding > kTextureSize) {
    shelfX_ = kPadding;
    shelfY_ += shelfHeight_ + kPadding;
    shelfHeight_ = 0;
  }
  // The second pass starts on an empty texture, which has room for a bitmap of up to 2020 pixels a
  // side.
  if (shelfY_ + ch + kPadding > kTextureSize) {
    if (!warnedFull_) Log::Warning("renderer: the glyph texture is full; starting it again");
    warnedFull_ = true;
    SDL_FreeSurface(surface);
    Reset();  // the caller's glyph is placed in the fresh texture below
    return Rasterise(codepoint, step, out);
  }
  std::vector<uint8_t> alpha(static_cast<size_t>(cw) * static_cast<size_t>(ch));
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x)
      alpha[static_cast<size_t>(y * cw + x)] = pixels[(y0 + y) * surface->pitch + (x0 + x) * 4 + 3];
  SDL_FreeSurface(surface);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Rows are tightly packed; the default alignment of 4 would read a 7-byte row as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, cw, ch, GL_RED, GL_UNSIGNED_BYTE, alpha.data());

  const float inv = 1.0f / kTextureSize;
  out.u0 = static_cast<float>(shelfX_) * inv;
  out.v0 = static_cast<float>(shelfY_) * inv;
  out.u1 = static_cast<float>(shelfX_ + cw) * inv;
  out.v1 = static_cast<float>(shelfY_ + ch) * inv;
  out.left = static_cast<float>(x0);
  out.top = static_cast<float>(TTF_FontAscent(font) - y0);
  out.width = static_cast<float>(cw);
  out.height = static_cast<float>(ch);
  shelfX_ += cw + kPadding;
  shelfHeight_ = std::max(shelfHeight_, ch);
  return true;
}

// Adds up advances in pixels of the 160 step and scales at the end: at size 40 an advance of 100
// becomes 25. The font name is ignored, and empty text is one line high.
Vec2 GlyphAtlas::Measure(std::string_view text, std::string_view, int size) const {
  if (!valid_) return TextMetrics::Measure(text, {}, size);
  const float scale = static_cast<float>(size) / static_cast<float>(kSizeSteps[kLargestStep]);
  float widest = 0, line = 0;
  int lines = 1;
  for (size_t i = 0; i < text.size();) {
    uint32_t c = NextCodepoint(text, i);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    line += c < 128 ? asciiAdvance_[c] : WidestAdvance(c);
  }
  widest = std::max(widest, line);
  return {widest * scale, static_cast<float>(lines) * lineSkip_ * scale};
}

// Needs i below text.size(). For the bytes C3 A9, 0xC3 & 0x1F is 3, and 3 * 64 + 0x29 is 233,
// U+00E9.
uint32_t GlyphAtlas::NextCodepoint(std::string_view text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i++]);
  if (b0 < 0x80) return b0;
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t c = b0 & (0x3Fu >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call decodes it afresh; the lead byte was,
    // so a loop still moves on.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
  }
  return c;
}
