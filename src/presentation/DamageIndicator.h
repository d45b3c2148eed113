#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/KeyCurve.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"

class DamageTextScript;
class Node;
struct Template;

// The scene's pool of floating numbers: each hit and heal shows a short text
// that rises, grows and shrinks along two curves, drifts sideways and vanishes.
//
// Pool: `count` texts made from prefText before the first frame (or at the
// first Show before it), children of this node, idle (hidden); a text hides
// itself when its show ends. Shows take slot index modulo count, in turn.
// Full: there is no full pool: with more than `count` texts in flight the
// oldest is taken over and restarted, so `count` is also the most numbers on
// screen at once.
//
// Merging (the game's amounts, when mergeSeconds is above 0): a hit or a heal
// on a target whose number of the same sign and colour is still showing and
// was last added to less than mergeSeconds ago adds into that number instead
// of taking a new text: its amount grows, it swells again (its curves go back
// to mergeRestart) and it is drawn larger by growPerMerge for each hit added,
// up to maxGrow times. A target is the followed node, or for a show at a
// point, any point within mergeDistance of the number (which moves there).
// A Show with a colour the table has no entry for draws the text opaque white;
// with a pool of no texts it shows nothing. Both are logged once.
class DamageIndicator : public Behaviour {
 public:
  enum class ColorType : int32_t { White = 0, Red = 1, Orange = 2, Yellow = 3, Green = 4, Blue = 5, Purple = 6 };
  struct ColorClass {
    std::string n;  // a label for whoever edits the table
    ColorType colorType = ColorType::White;
    Rgba color;
  };

  static inline SceneSingleton<DamageIndicator> scr;

  uint32_t count = 10;  // size of the pool
  const Template* prefText = nullptr;
  float speed = 1.0f;  // curve seconds per second
  KeyCurve moveCurve;
  KeyCurve scaleCurve;
  std::vector<DamageTextScript*> damageTexts;  // the pool, made before the first frame
  int32_t index = 0;  // shows so far; the slot used is index modulo count
  std::vector<ColorClass> colors;
  // Merging of the amounts shown in quick succession on one target; off at 0.
  float mergeSeconds = 0.0f;
  float mergeDistance = 0.0f;  // for shows at a point, in the units of the points (world or pixels)
  float mergeRestart = 0.0f;   // curve time a merged number goes back to, at most
  float growPerMerge = 0.0f;   // added to the number's size for each hit added
  float maxGrow = 1.0f;        // the largest size, as a factor of the curve's

  // A text at a fixed point (a world point when the pool is drawn in the world,
  // a screen point in pixels when it is drawn over the screen).
  void Show(Vec3 position, std::string_view txt, ColorType color);
  // A text that follows the node.
  void Show(Node& followNode, std::string_view txt, ColorType color);

  // A hit or a heal as the game shows it, the sign then the amount ("-12",
  // "+40"), through the current scene's pool; nothing when the scene has none.
  static void ShowAmount(Vec3 position, char sign, int32_t amount, ColorType color);
  static void ShowAmount(Node& followNode, char sign, int32_t amount, ColorType color);
  // The same through this pool: added into a showing number of the target
  // when merging allows, else shown as a new one.
  void ShowAmountHere(Vec3 position, char sign, int32_t amount, ColorType color);
  void ShowAmountHere(Node& followNode, char sign, int32_t amount, ColorType color);

 protected:
  void Awake() override { scr.Set(*this); }
  void Start() override { SpawnIndicators(); }

 private:
  void SpawnIndicators();
  // The slot for the next show (nullptr with no pool); counts the show.
  DamageTextScript* NextText();
  // The first entry for the colour; none when the table has no such entry.
  const ColorClass* GetColor(ColorType colorType) const;
  Rgba ColorOf(ColorType colorType);

  // What a text shows as an amount, slot by slot beside damageTexts.
  struct Tally {
    Node* follow = nullptr;  // the followed node of the show; none for a point
    Vec3 point;
    char sign = '-';
    ColorType color = ColorType::White;
    int64_t amount = 0;
    int32_t hits = 0;
    double lastAdd = 0.0;  // game time of the last hit added
    bool counted = false;  // the text's current show is this amount's
  };
  // The showing number the hit adds into; nullptr when none may take it.
  Tally* MergeTarget(Node* follow, Vec3 point, char sign, ColorType color);
  void Merge(Tally& tally, int32_t amount);
  // Notes the amount the show numbered `shown` (the index it was handed out at) started with.
  void Count(uint32_t shown, Node* follow, Vec3 point, char sign, ColorType color, int32_t amount);

  std::vector<Tally> tallies_;
  bool spawned_ = false;
  bool toldEmpty_ = false;
  uint32_t toldMissingColors_ = 0;  // a bit per colour type already logged
};
