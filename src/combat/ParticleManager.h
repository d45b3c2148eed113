#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneSingleton.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

class Emitter;
class Node;
struct Template;

// The scene's pool of one-shot effects: for each kind a fixed number of
// emitters made before the first frame, handed out in turn, moved to the
// requested place and played.
//
// Pool: each class makes poolCount copies of its template in Start, children
// of this node, in class order; they stay shown (an emitter draws nothing
// until it plays).
// Full: there is no full pool: a request takes the next emitter in turn, even
// one still playing, which is moved and restarted. A kind with no emitters (no
// class, no template, a count of 0) plays nothing.
class ParticleManager : public Behaviour {
 public:
  enum class ParticleType : int32_t { CarUpgrade = 0, CarExplosion = 1, Heal = 2, Barrel = 3, Barrier = 4, Cone = 5 };

  // One kind of effect and its pool.
  struct ParticleClass {
    std::string name;  // a label for whoever edits the table
    ParticleType particleType = ParticleType::CarUpgrade;
    const Template* particleTemplate = nullptr;  // an entity carrying an Emitter
    int32_t poolCount = 0;
    std::vector<Emitter*> particles;  // the pool, filled before the first frame

    // Makes poolCount copies of the template under `parent`.
    void Init(Node& parent);
    // The next emitter in turn (handed out again after poolCount further requests).
    Emitter* GetParticle();

   private:
    int32_t i = 0;
  };

  static inline SceneSingleton<ParticleManager> scr;

  std::vector<ParticleClass> particleClasses;

  void PlayParticle(ParticleType particleType, Vec3 worldPosition);
  void PlayParticle(ParticleType particleType, Vec3 worldPosition, Quat worldRotation);
  // The effect of that kind from the current scene's pool; nothing when the
  // scene has none (a test scene, the garage tool).
  static void Play(ParticleType particleType, Vec3 worldPosition);

 protected:
  void Awake() override;
  void Start() override;

 private:
  ParticleClass* GetParticleClass(ParticleType particleType);
};
