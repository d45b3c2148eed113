#pragma once

#include <string>
#include <string_view>

#include "platform/core/Subsystem.h"
#include "platform/services/EventFields.h"
#include "platform/services/Outbox.h"

// The analytics service client. It keeps every event it receives, one JSON
// object a line, in the outbox "analytics.jsonl" of the data directory, and
// writes the same line to the log at debug level (shown with --verbose):
//   {"time":"…Z","kind":"initialise"}
//   {"time":"…Z","kind":"progression","status":"start","name":"levelStart_0001"}
//   {"time":"…Z","kind":"design","name":"tutorial","fields":{"level_number":1,"step_name":"merge"}}
// Fields keep their order; numbers stay numbers. Nothing here ever fails the
// game: an outbox that cannot be written is reported once (see Outbox).
//
// The app owns one, added to the engine as a subsystem, and the framework finds
// it with Engine::FindSubsystem<AnalyticsClient>(). The calls are virtual so a
// test can put a recording client in its place.
class AnalyticsClient : public Subsystem {
 public:
  enum class ProgressionStatus { Start, Complete, Fail };
  static constexpr std::string_view kOutboxFile = "analytics.jsonl";

  // dataDirectory: where the outbox lives; empty means nowhere (nothing is kept).
  explicit AnalyticsClient(const std::string& dataDirectory, Outbox::Clock clock = {});

  // The first call is recorded; later ones change nothing (boot asks at the
  // creation of every boot behaviour, copies included).
  virtual void Initialise();
  // One progression: its status and its name ("levelComplete_0007").
  virtual void ProgressionEvent(ProgressionStatus status, std::string_view name);
  // A design event with its own custom fields (never merged with earlier ones).
  virtual void DesignEvent(std::string_view name, EventFields fields);

  bool initialised() const { return initialised_; }
  const Outbox& outbox() const { return outbox_; }
  static const char* StatusName(ProgressionStatus status);

 private:
  Outbox outbox_;
  bool initialised_ = false;
};
