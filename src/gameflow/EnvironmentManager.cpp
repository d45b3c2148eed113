/*
 * Derives a theme from the saved level index once at start and leaves at most one matching child
 * active in each of its entity's children. ThemeIndex is plain arithmetic whose result may name no
 * theme, so Start forces it into range before casting it to the enum. Children are then found by
 * the text from TypeName, so the strings in the table must match the entity names in the scene.
 */
#include "gameflow/EnvironmentManager.h"

#include <string>

#include "framework/SA.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

using StandardAssets::SA;

namespace {

// The one table of theme names, in the order of their values.
constexpr std::string_view kTypeNames[EnvironmentManager::kThemes] = {"Spring", "Winter", "Beach"};

}  // namespace

std::string_view EnvironmentManager::TypeName(EnvironmentType type) {
  const auto i = static_cast<int32_t>(type);
  return i >= 0 && i < kThemes ? kTypeNames[i] : std::string_view("?");
}

int64_t EnvironmentManager::ThemeIndex(int level, int interval, int count) {
  // In 64 bits: the cycle length of two large ints, and the smallest int
  // divided by -1, do not overflow there.
  const int64_t cycle = int64_t{interval} * count;
  // With interval 5 and count 3 the cycle is 15: level 12 gives 12 / 5 = 2, and level 17 leaves 2,
  // which gives theme 0. A negative level keeps its sign, so -7 gives -1. The zero test avoids a
  // remainder by zero.
  const int64_t inCycle = cycle == 0 ? level : level % cycle;
  return interval == 0 ? 0 : inCycle / interval;
}

void EnvironmentManager::Awake() { scr.Set(*this); }

void EnvironmentManager::Start() {
  const int level = SA::GetLevel();
  const int64_t index = ThemeIndex(level, environmentChangeInterval, environmentCount);
  int64_t shown = index;
  if (index < 0 || index >= kThemes) {
    shown = index < 0 ? 0 : kThemes - 1;
    Log::Warning("EnvironmentManager: level index " + std::to_string(level) + " gives theme " + std::to_string(index) +
                 ", which does not exist; showing " + std::string(TypeName(static_cast<EnvironmentType>(shown))));
  }
  ChangeEnvironment(static_cast<EnvironmentType>(shown));
}

void EnvironmentManager::ChangeEnvironment(EnvironmentType type) {
  for (Node* group : node().children()) ShowTheme(group->entity(), type);
}

void EnvironmentManager::ShowTheme(Entity& group, EnvironmentType type) {
  for (Node* child : group.node().children()) child->entity().SetActive(false);
  if (Entity* theme = group.FindChild(TypeName(type))) {
    theme->SetActive(true);
    return;
  }
  // If type is Spring itself, this repeats the lookup that just failed, so the group stays hidden.
  Entity* fallback = group.FindChild(TypeName(EnvironmentType::Spring));
  Log::Warning("EnvironmentManager: theme group \"" + group.name() + "\" has no child named \"" +
               std::string(TypeName(type)) + "\"; " + (fallback != nullptr ? "showing Spring" : "showing none"));
  if (fallback != nullptr) fallback->SetActive(true);
}
