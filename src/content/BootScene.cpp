#include "content/BootScene.h"

#include "content/UiBuilder.h"
#include "framework/FadeScript.h"
#include "framework/Initialize.h"
#include "framework/LoadBlackImage.h"
#include "framework/LoadFillBar.h"
#include "platform/camera/Camera.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

using namespace StandardAssets;
using Place = UiBuilder::Place;

void BootScene::Build(Scene& scene) {
  // First, so that boot attaches the loader before anything adds a load operation.
  scene.CreateEntity("Initialize").Add<Initialize>();

  Entity& cameraEntity = scene.CreateEntity("Camera");
  auto& camera = cameraEntity.Add<Camera>();
  camera.isMain = true;
  camera.clearFlags = Camera::ClearFlags::SolidColor;
  camera.backgroundColor = Rgba(0.09f, 0.11f, 0.2f);

  UiBuilder ui(scene);
  Entity& screen = ui.Canvas("LoadingScreen", 0);
  ui.Image(screen, "Background", Place::Fill(), Rgba(0.12f, 0.16f, 0.3f));
  ui.Image(screen, "Sun", Place::At({0.5f, 0.66f}, {0, 0}, {420, 420}), Rgba(1.0f, 0.55f, 0.2f, 0.9f)).shape =
      UiImage::Shape::Circle;
  ui.Image(screen, "Road", Place{{0, 0}, {1, 0.42f}, {0, 0}, {0, 0}}, Rgba(0.2f, 0.21f, 0.26f));
  for (int i = 0; i < 3; ++i)
    ui.Image(screen, "Stripe", Place::At({0.5f, 0.0f}, {0, 215.0f + i * 70.0f}, {14, 36}), Rgba(1.0f, 0.85f, 0.2f));
  ui.Image(screen, "Car", Place::At({0.5f, 0.3f}, {0, 0}, {180, 180}), Rgba(0.95f, 0.25f, 0.2f)).sprite = "car";
  ui.Label(screen, "Title", Place::At({0.5f, 0.8f}, {0, 0}, {680, 150}), "IRONROAD", 104);
  ui.Label(screen, "Subtitle", Place::At({0.5f, 0.72f}, {0, 0}, {680, 60}), "merge - drive - survive", 34,
           Rgba(1.0f, 0.9f, 0.6f));

  ui.Image(screen, "BarFrame", Place::At({0.5f, 0.1f}, {0, 0}, {520, 44}), Rgba(0.05f, 0.06f, 0.1f, 0.85f)).shape =
      UiImage::Shape::RoundedRectangle;
  UiImage& fill = ui.Image(screen, "BarFill", Place::At({0.5f, 0.1f}, {0, 0}, {500, 28}), Rgba(0.35f, 0.9f, 0.4f));
  fill.shape = UiImage::Shape::RoundedRectangle;
  fill.fillDirection = UiImage::FillDirection::LeftToRight;
  fill.entity().Add<LoadFillBar>().fillImage = &fill;
  ui.Label(screen, "Loading", Place::At({0.5f, 0.1f}, {0, 40}, {400, 40}), "LOADING", 26);

  // Shown only with the black loading style, over the loading screen.
  UiImage& black = ui.Image(screen, "LoadBlackImage", Place::Fill(), Rgba::black());
  black.entity().Add<LoadBlackImage>();

  Entity& fadeCanvas = ui.Canvas("Fade", 100);
  UiImage& overlay = ui.Image(fadeCanvas, "FadeImage", Place::Fill(), Rgba::black());
  overlay.entity().Add<FadeScript>();
}
