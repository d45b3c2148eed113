// The player's switches on the settings panel, built from template data as a
// scene file holds them, with a mixer open on a device that plays into nothing
// and a haptics service that records what it is asked to play.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/ResourceLoader.h"
#include "framework/Preferences.h"
#include "framework/PreferencesFile.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Sound.h"
#include "platform/core/Template.h"
#include "platform/input/PointerEventData.h"
#include "platform/ui/TextLabel.h"
#include "support/AudioDriver.h"
#include "support/FrameworkFixture.h"
#include "support/LogCapture.h"
#include "ui/ButtonClick.h"
#include "ui/SettingsToggle.h"

using StandardAssets::Preferences;
using StandardAssets::PreferencesFile;
using StandardAssets::SA;
using Switch = Preferences::Switch;

namespace {

// The three buttons of the settings panel. A label is found by its path from
// the root of the tree; the last button leaves it to its child "Label".
const char* kSwitches = R"({
  "name": "Switches",
  "children": [
    {"name": "SoundButton", "components": [
      {"type": "UiRect", "fields": {"anchorMin": [0.5, 0.6], "anchorMax": [0.5, 0.6], "sizeDelta": [460, 110]}},
      {"type": "UiImage", "fields": {"shape": "RoundedRectangle", "color": [0.35, 0.38, 0.45], "pointerTarget": true}},
      {"type": "ButtonClick"},
      {"type": "SettingsToggle", "fields": {"setting": "sound", "label": "SoundButton/Label"}}],
     "children": [{"name": "Label", "components": [
      {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "TextLabel", "fields": {"text": "SOUND: ON", "fontSize": 48, "alignment": "MiddleCenter", "pointerTarget": false}}]}]},
    {"name": "MusicButton", "components": [
      {"type": "UiRect", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [460, 110]}},
      {"type": "UiImage", "fields": {"shape": "RoundedRectangle", "color": [0.35, 0.38, 0.45], "pointerTarget": true}},
      {"type": "ButtonClick"},
      {"type": "SettingsToggle", "fields": {"setting": "music", "label": "MusicButton/Label"}}],
     "children": [{"name": "Label", "components": [
      {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "TextLabel", "fields": {"text": "MUSIC: ON", "fontSize": 48, "alignment": "MiddleCenter", "pointerTarget": false}}]}]},
    {"name": "VibrationButton", "components": [
      {"type": "UiRect", "fields": {"anchorMin": [0.5, 0.4], "anchorMax": [0.5, 0.4], "sizeDelta": [460, 110]}},
      {"type": "UiImage", "fields": {"shape": "RoundedRectangle", "color": [0.35, 0.38, 0.45], "pointerTarget": true}},
      {"type": "ButtonClick"},
      {"type": "SettingsToggle", "fields": {"setting": "haptics"}}],
     "children": [{"name": "Label", "components": [
      {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "TextLabel", "fields": {"text": "VIBRATION: ON", "fontSize": 48, "alignment": "MiddleCenter", "pointerTarget": false}}]}]}
  ]
})";

const char* ButtonOf(Switch s) {
  switch (s) {
    case Switch::sound: return "SoundButton";
    case Switch::music: return "MusicButton";
    case Switch::haptics: return "VibrationButton";
  }
  return "";
}

std::size_t At(Switch s) { return static_cast<std::size_t>(s); }

class SettingsToggles : public FrameworkFixture {
 protected:
  TempDir resources;
  Mixer* mixer = nullptr;

  void SetUp() override {
    FrameworkFixture::SetUp();
    const AudioDriver driver("dummy");
    mixer = &engine->AddSubsystem(std::make_unique<Mixer>());
    resources.Write("templates/Switches.json", kSwitches);
    LogCapture log;
    ASSERT_EQ(ResourceLoader::LoadAll(resources.str()), 0) << log.Text(Log::Level::Error);
    // As the window does it: the stored switches first, then the device.
    Preferences::Of(*engine).Load(data.str());
    ASSERT_TRUE(mixer->Open());
  }

  Entity& Switches() { return engine->Instantiate(*ResourceLoader::FindTemplate("Switches")); }
  static const std::string& LabelOf(Entity& switches, Switch s) {
    return switches.FindChild(std::string(ButtonOf(s)) + "/Label")->Get<TextLabel>()->text();
  }
  // A press, a release and a click, with the haptic gate open, and a moment
  // after it so the next tap is not too soon for the tap sound.
  void Tap(Entity& switches, Switch s) {
    GameManager::canPlayHaptic = true;
    ButtonClick& button = *switches.FindChild(ButtonOf(s))->Get<ButtonClick>();
    const PointerEventData data;
    button.OnPointerDown(data);
    button.OnPointerUp(data);
    button.OnPointerClick(data);
    Frames(12);
  }

  // The engine's mixer and haptics follow the switches: an effect sounds only
  // with sound on, the tune plays only with music on, a haptic plays only with
  // haptics on.
  void ExpectApplied(const Preferences::Values& on) {
    EXPECT_EQ(mixer->soundOn(), on[At(Switch::sound)]);
    const int before = mixer->starts(Sound::Effect::explosion);
    Sound::Play(Sound::Effect::explosion);
    EXPECT_EQ(mixer->starts(Sound::Effect::explosion) - before, on[At(Switch::sound)] ? 1 : 0);
    EXPECT_EQ(mixer->musicPlaying(), on[At(Switch::music)]);
    haptics->played.clear();
    GameManager::canPlayHaptic = true;
    SA::PlayHaptic(SA::HapticTypes::Success);
    EXPECT_EQ(haptics->played.size(), on[At(Switch::haptics)] ? 1u : 0u);
    Frames(12);
  }
};

TEST_F(SettingsToggles, AClickFlipsItsSwitchAppliesItAtOnceAndKeepsItInTheFile) {
  struct Case {
    Switch s;
    const char* onText;
    const char* offText;
  };
  const Case cases[] = {
      {Switch::sound, "SOUND: ON", "SOUND: OFF"},
      {Switch::music, "MUSIC: ON", "MUSIC: OFF"},
      {Switch::haptics, "VIBRATION: ON", "VIBRATION: OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Preferences::Name(c.s));
    Entity& switches = Switches();
    EXPECT_EQ(LabelOf(switches, c.s), c.onText);

    Tap(switches, c.s);
    Preferences::Values off = Preferences::kDefaults;
    off[At(c.s)] = false;
    EXPECT_EQ(LabelOf(switches, c.s), c.offText);
    EXPECT_EQ(Preferences::Of(*engine).values(), off);
    ExpectApplied(off);
    // What the next start reads.
    Preferences next;
    next.Load(data.str());
    EXPECT_EQ(next.values(), off);

    Tap(switches, c.s);
    EXPECT_EQ(LabelOf(switches, c.s), c.onText);
    EXPECT_EQ(PreferencesFile::Read(Preferences::Of(*engine).path()), Preferences::kDefaults);
    ExpectApplied(Preferences::kDefaults);
    engine->Destroy(switches);
    Frames(1);
  }
}

TEST_F(SettingsToggles, TheLabelsNameEachSwitchAndItsState) {
  Preferences::Of(*engine).Set(Switch::music, false);
  Entity& switches = Switches();
  EXPECT_EQ(LabelOf(switches, Switch::sound), "SOUND: ON");
  EXPECT_EQ(LabelOf(switches, Switch::music), "MUSIC: OFF");
  EXPECT_EQ(LabelOf(switches, Switch::haptics), "VIBRATION: ON");
  // A switch changed while its button is hidden shows when it comes back.
  Entity& sound = *switches.FindChild("SoundButton");
  sound.SetActive(false);
  Preferences::Of(*engine).Set(Switch::sound, false);
  sound.SetActive(true);
  EXPECT_EQ(LabelOf(switches, Switch::sound), "SOUND: OFF");
}

// The tap itself is heard and felt only with its switch on: turning sound off
// silences its own tap; turning haptics on is felt at once.
TEST_F(SettingsToggles, TheTapOfASwitchFollowsTheSwitchItSets) {
  Entity& switches = Switches();
  const auto taps = [this] { return mixer->starts(Sound::Effect::buttonTap); };
  Tap(switches, Switch::sound);
  EXPECT_EQ(taps(), 0);
  Tap(switches, Switch::sound);
  EXPECT_EQ(taps(), 1);
  haptics->played.clear();
  Tap(switches, Switch::haptics);
  EXPECT_TRUE(haptics->played.empty());
  Tap(switches, Switch::haptics);
  EXPECT_EQ(haptics->played, (std::vector<Haptics::Type>{Haptics::Type::LightImpact}));
}

TEST_F(SettingsToggles, StoredSwitchesAreAppliedWhenTheyAreLoaded) {
  ASSERT_TRUE(PreferencesFile::Write(data.str() + "/" + PreferencesFile::kFileName, {false, false, false}));
  Preferences::Of(*engine).Load(data.str());
  ExpectApplied({false, false, false});
  Entity& switches = Switches();
  EXPECT_EQ(LabelOf(switches, Switch::haptics), "VIBRATION: OFF");
}

TEST_F(SettingsToggles, ASwitchThatCannotBeWrittenHoldsForTheRunWithOneLine) {
  std::filesystem::create_directory(data.path() / PreferencesFile::kFileName);
  Entity& switches = Switches();
  LogCapture log;
  Tap(switches, Switch::music);
  EXPECT_EQ(LabelOf(switches, Switch::music), "MUSIC: OFF");
  EXPECT_FALSE(mixer->musicPlaying());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, Log::Level::Warning);
  EXPECT_NE(log.lines()[0].text.find(PreferencesFile::kFileName), std::string::npos) << log.lines()[0].text;
}

TEST_F(SettingsToggles, WithoutItsButtonOrItsLabelItSaysSoOnceAndDoesWhatItCan) {
  struct Case {
    const char* what;
    bool button;
    bool label;
    const char* warning;
    bool flipsOnClick;
  };
  const Case cases[] = {
      {"no ButtonClick", false, true, "Bare: SettingsToggle: expected a ButtonClick", false},
      {"no label", true, false, "Bare: SettingsToggle: expected a label", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preferences::Of(*engine).Set(Switch::haptics, true);
    Entity& bare = engine->CreateEntity("Bare");
    bare.SetActive(false);
    if (c.label) engine->CreateEntity("Label", &bare.node()).Add<TextLabel>();
    if (c.button) bare.Add<ButtonClick>();
    bare.Add<SettingsToggle>().setting = Switch::haptics;
    LogCapture log;
    bare.SetActive(true);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(c.warning), std::string::npos) << log.lines()[0].text;
    if (c.label) {
      EXPECT_EQ(bare.FindChild("Label")->Get<TextLabel>()->text(), "VIBRATION: ON");
    }
    if (c.button) {
      ButtonClick& button = *bare.Get<ButtonClick>();
      button.OnPointerDown(PointerEventData{});
      button.OnPointerClick(PointerEventData{});
    }
    EXPECT_EQ(Preferences::Of(*engine).on(Switch::haptics), !c.flipsOnClick);
    engine->Destroy(bare);
    Frames(1);
  }
}

}  // namespace
