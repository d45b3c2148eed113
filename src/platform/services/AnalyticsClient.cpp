/*
 * Turns analytics calls into JSON lines: BeginLine opens a line in the outbox's own string, the
 * method adds its members, and Keep closes, logs and appends it. Because that string is shared,
 * one line must be kept before another is begun.
 */
#include "platform/services/AnalyticsClient.h"

#include "platform/storage/DataDirectory.h"

namespace {

std::string OutboxPath(const std::string& dataDirectory) {
  if (dataDirectory.empty()) return {};
  // When FilePath yields no value the path becomes empty, which the outbox treats as having
  // nowhere to write.
  return DataDirectory::At(dataDirectory).FilePath(AnalyticsClient::kOutboxFile).value_or(std::string());
}

}  // namespace

AnalyticsClient::AnalyticsClient(const std::string& dataDirectory, Outbox::Clock clock)
    : outbox_("analytics", OutboxPath(dataDirectory), std::move(clock)) {}

const char* AnalyticsClient::StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "start";
}

void AnalyticsClient::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  JsonLine line = outbox_.BeginLine("initialise");
  outbox_.Keep(line);
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view name) {
  JsonLine line = outbox_.BeginLine("progression");
  line.Text("status", StatusName(status)).Text("name", name);
  outbox_.Keep(line);
}

void AnalyticsClient::DesignEvent(std::string_view name, EventFields fields) {
  JsonLine line = outbox_.BeginLine("design");
  line.Text("name", name).Object("fields", fields);
  outbox_.Keep(line);
}
