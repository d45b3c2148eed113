#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"

class Engine;
class GameManager;
class InputSystem;
class Node;

// Plays the game as a person would, through the pointer only (the same input
// path as a finger): in the garage it presses + while the button shows that a
// car can be paid for and the grid has room, drags a token onto an equal one
// to merge them, then presses start; on the road it holds the pointer and
// steers: away from barrels ahead, toward a health pack when a car is hurt,
// otherwise in a slow sweep; on the result panel it waits for the coins, then
// presses the panel's button for the next level. It acts at a person's pace (a
// tap takes two frames, a pause follows every action) and only on what is on
// screen: the buttons' drawn rectangles, the tokens' projected positions, the
// road ahead of the convoy.
//
// It also notes the frame of each moment worth a picture, counted as a
// recording of the same run counts them (its first step is frame 1, and
// `--replay FILE --frames N` stops on frame N).
class Autopilot {
 public:
  // The frames at which a level showed its moments; 0 for one it did not show.
  struct Moments {
    int64_t loading = 0;  // the boot's loading screen, faded in, its bar no more than half full (the first level's)
    int64_t garage = 0;   // the garage as start is pressed, after the purchases and merges
    int64_t run = 0;      // the run's first frame
    int64_t fight = 0;    // the run's first kill
    int64_t boss = 0;     // the boss shown, the last frame before it is first hit (a level with a boss)
    int64_t result = 0;   // the result panel once its coins have landed, before its button is pressed
  };

  // How one level went.
  struct LevelResult {
    int level = 0;          // the level number the player sees
    int templateNumber = 0;  // the level template played ("Level 3")
    bool won = false;
    double gameSeconds = 0.0;  // from start to the result, in game time
    int kills = 0;
    int enemies = 0;
    int coinsBefore = 0;  // when the level's garage opened
    int coinsAfter = 0;   // with the result's reward
    std::string cars;     // the convoy's surviving cars, by type
    Moments frames;
  };

  explicit Autopilot(int levels = 1) : levels_(levels) {}

  // Before each engine step: looks at the scene and feeds the next pointer events.
  void BeforeStep(Engine& engine, InputSystem& input);

  // Called once a level's result is in and its reward counted.
  std::function<void(const LevelResult&)> onLevel;
  // Every level asked for has been played.
  bool finished() const { return finished_; }
  const std::vector<LevelResult>& results() const { return results_; }

  int purchases() const { return purchases_; }
  int merges() const { return merges_; }
  bool started() const { return started_; }

  // "level 2 (Level 2): won in 84.3 s, kills 14 of 14, coins 120 -> 360, frames: garage 212, run 226,
  //  fight 590, boss 4410, result 5520, cars MachineGun2 Rocket" (a moment the level did not show is left out)
  static std::string Describe(const LevelResult& result);

 private:
  enum class Action { none, tap, drag, steer };

  void NewLevel();
  // Notes the moments this frame shows for the first time.
  void NoteMoments();
  // The result panel: note the result, let the coins land, then go on.
  void Result(Engine& engine, InputSystem& input, bool won);
  void Garage(Engine& engine, InputSystem& input);
  void Drive(InputSystem& input);
  // Where the convoy should be across the road now.
  float SteerGoal(float convoyX) const;
  void Tap(InputSystem& input, Vec2 at);
  // Continues a tap or a drag; false once it is over.
  bool Continue(InputSystem& input);

  int levels_;
  int64_t frame_ = -1;  // the frames stepped before this one's step
  int64_t loadingFrame_ = 0;
  int32_t bossHealth_ = 0;  // the boss's health when it was shown
  bool bossHurt_ = false;
  const GameManager* scene_ = nullptr;  // the game scene being played
  LevelResult current_;
  bool resultSeen_ = false;
  int resultWait_ = 0;  // frames left before the result's button is pressed
  bool runStarted_ = false;
  double runStart_ = 0.0;
  double now_ = 0.0;
  bool finished_ = false;
  std::vector<LevelResult> results_;

  Action action_ = Action::none;
  int step_ = 0;   // frames into the current action
  int overTarget_ = 0;  // frames a dragged token has been over the other one
  int pause_ = 0;  // frames to wait before the next action
  Vec2 pointer_;
  const Node* dragged_ = nullptr;  // the token being dragged and the one it goes onto
  const Node* onto_ = nullptr;
  int purchases_ = 0;
  int merges_ = 0;
  bool started_ = false;
};
