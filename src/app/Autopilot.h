#pragma once

#include "platform/math/Vec2.h"

class Engine;
class InputSystem;
class Node;

// Plays the game as a person would, through the pointer only (the same input
// path as a finger): in the garage it presses + while the button shows that a
// car can be paid for and the grid has room, drags a token onto an equal one
// to merge them, then presses start; on the road it holds the pointer and
// sweeps it left and right. It acts at a person's pace (a tap takes two
// frames, a pause follows every action) and only on what is on screen: the
// buttons' drawn rectangles and the tokens' projected positions, steering a
// dragged token by eye until it is over the other one.
class Autopilot {
 public:
  // Before each engine step: looks at the scene and feeds the next pointer events.
  void BeforeStep(Engine& engine, InputSystem& input);

  int purchases() const { return purchases_; }
  int merges() const { return merges_; }
  bool started() const { return started_; }

 private:
  enum class Action { none, tap, drag, steer };

  void Garage(Engine& engine, InputSystem& input);
  void Drive(InputSystem& input);
  void Tap(InputSystem& input, Vec2 at);
  // Continues a tap or a drag; false once it is over.
  bool Continue(InputSystem& input);

  Action action_ = Action::none;
  int step_ = 0;   // frames into the current action
  int pause_ = 0;  // frames to wait before the next action
  Vec2 pointer_;
  const Node* dragged_ = nullptr;  // the token being dragged and the one it goes onto
  const Node* onto_ = nullptr;
  int purchases_ = 0;
  int merges_ = 0;
  bool started_ = false;
};
