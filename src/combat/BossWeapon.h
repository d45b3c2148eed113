#pragma once

#include "platform/core/Behaviour.h"

// The boss's weapon mount. The boss does not attack: it has nothing to do
// before its first frame or in any frame.
class BossWeapon : public Behaviour {};
