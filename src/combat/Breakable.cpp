/*
 * Swaps an obstacle piece between its whole form and loose fragments. SetPoisitons records the
 * fragments' resting poses and bodies, Break scatters those bodies, and Fix restores the poses.
 * The recording has to come before the first Break, because without it Break has no bodies to push
 * and Fix has no poses to restore. OnTriggerEnter starts the break when something damageable
 * enters.
 */
#include "combat/Breakable.h"

#include <algorithm>

#include "combat/Obstacle.h"
#include "combat/ObstacleManager.h"
#include "combat/ParticleManager.h"
#include "convoy/IDamageable.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace {

// A type outside the three cases gets the barrier burst.
ParticleManager::ParticleType BurstOf(ObstacleManager::obstacleType type) {
  using O = ObstacleManager::obstacleType;
  using P = ParticleManager::ParticleType;
  switch (type) {
    case O::barrier:
      return P::Barrier;
    case O::cone:
      return P::Cone;
    case O::barrel:
      return P::Barrel;
  }
  return P::Barrier;
}

}  // namespace

void Breakable::Awake() { obstacle_ = entity().GetInParent<Obstacle>(true); }

void Breakable::SetPoisitons() {
  // A second recording after a break would take the scattered places for the resting ones. The
  // flag is set even when there is no breaked entity, so a later call records nothing either.
  if (listCreated_) return;
  listCreated_ = true;
  if (breaked == nullptr) return;
  const auto& fragments = breaked->node().children();
  breakedStartPositions_.reserve(fragments.size());
  breakedStartRotations_.reserve(fragments.size());
  fragmentBodies_.reserve(fragments.size());
  for (const Node* fragment : fragments) {
    breakedStartPositions_.push_back(fragment->localPosition());
    breakedStartRotations_.push_back(fragment->localRotation());
    // Pushed even when null, so that index i means the same fragment in all three lists.
    fragmentBodies_.push_back(fragment->entity().Get<PhysicsBody>());
  }
}

void Breakable::Fix() {
  if (solid != nullptr) solid->SetActive(true);
  if (breaked == nullptr) return;
  breaked->SetActive(false);
  const auto& fragments = breaked->node().children();
  // Limits the loop to fragments that have a recorded pose; before SetPoisitons has run this is 0
  // and nothing is moved.
  const size_t n = std::min(fragments.size(), breakedStartPositions_.size());
  for (size_t i = 0; i < n; ++i) {
    fragments[i]->SetLocalPose(breakedStartPositions_[i], breakedStartRotations_[i]);
    if (PhysicsBody* body = fragmentBodies_[i]) {
      // Clears what the last blast left, so the fragments are at rest when next shown.
      body->SetVelocity(Vec3::zero());
      body->SetAngularVelocity(Vec3::zero());
    }
  }
}

void Breakable::Break() {
  if (solid != nullptr) solid->SetActive(false);
  const Vec3 at = node().position();
  if (breaked != nullptr) {
    // Shown first: a body takes forces only while it is in the simulation.
    breaked->SetActive(true);
    // For a piece at z = 40 the blast sits at z = 39, which drives the fragments mainly toward +z,
    // away from the convoy.
    const Vec3 blast = at - Vec3(0.0f, 0.0f, kBlastBehind);
    for (PhysicsBody* body : fragmentBodies_)
      if (body != nullptr) body->AddExplosionForce(kBlastForce, blast, kBlastRadius, 0.0f, PhysicsBody::ForceMode::Force);
  }
  // A piece with no Obstacle above it bursts like a barrier.
  const auto type = obstacle_ != nullptr ? obstacle_->myType : ObstacleManager::obstacleType::barrier;
  ParticleManager::Play(BurstOf(type), at + Vec3(0.0f, kParticleHeight, 0.0f));
}

void Breakable::OnTriggerEnter(Collider& other) {
  auto* target = other.entity().Get<Vantor::HealthSystem::IDamageable>();
  if (target == nullptr) return;
  // Only barrels hurt what hits them; the other types just break.
  if (obstacle_ != nullptr && obstacle_->myType == ObstacleManager::obstacleType::barrel)
    if (const ObstacleManager* manager = ObstacleManager::scr.get()) target->OnDamage(manager->obstacleDamage);
  Break();
}
