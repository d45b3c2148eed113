#pragma once

#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

// The scene's lighting, fog and sky, read by the renderer every frame. One
// instance per engine (current() is the current engine's; see EngineLocal.h);
// content may set it when it builds a scene. The defaults are the game's bright
// daytime look.
struct RenderSettings {
  // The one directional light: the direction its light travels, and its colour.
  Vec3 lightDirection{-0.35f, -0.85f, 0.4f};
  Rgba lightColor{1.0f, 0.96f, 0.88f, 1.0f};
  // Added to every lit colour, so faces turned from the light keep their hue.
  Rgba ambientColor{0.52f, 0.56f, 0.66f, 1.0f};

  // The sky gradient drawn by cameras that clear to the skybox: zenith above,
  // horizon at eye level, ground below it.
  Rgba skyZenith{0.24f, 0.56f, 0.95f, 1.0f};
  Rgba skyHorizon{0.78f, 0.9f, 0.98f, 1.0f};
  Rgba skyGround{0.66f, 0.78f, 0.86f, 1.0f};

  // Linear distance fog between fogStart and fogEnd (world units from the
  // camera), toward fogColor; off when fog is false.
  bool fog = true;
  Rgba fogColor{0.78f, 0.9f, 0.98f, 1.0f};
  float fogStartDistance = 45.0f;
  float fogEndDistance = 140.0f;

  static RenderSettings& current();
};
