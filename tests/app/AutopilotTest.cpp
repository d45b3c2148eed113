// The autopilot plays through the pointer only, as a finger would: the game
// binary runs headless from a save, and the summary line tells what it did.
#include <gtest/gtest.h>

#include <string>

#include "support/Programs.h"
#include "support/TempDir.h"

namespace {

test::ProgramRun RunGame(const std::string& arguments) {
  return test::RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(IRONROAD_BINARY) + " " + arguments);
}

// The number after a word of the summary line ("coins 20", "driven 143.0 m").
float Number(const std::string& output, const std::string& word) {
  const size_t at = output.find(word);
  return at == std::string::npos ? -1.0f : std::stof(output.substr(at + word.size()));
}
float Driven(const std::string& output) { return Number(output, "driven "); }

}  // namespace

TEST(Autopilot, MergesEqualCarsByDraggingThenStartsAndDrives) {
  TempDir dir;
  const std::string data = " --data-dir " + dir.str();
  ASSERT_EQ(RunGame("save set coins=0 cars=MachineGun,MachineGun,Rocket" + data).code, 0);
  const test::ProgramRun r = RunGame("--headless --autoplay 1 --frames 900" + data);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("phase run"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("cars MachineGun2 Rocket,"), std::string::npos) << "the two MachineGuns merged\n" << r.output;
  EXPECT_GT(Driven(r.output), 50.0f) << r.output;
}

// With 100 coins it buys while the + button says it can pay (three cars at the
// shipped prices), merges two equal ones, then starts and drives.
TEST(Autopilot, BuysWhileItCanPayThenMergesStartsAndDrives) {
  TempDir dir;
  const std::string data = " --data-dir " + dir.str();
  ASSERT_EQ(RunGame("save set coins=100" + data).code, 0);
  const test::ProgramRun r = RunGame("--headless --autoplay 1 --frames 1200" + data);
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("phase run"), std::string::npos) << r.output;
  EXPECT_LT(Number(r.output, "coins "), 100) << "it bought\n" << r.output;
  EXPECT_NE(r.output.find("cars MachineGun2"), std::string::npos) << "it merged\n" << r.output;
  EXPECT_GT(Driven(r.output), 50.0f) << r.output;
}

TEST(Autopilot, NeedsTheHeadlessModeAndALevelCount) {
  for (const char* arguments : {"--autoplay 1", "--headless --autoplay 0", "--headless --autoplay x"}) {
    const test::ProgramRun r = RunGame(arguments);
    EXPECT_EQ(r.code, 2) << arguments << ": " << r.output;
    EXPECT_NE(r.output.find("--autoplay"), std::string::npos) << arguments << ": " << r.output;
  }
}
