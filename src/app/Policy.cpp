#include "app/Policy.h"

#include <array>

namespace {

// The policies, by name. careful is the autopilot as it always played: it sees
// everything at once and merges every pair it can. casual is a typical player:
// a third of a second late on the road, blind to one hazard in four, and a
// glance at the grid sees a pair half the time. idle buys and merges like
// careful and never touches the road.
constexpr std::array<Policy, 3> kPolicies = {{
    {"careful", 0, 0.0f, 1.0f, 0, 0, true},
    {"casual", 20, 0.25f, 0.5f, 40, 3, true},
    {"idle", 0, 0.0f, 1.0f, 0, 0, false},
}};

}  // namespace

const Policy* Policy::Find(std::string_view name) {
  for (const Policy& p : kPolicies)
    if (name == p.name) return &p;
  return nullptr;
}

const Policy& Policy::Careful() { return kPolicies[0]; }

std::string Policy::Names() {
  std::string text;
  for (size_t i = 0; i < kPolicies.size(); ++i) {
    if (i > 0) text += i + 1 == kPolicies.size() ? " or " : ", ";
    text += kPolicies[i].name;
  }
  return text;
}
