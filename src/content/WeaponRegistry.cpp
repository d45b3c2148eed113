#include "combat/weapons/BikerWeapon.h"
#include "combat/weapons/Bomb.h"
#include "combat/weapons/FlameThrower.h"
#include "combat/weapons/MachineGun.h"
#include "combat/weapons/MachineGun2.h"
#include "combat/weapons/Plasma.h"
#include "combat/weapons/RPG.h"
#include "content/ComponentRegistry.h"
#include "content/RegistryParts.h"
#include "platform/effects/Emitter.h"

namespace registry {

namespace {

using namespace Vantor::WeaponSystem;

// Every weapon's base values. The firing effects are emitters named by their
// paths in the car's tree ("Turret/Muzzle/Flash"); element 0 is the one used.
template <class W>
FieldTable<W> WeaponFields() {
  return FieldTable<W>()
      .Add("targetLayer", &Weapon::targetLayer, Layers())
      .Add("attackRange", &Weapon::attackRange, Read::Number(0, kFar))
      .Add("attackInterval", &Weapon::attackInterval, Seconds())
      .Add("damageValue", &Weapon::damageValue, Read::Integer(0, 1000000))
      .Add("rotationSpeed", &Weapon::rotationSpeed, Read::Number(0, 1000))
      .Add("weaponVfxList", &Weapon::weaponVfxList, Read::ListOf(Read::ComponentAt<Emitter>(), 8));
}

// A flight time must be positive: the progress is the time over it.
ValueReader<float> FlightSeconds() { return Read::Number(0.001f, 60); }

// The gun, rocket and biker weapons: the projectile is a child path below the weapon.
template <class W>
FieldTable<W> ProjectileFields() {
  return WeaponFields<W>()
      .Add("rocket", &ProjectileWeapon::rocket, Read::EntityAt())
      .Add("bulletArriveTime", &ProjectileWeapon::bulletArriveTime, FlightSeconds());
}

}  // namespace

// The weapons: one line per behaviour, with the fields a template may set.
void AddWeapons(ComponentRegistry& r) {
  r.Add<MachineGun>("MachineGun", ProjectileFields<MachineGun>())
      .Add<MachineGun2>("MachineGun2",
                        ProjectileFields<MachineGun2>()
                            .Add("barrel", &MachineGun2::barrel, Read::NodeAt())
                            .Add("barrelRotaionSpeed", &MachineGun2::barrelRotaionSpeed, Read::Number(-kAngle, kAngle)))
      .Add<RPG>("RPG", ProjectileFields<RPG>())
      .Add<BikerWeapon>("BikerWeapon", ProjectileFields<BikerWeapon>())
      .Add<Bomb>("Bomb", WeaponFields<Bomb>()
                             .Add("explosionRadius", &Bomb::explosionRadius, Read::Number(0, kFar))
                             .Add("throwableObject", &Bomb::throwableObject, Read::EntityAt())
                             .Add("targetObject", &Bomb::targetObject, Read::EntityAt())
                             .Add("bulletArriveTime", &Bomb::bulletArriveTime, FlightSeconds()))
      .Add<Plasma>("Plasma", WeaponFields<Plasma>()
                                 .Add("plasma", &Plasma::plasma, Read::EntityAt())
                                 .Add("gunPoint", &Plasma::gunPoint, Read::NodeAt()))
      .Add<FlameThrower>("FlameThrower", WeaponFields<FlameThrower>());
}

}  // namespace registry
