#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/math/Rgba.h"
#include "platform/render/GlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

// One offscreen GL context for the whole test program (made on first use), and
// per test an engine, a renderer and a small target. Tests that need GL skip,
// saying why, only when no context can be made at all.
class OffscreenFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96;
  static constexpr int kHeight = 160;

  static GlContext* SharedContext(std::string* why) {
    static std::string error;
    static std::unique_ptr<GlContext> context = GlContext::CreateOffscreen(&error);
    if (why != nullptr) *why = error;
    return context.get();
  }

  void SetUp() override {
    std::string why;
    if (SharedContext(&why) == nullptr) GTEST_SKIP() << "no GL context could be made: " << why;
    SharedContext(nullptr)->MakeCurrent();
    engine_ = std::make_unique<Engine>();
    Screen::SetSize(kWidth, kHeight);
    // Flat light: a face shows exactly its colour, so pixels can be compared.
    // The settings are the engine's: the next test's engine starts from the defaults.
    RenderSettings& s = RenderSettings::current();
    s.ambientColor = Rgba::white();
    s.lightColor = Rgba::black();
    s.fog = false;
    renderer_ = std::make_unique<Renderer>();
    target_ = std::make_unique<OffscreenTarget>(kWidth, kHeight);
  }

  void TearDown() override {
    // GL objects go while the context is current; entities before the renderer
    // that reads them.
    engine_.reset();
    renderer_.reset();
    target_.reset();
  }

  Engine& engine() { return *engine_; }
  Renderer& renderer() { return *renderer_; }

  // A camera at the origin looking along +z that clears to a solid colour.
  Camera& AddCamera(Rgba background = kBackground) {
    Camera& c = engine_->CreateEntity("Camera").Add<Camera>();
    c.clearFlags = Camera::ClearFlags::SolidColor;
    c.backgroundColor = background;
    c.isMain = true;
    return c;
  }

  // One frame of the engine (layout, hooks) and a draw into the target.
  void Draw() {
    engine_->Step(1.0f / 60.0f);
    target_->Bind();
    renderer_->Render(kWidth, kHeight);
    target_->ReadPixels(pixels_);
  }

  // The pixel at x, y with y up from the bottom, as the screen counts.
  Rgba At(int x, int y) const {
    const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
    return Rgba::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
  }
  Rgba AtCentre() const { return At(kWidth / 2, kHeight / 2); }

  static bool Near(Rgba a, Rgba b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  static std::string Describe(Rgba c) {
    return "(" + std::to_string(static_cast<int>(c.r * 255 + 0.5f)) + ", " +
           std::to_string(static_cast<int>(c.g * 255 + 0.5f)) + ", " + std::to_string(static_cast<int>(c.b * 255 + 0.5f)) + ")";
  }

  static constexpr Rgba kBackground{0.1f, 0.2f, 0.3f, 1.0f};
  std::vector<uint8_t> pixels_;

 private:
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<OffscreenTarget> target_;
};
