#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace StandardAssets {

// The advertising hook. The game shows no advertisements: every call does nothing
// and adsActive stays false.
class AdScript : public Behaviour {
 public:
  static inline bool adsActive = false;
  static void StartInterstitial(const std::string&) {}
  static void StartReward(const std::string&) {}
  static void StartBanner() {}
  static void StopBanner() {}
};

// Content-free behaviours that boot attaches to the persistent boot entity.
class Development : public Behaviour {};
class OtherSettings : public Behaviour {};
class SDKScript : public Behaviour {};
// A data asset type without fields.
struct SDKData {};

}  // namespace StandardAssets
