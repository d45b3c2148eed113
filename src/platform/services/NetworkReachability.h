#pragma once

#include <functional>

#include "platform/core/Subsystem.h"

// Whether the device can reach a network: some interface other than loopback is
// up, running and has an IPv4 or IPv6 address. Asking the system costs a few
// allocations, so the answer is cached and asked again at most once per
// refreshSeconds of real (unscaled) engine time; reading it every frame is free.
//
// Owned by the app as an engine subsystem, found with
// Engine::FindSubsystem<NetworkReachability>().
class NetworkReachability : public Subsystem {
 public:
  using Probe = std::function<bool()>;

  // probe: how to ask (the system's interfaces unless a test gives its own).
  explicit NetworkReachability(Probe probe = {}, float refreshSeconds = 1.0f);

  // The cached answer, refreshed first when it is older than refreshSeconds.
  // Without a running engine every call asks again.
  bool reachable();

  // Asks the system now.
  static bool ProbeInterfaces();
  // The test ProbeInterfaces applies to one interface address entry.
  static bool IsUsableInterface(unsigned flags, int addressFamily);

 private:
  Probe probe_;
  float refreshSeconds_;
  bool probed_ = false;
  bool reachable_ = false;
  double probedAt_ = 0.0;
};
