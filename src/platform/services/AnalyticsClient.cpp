#include "platform/services/AnalyticsClient.h"

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace {

std::string OutboxPath(const std::string& dataDirectory) {
  if (dataDirectory.empty()) return {};
  return DataDirectory::At(dataDirectory).FilePath(AnalyticsClient::kOutboxFile).value_or(std::string());
}

constexpr std::string_view kLogPrefix = "analytics: ";

}  // namespace

AnalyticsClient::AnalyticsClient(const std::string& dataDirectory, Outbox::Clock clock)
    : outbox_("analytics", OutboxPath(dataDirectory), std::move(clock)) {
  line_.reserve(512);  // an event line and more: events are kept without allocating
}

const char* AnalyticsClient::StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "start";
}

JsonLine AnalyticsClient::Begin(std::string_view kind) {
  JsonLine line(line_, kLogPrefix);
  Outbox::TimestampText time;
  line.Text("time", outbox_.Timestamp(time)).Text("kind", kind);
  return line;
}

void AnalyticsClient::Record(JsonLine& line) {
  const std::string_view json = line.End();
  Log::Debug(line_);  // the prefix and the line
  outbox_.Append(json);
}

void AnalyticsClient::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  JsonLine line = Begin("initialise");
  Record(line);
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view name) {
  JsonLine line = Begin("progression");
  line.Text("status", StatusName(status)).Text("name", name);
  Record(line);
}

void AnalyticsClient::DesignEvent(std::string_view name, EventFields fields) {
  JsonLine line = Begin("design");
  line.Text("name", name).Object("fields", fields);
  Record(line);
}
