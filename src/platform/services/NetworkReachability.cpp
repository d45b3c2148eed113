/*
 * Answers whether a usable network interface exists by running a replaceable probe and caching its
 * result against the engine's unscaled clock.
 */
#include "platform/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/core/Engine.h"

NetworkReachability::NetworkReachability(Probe probe, float refreshSeconds)
    : probe_(probe ? std::move(probe) : Probe(ProbeInterfaces)), refreshSeconds_(refreshSeconds) {}

bool NetworkReachability::IsUsableInterface(unsigned flags, int addressFamily) {
  bool addressed = addressFamily == AF_INET || addressFamily == AF_INET6;
  return addressed && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
}

bool NetworkReachability::ProbeInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  // An entry's address may be null, so that is tested before its family is read; the walk stops at
  // the first usable entry.
  for (const ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next)
    if (a->ifa_addr != nullptr) found = IsUsableInterface(a->ifa_flags, a->ifa_addr->sa_family);
  freeifaddrs(list);
  return found;
}

bool NetworkReachability::reachable() {
  Engine* engine = Engine::Current();
  double now = engine != nullptr ? engine->clock().unscaledTime : 0.0;
  // With a refresh of 1.0 and a probe at 10.0, a call at 10.5 gets the cached answer and one at
  // 11.0 probes again. A false answer is cached just as long.
  if (!probed_ || engine == nullptr || now - probedAt_ >= refreshSeconds_) {
    reachable_ = probe_();
    probed_ = true;
    probedAt_ = now;
  }
  return reachable_;
}
