#pragma once

#include <string>
#include <string_view>

#include "platform/core/Subsystem.h"
#include "platform/services/EventFields.h"
#include "platform/services/Outbox.h"

// The social-network SDK. Like the analytics client it keeps every call it
// receives, one JSON object a line, in the outbox "social.jsonl" of the data
// directory and writes the same line to the log at debug level (shown with --verbose):
//   {"time":"…Z","kind":"initialise","locale":"en_US","status":true,"cookie":true,
//    "logging":true,"frictionlessRequests":true,"webMarkup":false}
//   {"time":"…Z","kind":"appEvent","name":"levelStart","parameters":{"level_number":1,…}}
// The application id comes from the settings and stays in memory: it is never
// written to the outbox or the log. Nothing here ever fails the game.
//
// Owned by the app as an engine subsystem, found with
// Engine::FindSubsystem<SocialSdk>(); the calls are virtual for recording fakes.
class SocialSdk : public Subsystem {
 public:
  struct Options {
    std::string locale = "en_US";
    bool status = true;
    bool cookie = true;
    bool logging = true;
    bool frictionlessRequests = true;
    bool webMarkup = false;
  };
  static constexpr std::string_view kOutboxFile = "social.jsonl";

  explicit SocialSdk(const std::string& dataDirectory, Outbox::Clock clock = {});

  // The first call is recorded; later ones change nothing. An empty
  // applicationId is logged once as a warning; events are still kept.
  virtual void Initialise(std::string_view applicationId, const Options& options);
  // An app event without a value to sum, with its parameters in order.
  virtual void LogAppEvent(std::string_view name, EventFields parameters);

  bool initialised() const { return initialised_; }
  const std::string& applicationId() const { return applicationId_; }
  const Outbox& outbox() const { return outbox_; }

 private:
  Outbox outbox_;
  std::string applicationId_;
  bool initialised_ = false;
};
