#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/Policy.h"
#include "platform/math/Vec2.h"

class Engine;
class GameManager;
class InputSystem;
class MergeManager;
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
//
// Its policy sets the person it stands for (Policy): how late it answers what
// the road shows, which hazards it misses, how often a look at the grid sees a
// pair, whether it steers at all. What a policy leaves to chance is drawn from
// the autopilot's own generator, seeded by the run, never from the game's.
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
    int coinsAtRun = 0;   // as the run started, after the garage's purchases
    int carsAtRun = 0;    // the most cars the convoy had during the run
    int carsLeft = 0;     // the cars it had at the result
    bool hasBoss = false;  // the level has a boss (shown or not)
    std::string cars;     // the convoy's surviving cars, by type
    Moments frames;
  };

  explicit Autopilot(int levels = 1, const Policy& policy = Policy::Careful(), uint32_t seed = 0)
      : levels_(levels), policy_(policy), chance_(seed) {}

  // Before each engine step: looks at the scene and feeds the next pointer events.
  void BeforeStep(Engine& engine, InputSystem& input);

  // Called once a level's result is in and its reward counted.
  std::function<void(const LevelResult&)> onLevel;
  // Called as a level's game scene comes up, before anything is pressed in it,
  // with the level number the player sees (the save then holds its start).
  std::function<void(int level)> onLevelStart;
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
  // Drags a token onto an equal one, if the player sees a pair: true when the
  // look took this frame (a drag begun, or a pause to look again).
  bool StartMerge(const MergeManager& grid, InputSystem& input);
  void Drive(InputSystem& input);

  // What the driver sees of the road ahead on one frame.
  struct View {
    static constexpr int kMostBarrels = 16;
    bool hurt = false;      // a car of the convoy is below three quarters of its health
    bool packSeen = false;  // a health pack ahead
    float packX = 0.0f;     // the nearest one's place across the road
    int barrels = 0;
    float barrelX[kMostBarrels] = {};  // the barrels ahead, across the road
  };
  // What the road shows now, less the hazards this policy misses.
  View Look();
  // Whether the driver sees this hazard: decided at its first sighting, kept
  // while it stays in sight on every frame.
  bool Notices(const Node& hazard);
  // True with the given chance, from the autopilot's generator.
  bool Chance(float probability);
  // Keeps the view in the delay line and gives the one the driver acts on now
  // (policy.reactionFrames old; nothing seen before the run had that long).
  const View& Delayed(const View& now);
  // Where the convoy should be across the road now, by what the driver saw.
  float SteerGoal(float convoyX, const View& view) const;
  void Tap(InputSystem& input, Vec2 at);
  // Continues a tap or a drag; false once it is over.
  bool Continue(InputSystem& input);

  int levels_;
  Policy policy_;
  std::mt19937 chance_;
  struct Sighting {
    const Node* hazard = nullptr;
    int64_t lastFrame = 0;
    bool noticed = false;
  };
  std::vector<Sighting> sightings_;
  std::vector<View> seen_;  // the delay line, a ring of reactionFrames + 1 views
  int64_t looks_ = 0;       // views kept this run
  View nothing_;
  int missedLooks_ = 0;     // looks at the grid in a row that saw no pair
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
