#pragma once

#include <string>

class Engine;

// Puts the engine's subsystems and scenes in place for a run of the app, in
// the order the frame loop steps them: physics (fixed steps), input (the input
// phase); the drawing subsystem is added by the loops that draw. Scenes: the
// game's boot and game scenes from content. The player's switches are read
// from the data directory and applied to what is installed here.
class EngineSetup {
 public:
  // dataDirectory: where the save file and the service outboxes live (empty:
  // the platform's choice).
  static void Install(Engine& engine, const std::string& dataDirectory);
};
