/*
 * Creates two checkers and follows the static instance: the newer one takes it over with nothing
 * logged, and destroying that one leaves it null, without going back to the first, which still
 * exists.
 */
#include "framework/ConnectionChecker.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/LogCapture.h"

using StandardAssets::ConnectionChecker;

TEST(ConnectionChecker, TheInstanceIsTheMostRecentlyCreatedOne) {
  Engine engine;
  LogCapture log;
  ConnectionChecker& first = engine.CreateEntity("first").Add<ConnectionChecker>();
  EXPECT_EQ(ConnectionChecker::instance.get(), &first);
  ConnectionChecker& second = engine.CreateEntity("second").Add<ConnectionChecker>();
  EXPECT_EQ(ConnectionChecker::instance.get(), &second);
  EXPECT_TRUE(log.lines().empty()) << log.Text(Log::Level::Error);
  engine.DestroyImmediate(second.entity());
  EXPECT_EQ(ConnectionChecker::instance.get(), nullptr);
}
