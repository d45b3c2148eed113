#include "content/BootScene.h"

#include "content/SceneData.h"
#include "content/UiBuilder.h"
#include "framework/FadeScript.h"
#include "framework/Initialize.h"
#include "framework/LoadBlackImage.h"
#include "framework/LoadFillBar.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

using namespace StandardAssets;
using Place = UiBuilder::Place;

void BootScene::Build(Scene& scene) {
  // First, so that boot attaches the loader before anything adds a load operation.
  scene.CreateEntity("Initialize").Add<Initialize>();

  const SceneData& data = SceneData::Of("Boot");
  for (const Template& root : data.entities) scene.engine().Instantiate(root);

  UiBuilder ui(scene, data.look.style);
  Entity& screen = ui.Canvas("LoadingScreen", 0);
  auto image = [&](const char* name) -> UiImage& {
    const SceneData::Element& e = data.Find(name);
    return ui.Image(screen, name, e.place(), e.color);
  };
  auto label = [&](const char* name) {
    const SceneData::Element& e = data.Find(name);
    ui.Label(screen, name, e.place(), e.text, e.fontSize, e.color);
  };
  image("Background");
  image("Sun").shape = UiImage::Shape::Circle;
  image("Road");
  const SceneData::Element& stripe = data.Find("Stripe");
  for (int i = 0; i < stripe.count; ++i) {
    Place place = stripe.place();
    place.position = stripe.position + stripe.step * static_cast<float>(i);
    ui.Image(screen, "Stripe", place, stripe.color);
  }
  image("Car").sprite = "car";
  label("Title");
  label("Subtitle");

  image("BarFrame").shape = UiImage::Shape::RoundedRectangle;
  UiImage& fill = image("BarFill");
  fill.shape = UiImage::Shape::RoundedRectangle;
  fill.fillDirection = UiImage::FillDirection::LeftToRight;
  fill.entity().Add<LoadFillBar>().fillImage = &fill;
  label("Loading");

  // Shown only with the black loading style, over the loading screen.
  UiImage& black = ui.Image(screen, "LoadBlackImage", Place::Fill(), Rgba::black());
  black.entity().Add<LoadBlackImage>();

  Entity& fadeCanvas = ui.Canvas("Fade", 100);
  UiImage& overlay = ui.Image(fadeCanvas, "FadeImage", Place::Fill(), Rgba::black());
  overlay.entity().Add<FadeScript>();
}
