#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the autopilot plays: the pace and the attention of the person it stands
// for. Every policy acts through the pointer only; they differ in what they see
// and how soon they act on it.
struct Policy {
  const char* name = "careful";
  // Frames between what is seen on the road and the steering that answers it
  // (a delay line on the view; 0 acts on the frame it sees).
  int reactionFrames = 0;
  // The chance that a barrel or a health pack goes unseen, drawn once per
  // sighting from the run's own generator (0 sees everything and draws nothing).
  float missChance = 0.0f;
  // The chance that one look at the grid sees an equal pair to merge (1: every look).
  float mergeNoticeChance = 1.0f;
  // Frames between two looks at the grid after one that saw no pair.
  int lookFrames = 0;
  // Looks that see no pair, in a row, before start is pressed with pairs left.
  int looksBeforeStart = 0;
  // Holds the pointer on the road and steers; false leaves the convoy as it goes.
  bool steers = true;

  // The policy of that name, nullptr for none.
  static const Policy* Find(std::string_view name);
  static const Policy& Careful();
  // "careful, casual or idle"
  static std::string Names();
};
