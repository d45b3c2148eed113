/*
 * Checks that save bytes survive their trip through base64 in both directions, that malformed
 * base64 yields no value, and that the names of keys and events read back to the values they came
 * from.
 */
#include "app/RecordingFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RecordingFormat, SavesGoThroughBase64Unchanged) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* text;
  };
  const Case cases[] = {
      {{}, ""},
      {{'M'}, "TQ=="},
      {{'M', 'a'}, "TWE="},
      {{'M', 'a', 'n'}, "TWFu"},
      {{0x00, 0xFF, 0xFE, 0x80}, "AP/+gA=="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecordingFormat::Base64(c.bytes), c.text);
    EXPECT_EQ(RecordingFormat::FromBase64(c.text), c.bytes) << c.text;
  }
  // In turn: a length that is no multiple of four, data after padding, three padding signs,
  // padding before the end, then a newline and a space inside a group.
  for (const char* bad : {"TWF", "TW=u", "T===", "TWE=TWFu", "TW\nu", "TW u"})
    EXPECT_FALSE(RecordingFormat::FromBase64(bad).has_value()) << bad;
}

TEST(RecordingFormat, EveryKeyAndEventHasANameThatReadsBack) {
  for (size_t k = 1; k < static_cast<size_t>(Key::Count); ++k) {
    const auto key = static_cast<Key>(k);
    EXPECT_EQ(RecordingFormat::KeyNamed(RecordingFormat::KeyName(key)), key) << RecordingFormat::KeyName(key);
  }
  // Key::None is also the answer for an unknown name.
  EXPECT_EQ(RecordingFormat::KeyNamed("None"), Key::None) << "not a key to feed";
  EXPECT_EQ(RecordingFormat::KeyNamed("escape"), Key::None) << "names are exact";
  for (auto kind : {InputSystem::Kind::Move, InputSystem::Kind::Down, InputSystem::Kind::Up, InputSystem::Kind::Release,
                    InputSystem::Kind::KeyDown, InputSystem::Kind::KeyUp, InputSystem::Kind::Text,
                    InputSystem::Kind::Stick})
    EXPECT_EQ(RecordingFormat::KindNamed(RecordingFormat::KindName(kind)), kind) << RecordingFormat::KindName(kind);
}
