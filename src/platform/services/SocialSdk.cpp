#include "platform/services/SocialSdk.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace {

using Json = nlohmann::ordered_json;

std::string OutboxPath(const std::string& dataDirectory) {
  if (dataDirectory.empty()) return {};
  return DataDirectory::At(dataDirectory).FilePath(SocialSdk::kOutboxFile).value_or(std::string());
}

Json ParametersObject(EventFields parameters) {
  Json out = Json::object();
  for (const EventField& f : parameters)
    std::visit([&](const auto& v) { out[f.first] = v; }, f.second);
  return out;
}

// Invalid UTF-8 in a name becomes U+FFFD rather than an exception.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

SocialSdk::SocialSdk(const std::string& dataDirectory, Outbox::Clock clock)
    : outbox_("social", OutboxPath(dataDirectory), std::move(clock)) {}

void SocialSdk::Record(std::string line) {
  Log::Debug("social: " + line);
  outbox_.Append(line);
}

void SocialSdk::Initialise(std::string_view applicationId, const Options& options) {
  if (initialised_) return;
  initialised_ = true;
  applicationId_ = std::string(applicationId);
  if (applicationId_.empty()) Log::Warning("social: no application id in the settings; events are kept locally only");
  Json j;
  j["time"] = outbox_.Timestamp();
  j["kind"] = "initialise";
  j["locale"] = options.locale;
  j["status"] = options.status;
  j["cookie"] = options.cookie;
  j["logging"] = options.logging;
  j["frictionlessRequests"] = options.frictionlessRequests;
  j["webMarkup"] = options.webMarkup;
  Record(Dump(j));
}

void SocialSdk::LogAppEvent(std::string_view name, EventFields parameters) {
  Json j;
  j["time"] = outbox_.Timestamp();
  j["kind"] = "appEvent";
  j["name"] = name;
  j["parameters"] = ParametersObject(parameters);
  Record(Dump(j));
}
