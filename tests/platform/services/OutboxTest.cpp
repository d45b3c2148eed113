// The analytics client and the social SDK keep what they receive in outbox
// files: these tests pin the lines down byte for byte, and check that a
// broken outbox never stops the game.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/Outbox.h"
#include "platform/services/SocialSdk.h"
#include "platform/storage/ScratchDirectory.h"
#include "support/LogCapture.h"

namespace {

constexpr int64_t kNow = 1700000000123;  // 2023-11-14T22:13:20.123Z
int64_t FixedClock() { return kNow; }

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What the log heard from a service: its debug lines, which a player's terminal
// shows only with --verbose.
std::vector<std::string> DebugLines(const LogCapture& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : log.lines())
    if (l.level == Log::Level::Debug && l.text.rfind(prefix, 0) == 0) out.push_back(l.text.substr(prefix.size()));
  return out;
}

int Warnings(const LogCapture& log) {
  int n = 0;
  for (const auto& l : log.lines()) n += l.level == Log::Level::Warning;
  return n;
}

}  // namespace

TEST(Outbox, TimestampsAreUtcWithMilliseconds) {
  struct Case {
    int64_t ms;
    const char* text;
  };
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {kNow, "2023-11-14T22:13:20.123Z"},
      {951782400999, "2000-02-29T00:00:00.999Z"},
      {-1, "1969-12-31T23:59:59.999Z"},
  };
  Outbox::TimestampText text;
  for (const Case& c : cases) EXPECT_EQ(Outbox::FormatTimestamp(c.ms, text), c.text);
}

TEST(AnalyticsClient, WritesEachEventAsOneJsonLineAndLogsIt) {
  ScratchDirectory dir;
  LogCapture log;
  AnalyticsClient client(dir.path(), FixedClock);
  client.Initialise();
  client.Initialise();  // a boot copy asks again: nothing more is recorded
  client.ProgressionEvent(AnalyticsClient::ProgressionStatus::Start, "levelStart_0001");
  client.ProgressionEvent(AnalyticsClient::ProgressionStatus::Complete, "levelComplete_0001");
  client.ProgressionEvent(AnalyticsClient::ProgressionStatus::Fail, "levelFail_0002");
  const std::vector<EventField> tutorial = {{"level_number", int64_t{1}}, {"step_name", std::string("merge")}};
  client.DesignEvent("tutorial", tutorial);
  // Order is the caller's, not alphabetical; texts are escaped onto one line.
  const std::vector<EventField> odd = {{"zeta", int64_t{-7}}, {"alpha", std::string("two\nlines \"quoted\"")}};
  client.DesignEvent("exampleEventName", odd);
  client.DesignEvent("empty", {});

  const std::vector<std::string> expected = {
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"initialise"})",
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"progression","status":"start","name":"levelStart_0001"})",
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"progression","status":"complete","name":"levelComplete_0001"})",
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"progression","status":"fail","name":"levelFail_0002"})",
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"design","name":"tutorial","fields":{"level_number":1,"step_name":"merge"}})",
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"design","name":"exampleEventName","fields":{"zeta":-7,"alpha":"two\nlines \"quoted\""}})",
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"design","name":"empty","fields":{}})",
  };
  EXPECT_EQ(Lines(dir / "analytics.jsonl"), expected);
  EXPECT_EQ(DebugLines(log, "analytics: "), expected);
  EXPECT_EQ(log.Text(Log::Level::Info), "");
  EXPECT_EQ(Warnings(log), 0);
}

TEST(AnalyticsClient, AppendsToAnEarlierOutbox) {
  ScratchDirectory dir;
  LogCapture log;
  { AnalyticsClient(dir.path(), FixedClock).ProgressionEvent(AnalyticsClient::ProgressionStatus::Start, "a"); }
  { AnalyticsClient(dir.path(), FixedClock).ProgressionEvent(AnalyticsClient::ProgressionStatus::Start, "b"); }
  auto lines = Lines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("name":"a")"), std::string::npos);
  EXPECT_NE(lines[1].find(R"("name":"b")"), std::string::npos);
}

TEST(SocialSdk, WritesInitialiseAndAppEventsButNeverTheApplicationId) {
  ScratchDirectory dir;
  LogCapture log;
  SocialSdk sdk(dir.path(), FixedClock);
  sdk.Initialise("4242-app-id", SocialSdk::Options{});
  sdk.Initialise("other", SocialSdk::Options{});
  const std::vector<EventField> finish = {{"level_number", int64_t{3}},
                                          {"result", std::string("win")},
                                          {"continue", int64_t{0}},
                                          {"time", int64_t{83}}};
  sdk.LogAppEvent("levelFinish", finish);

  const std::vector<std::string> expected = {
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"initialise","locale":"en_US","status":true,"cookie":true,"logging":true,"frictionlessRequests":true,"webMarkup":false})",
      R"({"time":"2023-11-14T22:13:20.123Z","kind":"appEvent","name":"levelFinish","parameters":{"level_number":3,"result":"win","continue":0,"time":83}})",
  };
  EXPECT_EQ(Lines(dir / "social.jsonl"), expected);
  EXPECT_EQ(DebugLines(log, "social: "), expected);
  EXPECT_EQ(log.Text(Log::Level::Info), "");
  EXPECT_EQ(sdk.applicationId(), "4242-app-id");
  for (const auto& l : log.lines()) EXPECT_EQ(l.text.find("4242"), std::string::npos) << l.text;
}

TEST(Services, AnUnwritableOutboxIsLoggedOnceAndTheGameGoesOn) {
  ScratchDirectory scratch;
  std::ofstream(scratch / "not-a-directory") << "x";
  struct Case {
    const char* name;
    std::string dataDirectory;
  };
  const Case cases[] = {
      {"no data directory", ""},
      {"data directory is a file", scratch / "not-a-directory"},
      {"data directory is gone", scratch / "gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    AnalyticsClient analytics(c.dataDirectory, FixedClock);
    SocialSdk social(c.dataDirectory, FixedClock);
    analytics.Initialise();
    social.Initialise("id", {});
    for (int i = 0; i < 3; ++i) {
      analytics.ProgressionEvent(AnalyticsClient::ProgressionStatus::Start, "levelStart_0001");
      social.LogAppEvent("levelStart", {});
    }
    EXPECT_EQ(Warnings(log), 2);  // one per service, however many events
    EXPECT_TRUE(analytics.outbox().warned());
    EXPECT_TRUE(social.outbox().warned());
    EXPECT_EQ(DebugLines(log, "analytics: ").size(), 4u);  // the log still hears every event
    EXPECT_EQ(DebugLines(log, "social: ").size(), 4u);
  }
}

// A write that stops part-way (here the file size limit, as a full disk would)
// leaves no part of its line behind: the next line starts on its own and every
// line of the outbox reads whole. Both services write through the same outbox.
TEST(Services, ALineCutShortByTheDiskIsTakenBackWhole) {
  // A service kept for the life of the game, and a way to send it event n.
  using Send = std::function<void(int event)>;
  struct Case {
    const char* file;
    std::function<Send(const std::string& dir)> open;
  };
  const Case cases[] = {
      {"analytics.jsonl",
       [](const std::string& dir) -> Send {
         auto client = std::make_shared<AnalyticsClient>(dir, FixedClock);
         return [client](int event) {
           client->ProgressionEvent(AnalyticsClient::ProgressionStatus::Start, "levelStart_000" + std::to_string(event));
         };
       }},
      {"social.jsonl",
       [](const std::string& dir) -> Send {
         auto sdk = std::make_shared<SocialSdk>(dir, FixedClock);
         return [sdk](int event) { sdk->LogAppEvent("levelStart", {{{"level_number", int64_t{event}}}}); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDirectory dir;
    const std::string path = dir / c.file;
    ScratchDirectory reference;  // the same events written without a limit
    {
      const Send send = c.open(reference.path());
      for (int event : {1, 3}) send(event);
    }

    // In a child: the limit is the process's, and the signal it raises ignored.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      LogCapture quiet;
      ::signal(SIGXFSZ, SIG_IGN);
      const Send send = c.open(dir.path());
      send(1);
      const auto firstLine = std::filesystem::file_size(path);
      const rlimit room = {static_cast<rlim_t>(firstLine + 12), RLIM_INFINITY};
      const rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &room) != 0) ::_exit(10);
      send(2);  // 12 bytes of it fit
      if (std::filesystem::file_size(path) != firstLine) ::_exit(12);  // taken back at once
      if (::setrlimit(RLIMIT_FSIZE, &unlimited) != 0) ::_exit(11);
      send(3);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Lines(path), Lines(reference / c.file));
    ASSERT_EQ(Lines(path).size(), 2u);
  }
}

// A line a crash left part-written is cut off before the next one is added.
TEST(Services, APartLineLeftByACrashIsCutOffWhenTheOutboxOpens) {
  ScratchDirectory dir;
  const std::string whole = R"({"time":"2023-11-14T22:13:20.123Z","kind":"initialise"})";
  std::ofstream(dir / "analytics.jsonl") << whole << "\n" << R"({"time":"2023-11-14T22:1)";
  AnalyticsClient(dir.path(), FixedClock).ProgressionEvent(AnalyticsClient::ProgressionStatus::Start, "b");
  EXPECT_EQ(Lines(dir / "analytics.jsonl"),
            (std::vector<std::string>{
                whole, R"({"time":"2023-11-14T22:13:20.123Z","kind":"progression","status":"start","name":"b"})"}));
}
