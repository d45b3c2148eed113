#include "platform/services/SocialSdk.h"

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace {

std::string OutboxPath(const std::string& dataDirectory) {
  if (dataDirectory.empty()) return {};
  return DataDirectory::At(dataDirectory).FilePath(SocialSdk::kOutboxFile).value_or(std::string());
}

constexpr std::string_view kLogPrefix = "social: ";

}  // namespace

SocialSdk::SocialSdk(const std::string& dataDirectory, Outbox::Clock clock)
    : outbox_("social", OutboxPath(dataDirectory), std::move(clock)) {
  line_.reserve(512);  // an event line and more: events are kept without allocating
}

JsonLine SocialSdk::Begin(std::string_view kind) {
  JsonLine line(line_, kLogPrefix);
  Outbox::TimestampText time;
  line.Text("time", outbox_.Timestamp(time)).Text("kind", kind);
  return line;
}

void SocialSdk::Record(JsonLine& line) {
  const std::string_view json = line.End();
  Log::Debug(line_);  // the prefix and the line
  outbox_.Append(json);
}

void SocialSdk::Initialise(std::string_view applicationId, const Options& options) {
  if (initialised_) return;
  initialised_ = true;
  applicationId_ = std::string(applicationId);
  if (applicationId_.empty()) Log::Warning("social: no application id in the settings; events are kept locally only");
  JsonLine line = Begin("initialise");
  line.Text("locale", options.locale)
      .Flag("status", options.status)
      .Flag("cookie", options.cookie)
      .Flag("logging", options.logging)
      .Flag("frictionlessRequests", options.frictionlessRequests)
      .Flag("webMarkup", options.webMarkup);
  Record(line);
}

void SocialSdk::LogAppEvent(std::string_view name, EventFields parameters) {
  JsonLine line = Begin("appEvent");
  line.Text("name", name).Object("parameters", parameters);
  Record(line);
}
