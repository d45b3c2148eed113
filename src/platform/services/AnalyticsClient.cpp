#include "platform/services/AnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"

namespace {

using Json = nlohmann::ordered_json;

std::string OutboxPath(const std::string& dataDirectory) {
  if (dataDirectory.empty()) return {};
  return DataDirectory::At(dataDirectory).FilePath(AnalyticsClient::kOutboxFile).value_or(std::string());
}

Json FieldsObject(EventFields fields) {
  Json out = Json::object();
  for (const EventField& f : fields)
    std::visit([&](const auto& v) { out[f.first] = v; }, f.second);
  return out;
}

// Invalid UTF-8 in a name becomes U+FFFD rather than an exception.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

AnalyticsClient::AnalyticsClient(const std::string& dataDirectory, Outbox::Clock clock)
    : outbox_("analytics", OutboxPath(dataDirectory), std::move(clock)) {}

const char* AnalyticsClient::StatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "start";
}

void AnalyticsClient::Record(std::string line) {
  Log::Debug("analytics: " + line);
  outbox_.Append(line);
}

void AnalyticsClient::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  Json j;
  j["time"] = outbox_.Timestamp();
  j["kind"] = "initialise";
  Record(Dump(j));
}

void AnalyticsClient::ProgressionEvent(ProgressionStatus status, std::string_view name) {
  Json j;
  j["time"] = outbox_.Timestamp();
  j["kind"] = "progression";
  j["status"] = StatusName(status);
  j["name"] = name;
  Record(Dump(j));
}

void AnalyticsClient::DesignEvent(std::string_view name, EventFields fields) {
  Json j;
  j["time"] = outbox_.Timestamp();
  j["kind"] = "design";
  j["name"] = name;
  j["fields"] = FieldsObject(fields);
  Record(Dump(j));
}
