#pragma once

class Engine;

// Puts the engine's subsystems and scenes in place for a run of the app, in
// the order the frame loop steps them: physics (fixed steps), input (the input
// phase); the drawing subsystem is added by the loops that draw. Scenes: the
// renderer's test scene until content registers the game's scenes.
class EngineSetup {
 public:
  static void Install(Engine& engine);
  // The name shown in the window title for what is being played.
  static const char* SceneDescription();
};
