/*
 * Records initialisation and app events as JSON lines. Both calls begin a line in the outbox's
 * string, add their members and hand it to Keep, which logs and appends it. LogAppEvent does not
 * need Initialise to have come first.
 */
#include "platform/services/SocialSdk.h"

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace {

std::string OutboxPath(const std::string& dataDirectory) {
  if (dataDirectory.empty()) return {};
  return DataDirectory::At(dataDirectory).FilePath(SocialSdk::kOutboxFile).value_or(std::string());
}

}  // namespace

SocialSdk::SocialSdk(const std::string& dataDirectory, Outbox::Clock clock)
    : outbox_("social", OutboxPath(dataDirectory), std::move(clock)) {}

void SocialSdk::Initialise(std::string_view applicationId, const Options& options) {
  if (initialised_) return;
  // Set before the line is written and whatever Keep returns, so a second call neither retries a
  // dropped line nor replaces the application id.
  initialised_ = true;
  applicationId_ = std::string(applicationId);
  if (applicationId_.empty()) Log::Warning("social: no application id in the settings; events are kept locally only");
  JsonLine line = outbox_.BeginLine("initialise");
  line.Text("locale", options.locale)
      .Flag("status", options.status)
      .Flag("cookie", options.cookie)
      .Flag("logging", options.logging)
      .Flag("frictionlessRequests", options.frictionlessRequests)
      .Flag("webMarkup", options.webMarkup);
  outbox_.Keep(line);
}

void SocialSdk::LogAppEvent(std::string_view name, EventFields parameters) {
  JsonLine line = outbox_.BeginLine("appEvent");
  // With no parameters the member is still written, as an empty object.
  line.Text("name", name).Object("parameters", parameters);
  outbox_.Keep(line);
}
