// One drawn frame of a busy convoy scene at the 720 x 1280 reference, offscreen:
// 40 cars and enemies, 9 obstacles with 60 loose fragments, 200 live particles
// and 30 labels (plus a health bar over every car). Reports the median and
// 95th-percentile frame time (engine step, drawing and the GPU finishing), and
// the heap allocations of a warm frame.
//
// Software rendering is measured on two cores (LP_NUM_THREADS=2 unless set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Engine.h"
#include "platform/effects/Emitter.h"
#include "platform/effects/HitFlash.h"
#include "platform/render/GlContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/InterfaceRoot.h"
#include "platform/ui/InterfaceScaler.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiOutline.h"
#include "platform/ui/UiRect.h"

namespace {

using P = MeshRenderer::Primitive;

void Part(Engine& engine, Entity& parent, P kind, Rgba colour, Vec3 at, Vec3 size) {
  Entity& e = engine.CreateEntity("Part", &parent.node());
  e.node().SetLocalPosition(at);
  e.Add<MeshRenderer>(kind, colour).localScale = size;
}

void Bar(Engine& engine, Entity& car, const Camera& camera) {
  Entity& root = engine.CreateEntity("HealthBar", &car.node());
  root.node().SetLocalPosition({0, 1.6f, 0});
  root.node().SetRotation(camera.node().rotation());
  root.node().SetLocalScale(Vec3::one() * 0.01f);
  root.Add<InterfaceRoot>().renderMode = InterfaceRoot::RenderMode::World;
  root.Add<UiRect>().SetSizeDelta({120, 18});
  for (int i = 0; i < 2; ++i) {
    Entity& e = engine.CreateEntity("Image", &root.node());
    auto& r = e.Add<UiRect>();
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({i * -4.0f, i * -4.0f});
    auto& image = e.Add<UiImage>();
    image.color = i == 0 ? Rgba(0, 0, 0, 0.6f) : Rgba(0.3f, 0.9f, 0.3f, 1);
    image.SetFillAmount(i == 0 ? 1.0f : 0.7f);
  }
}

void Car(Engine& engine, const Camera& camera, Vec3 at, Rgba body) {
  Entity& car = engine.CreateEntity("Car");
  car.node().SetPosition(at);
  car.Add<HitFlash>();
  Part(engine, car, P::Box, body, {0, 0.55f, 0}, {1.3f, 0.5f, 2.3f});
  Part(engine, car, P::Box, body * 0.8f, {0, 0.98f, -0.25f}, {1.1f, 0.4f, 1.1f});
  Part(engine, car, P::Wedge, Rgba(0.6f, 0.85f, 1, 1), {0, 0.98f, 0.47f}, {1.0f, 0.38f, 0.34f});
  for (int w = 0; w < 4; ++w)
    Part(engine, car, P::Cylinder, Rgba(0.15f, 0.15f, 0.18f, 1), {(w & 1) ? 0.62f : -0.62f, 0.32f, (w & 2) ? 0.72f : -0.72f},
         {0.62f, 0.26f, 0.62f});
  Part(engine, car, P::Cylinder, Rgba(0.3f, 0.3f, 0.35f, 1), {0, 1.3f, -0.25f}, {0.55f, 0.22f, 0.55f});
  Part(engine, car, P::Capsule, Rgba(0.3f, 0.3f, 0.35f, 1), {0, 1.32f, 0.3f}, {0.26f, 1.0f, 0.26f});
  Bar(engine, car, camera);
}

void Label(Engine& engine, Entity& root, int i) {
  Entity& e = engine.CreateEntity("Label", &root.node());
  auto& r = e.Add<UiRect>();
  r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  r.SetSizeDelta({300, 50});
  r.SetAnchoredPosition({static_cast<float>((i % 2) * 340 - 170), static_cast<float>((i / 2) * 80 - 600)});
  auto& label = e.Add<TextLabel>();
  // Appended piece by piece: GCC 12 at -O3 warns (wrongly) about "-" + std::string.
  std::string text = std::to_string(10 + i * 7);
  text.insert(text.begin(), '-');
  text += " COINS ";
  text += std::to_string(i);
  label.SetText(text);
  label.fontSize = 34;
  label.alignment = TextLabel::Alignment::MiddleCenter;
  e.Add<UiOutline>().effectColor = Rgba(0, 0, 0, 1);
}

struct BusyScene {
  void Build(Engine& engine) {
    Entity& eye = engine.CreateEntity("Camera");
    eye.node().SetPosition({0, 12.5f, -13.5f});
    eye.node().SetLocalEulerAngles({34, 0, 0});
    Camera& camera = eye.Add<Camera>();
    camera.isMain = true;
    camera.farClipPlane = 400;
    Entity& ground = engine.CreateEntity("Ground");
    Part(engine, ground, P::Plane, Rgba(0.45f, 0.78f, 0.33f, 1), {0, -0.02f, 60}, {400, 1, 400});
    Part(engine, ground, P::Box, Rgba(0.33f, 0.35f, 0.4f, 1), {0, -0.05f, 60}, {8, 0.1f, 300});
    for (int i = 0; i < 40; ++i) {
      const bool enemy = i >= 20;
      const Vec3 at{static_cast<float>(i % 4) * 1.9f - 2.85f, 0, static_cast<float>(i / 4) * 3.2f - 4.0f + (enemy ? 4.0f : 0.0f)};
      Car(engine, camera, at, enemy ? Rgba(0.9f, 0.25f, 0.3f, 1) : Rgba(0.2f, 0.6f, 1, 1));
    }
    for (int i = 0; i < 9; ++i) {
      Entity& obstacle = engine.CreateEntity("Obstacle");
      obstacle.node().SetPosition({static_cast<float>(i % 3) * 2.5f - 2.5f, 0, 40.0f + static_cast<float>(i / 3) * 6.0f});
      Part(engine, obstacle, i % 3 == 0 ? P::Cone : P::Cylinder, Rgba(1, 0.5f, 0.1f, 1), {0, 0.5f, 0}, {0.8f, 1, 0.8f});
      Part(engine, obstacle, P::Box, Rgba(0.9f, 0.9f, 0.9f, 1), {0, 0.05f, 0}, {1, 0.1f, 1});
    }
    for (int i = 0; i < 60; ++i) {
      Entity& fragment = engine.CreateEntity("Fragment");
      fragment.node().SetPosition({static_cast<float>(i % 10) * 0.6f - 3, 0.3f + static_cast<float>(i % 3) * 0.4f,
                                   30.0f + static_cast<float>(i / 10)});
      fragment.node().SetLocalEulerAngles({static_cast<float>(i * 17), static_cast<float>(i * 31), 0});
      fragment.Add<MeshRenderer>(P::Box, Rgba(0.95f, 0.4f, 0.2f, 1)).localScale = {0.35f, 0.2f, 0.3f};
    }
    for (int i = 0; i < 4; ++i) {
      Entity& smoke = engine.CreateEntity("Smoke");
      smoke.node().SetPosition({static_cast<float>(i) * 2 - 3, 1, 20});
      smoke.node().SetLocalEulerAngles({-90, 0, 0});
      auto& e = smoke.Add<Emitter>();
      e.maxParticles = 60;
      e.looping = true;
      e.ratePerSecond = 40;
      e.lifetimeMinSeconds = e.lifetimeMaxSeconds = 1.25f;  // 50 alive each once warm
      e.speedMin = 1;
      e.speedMax = 2;
      e.sizeMin = 0.5f;
      e.sizeMax = 0.9f;
      e.startColour = Rgba(0.5f, 0.5f, 0.55f, 0.7f);
      e.randomSeed = static_cast<uint32_t>(i + 1);
      emitters.push_back(&e);
    }
    Entity& ui = engine.CreateEntity("Interface");
    ui.Add<InterfaceRoot>();
    auto& scaler = ui.Add<InterfaceScaler>();
    scaler.scaleMode = InterfaceScaler::ScaleMode::ScaleWithScreenSize;
    for (int i = 0; i < 30; ++i) Label(engine, ui, i);
  }
  std::vector<Emitter*> emitters;
};

void BM_RenderBusyFrame720x1280(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  std::string why;
  auto context = GlContext::CreateOffscreen(&why);
  if (context == nullptr) {
    state.SkipWithError(("no GL context: " + why).c_str());
    return;
  }
  std::vector<double> frameMs;
  {
    Engine engine;
    Screen::SetSize(720, 1280);
    OffscreenTarget target(Screen::width(), Screen::height());
    RenderSystem& drawing = RenderSystem::Install(engine);
    drawing.SetTarget(&target);
    BusyScene scene;
    scene.Build(engine);
    // Warm: particles reach their steady count, glyphs are rasterised, buffers have grown.
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);
    int particles = 0;
    for (const Emitter* e : scene.emitters) particles += e->particleCount();

    auto processSeconds = [] {
      rusage u{};
      getrusage(RUSAGE_SELF, &u);
      return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
             static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    const double cpuStart = processSeconds();
    frameMs.reserve(4096);
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
      const uint64_t before = AllocationCount();
      const auto start = std::chrono::steady_clock::now();
      engine.Step(1.0f / 60.0f);
      Renderer::Finish();
      const auto end = std::chrono::steady_clock::now();
      allocations += AllocationCount() - before;
      frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      ++frames;
    }
    const double cpuSeconds = processSeconds() - cpuStart;
    std::sort(frameMs.begin(), frameMs.end());
    auto at = [&](double q) { return frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(q * static_cast<double>(frameMs.size())))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    // Every thread's processor time (the rasteriser's too): steadier than wall time on a busy machine.
    state.counters["cpu_ms_per_frame"] = frames > 0 ? cpuSeconds * 1000.0 / static_cast<double>(frames) : 0.0;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["mesh_instances"] = drawing.renderer().stats().meshInstances;
    state.counters["particles"] = particles;
    drawing.SetTarget(nullptr);
    drawing.drawing = false;
  }
}
BENCHMARK(BM_RenderBusyFrame720x1280)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
