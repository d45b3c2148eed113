/*
 * Copies one theme's colours into the shared render settings on every enable; with no main camera
 * at that moment, the clear colour is skipped until Apply runs again.
 */
#include "gameflow/SceneryLook.h"

#include "platform/camera/Camera.h"
#include "platform/render/RenderSettings.h"

void SceneryLook::Apply() const {
  RenderSettings& look = RenderSettings::current();
  look.skyZenith = skyZenith;
  look.skyHorizon = skyHorizon;
  look.skyGround = skyGround;
  look.fogColor = fogColor;
  if (Camera* camera = Camera::main()) camera->backgroundColor = backgroundColor;
}

void SceneryLook::OnEnable() { Apply(); }
