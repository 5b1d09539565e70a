#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "support/test_game.h"

namespace hy {
namespace {

std::shared_ptr<AudioClip> Silent(const std::string& name, float seconds) {
  return std::make_shared<AudioClip>(name,
                                     std::vector<float>(static_cast<size_t>(seconds * 22050)));
}

// One source on "Speaker" (not playing on awake) and a listener on "Ears".
struct SpeakerScene {
  test::TestGame t;
  AudioSource* source = nullptr;
  AudioListener* listener = nullptr;
  SpeakerScene() {
    t.Open("T", [this](Scene& s) {
      source = s.CreateObject("Speaker")->AddComponent<AudioSource>();
      source->playOnAwake = false;
      listener = s.CreateObject("Ears")->AddComponent<AudioListener>();
    });
  }
};

TEST(AudioSource, ClockRunsOnRealTimeTimesPitch) {
  struct Case {
    const char* name;
    float pitch;
    bool loop;
    float timeScale;
    int frames;  // of 1/60 s
    bool playing;
    float time;
  };
  const Case cases[] = {
      {"pitch 2, before the end", 2, false, 1, 29, true, 29 / 30.0f},
      {"pitch 2 ends after half a second", 2, false, 1, 31, false, 0},
      {"negative pitch runs at its size", -2, false, 1, 31, false, 0},
      {"a loop wraps", 1, true, 1, 90, true, 0.5f},
      {"time scale 0 does not stop sound", 1, false, 0, 30, true, 0.5f},
      {"pitch 0 stands still", 0, false, 1, 120, true, 0},
  };
  for (const Case& c : cases) {
    SpeakerScene w;
    w.t.game.time().timeScale = c.timeScale;
    w.source->SetClip(Silent("one second", 1));
    w.source->pitch = c.pitch;
    w.source->loop = c.loop;
    w.source->Play();
    w.t.Frames(c.frames);
    EXPECT_EQ(w.source->isPlaying(), c.playing) << c.name;
    EXPECT_NEAR(w.source->time(), c.time, 1e-3f) << c.name;
  }
}

// A source with nothing to play leaves the scene's update loop: every way of starting it again
// must bring its clocks back, as if it had never left.
TEST(AudioSource, AnIdleSourceRunsItsClocksAgainHoweverItIsStarted) {
  struct Case {
    const char* name;
    std::function<void(AudioSource&)> before;  // then 20 idle frames
    std::function<void(AudioSource&)> start;   // then 30 frames
    float clip, shot;  // the clip's and the first one-shot's time after them
  };
  const Case cases[] = {
      {"Play", [](AudioSource&) {}, [](AudioSource& a) { a.Play(); }, 30 / 60.0f, -1},
      {"PlayOneShot", [](AudioSource&) {}, [](AudioSource& a) { a.PlayOneShot(Silent("pip", 2)); },
       0, 30 / 60.0f},
      {"UnPause",
       [](AudioSource& a) {
         a.Play();
         a.Pause();
       },
       [](AudioSource& a) { a.UnPause(); }, 30 / 60.0f, -1},
      {"Play after Stop",
       [](AudioSource& a) {
         a.Play();
         a.Stop();
       },
       [](AudioSource& a) { a.Play(); }, 30 / 60.0f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeakerScene w;
    w.source->SetClip(Silent("one second", 1));
    w.t.Frames(2);
    c.before(*w.source);
    w.t.Frames(20);
    EXPECT_FALSE(w.source->isPlaying());
    c.start(*w.source);
    w.t.Frames(30);
    EXPECT_TRUE(w.source->isPlaying());
    EXPECT_NEAR(w.source->time(), c.clip, 1e-4f);
    if (c.shot >= 0) {
      ASSERT_EQ(w.source->oneShots().size(), 1u);
      EXPECT_NEAR(static_cast<float>(w.source->oneShots()[0].position), c.shot, 1e-4f);
    }
  }
}

TEST(AudioSource, OneShotsEndOnTheirOwnClocks) {
  SpeakerScene w;
  w.source->PlayOneShot(Silent("short", 0.25f));
  w.source->PlayOneShot(Silent("long", 0.5f), 0.5f);
  w.source->PlayOneShot(Silent("empty", 0));  // nothing to play
  w.source->PlayOneShot(nullptr);
  EXPECT_EQ(w.source->activeOneShots(), 2);
  EXPECT_TRUE(w.source->isPlaying());

  w.t.Frames(20);  // 0.33 s
  ASSERT_EQ(w.source->activeOneShots(), 1);
  EXPECT_EQ(w.source->oneShots()[0].clip->name, "long");

  // One started now keeps its own clock; it does not reset or join the one still sounding.
  w.source->PlayOneShot(Silent("late", 0.25f));
  w.t.Frames(6);
  ASSERT_EQ(w.source->activeOneShots(), 2);
  EXPECT_NEAR(w.source->oneShots()[0].position, 26 / 60.0, 1e-4);
  EXPECT_NEAR(w.source->oneShots()[1].position, 6 / 60.0, 1e-4);
  w.t.Frames(6);
  ASSERT_EQ(w.source->activeOneShots(), 1);
  EXPECT_EQ(w.source->oneShots()[0].clip->name, "late");
  EXPECT_TRUE(w.source->isPlaying());
  w.t.Frames(6);
  EXPECT_EQ(w.source->activeOneShots(), 0);
  EXPECT_FALSE(w.source->isPlaying());
  EXPECT_EQ(w.source->oneShotsStarted(), (std::vector<std::string>{"short", "long", "late"}));
}

// Starts the clip and a one-shot of a source from its own Update, at a chosen frame.
class StartAt : public Component {
 public:
  Ref<AudioSource> source;
  uint64_t frame = 3;
  void Update() override {
    if (time().frameCount != frame) return;
    source->Play();
    source->PlayOneShot(Silent("ping", 1));
  }
};

TEST(AudioSource, StartsCountingTheFrameAfterItWasStarted) {
  // Whether the source updates before or after the one that starts it, a sound started during
  // a frame has been heard for no time at that frame's end.
  for (bool sourceFirst : {true, false}) {
    test::TestGame t;
    AudioSource* source = nullptr;
    t.Open("T", [&](Scene& s) {
      GameObject* speaker = s.CreateObject("Speaker");
      GameObject* trigger = s.CreateObject("Trigger");
      // Components update in the order they were added.
      if (!sourceFirst) trigger->AddComponent<StartAt>();
      source = speaker->AddComponent<AudioSource>();
      source->SetClip(Silent("engine", 1));
      source->playOnAwake = false;
      if (sourceFirst) trigger->AddComponent<StartAt>();
      trigger->GetComponent<StartAt>()->source = source;
    });
    t.Frames(3);
    ASSERT_TRUE(source->isPlaying()) << sourceFirst;
    EXPECT_EQ(source->time(), 0) << sourceFirst;
    EXPECT_EQ(source->oneShots()[0].position, 0) << sourceFirst;
    t.Frames(1);
    EXPECT_NEAR(source->time(), 1 / 60.0f, 1e-5f) << sourceFirst;
    EXPECT_NEAR(source->oneShots()[0].position, 1 / 60.0, 1e-5) << sourceFirst;
  }
}

TEST(AudioSource, NoClipOrAnEmptyClipNeverPlays) {
  SpeakerScene w;
  w.source->Play();
  EXPECT_FALSE(w.source->isPlaying());
  w.source->SetClip(Silent("empty", 0));
  w.source->loop = true;
  w.source->Play();
  w.t.Frames(3);
  EXPECT_FALSE(w.source->isPlaying());
}

TEST(AudioSource, PauseStopAndANewClip) {
  SpeakerScene w;
  auto horn = Silent("horn", 1);
  w.source->SetClip(horn);
  w.source->Play();
  w.source->PlayOneShot(Silent("coins", 1));
  w.t.Frames(6);
  w.source->Pause();
  w.t.Frames(30);
  EXPECT_FALSE(w.source->isPlaying());
  EXPECT_NEAR(w.source->time(), 0.1f, 1e-4f);
  EXPECT_NEAR(w.source->oneShots()[0].position, 0.1, 1e-4);
  w.source->UnPause();
  w.t.Frames(6);
  EXPECT_TRUE(w.source->isPlaying());
  EXPECT_NEAR(w.source->time(), 0.2f, 1e-4f);

  w.source->SetClip(horn);  // the same clip changes nothing
  EXPECT_NEAR(w.source->time(), 0.2f, 1e-4f);
  w.source->SetClip(Silent("alarm", 1));
  EXPECT_EQ(w.source->time(), 0);
  EXPECT_EQ(w.source->activeOneShots(), 1);  // only the clip stops
  w.t.Frames(6);
  EXPECT_EQ(w.source->time(), 0);

  w.source->Stop();
  EXPECT_FALSE(w.source->isPlaying());
  EXPECT_EQ(w.source->activeOneShots(), 0);
}

TEST(AudioSource, FollowsItsObjectsLifeAndTheListenersPause) {
  SpeakerScene w;
  AudioSource& s = *w.source;
  s.SetClip(Silent("engine", 1));
  s.loop = true;
  s.playOnAwake = true;
  s.gameObject().SetActive(false);  // deactivation stops it
  EXPECT_FALSE(s.isPlaying());
  s.Play();  // refused while inactive
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(w.t.game.log().Contains("cannot play on 'Speaker'"));
  s.gameObject().SetActive(true);  // play on awake starts it on each activation
  EXPECT_TRUE(s.isPlaying());

  w.t.Frames(6);
  w.listener->pause = true;
  w.t.Frames(6);
  EXPECT_NEAR(s.time(), 0.1f, 1e-4f);
  s.ignoreListenerPause = true;
  w.t.Frames(6);
  EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
  // The pause is the listener's the scene is heard through: with it disabled nothing halts the
  // clock, and enabled again its pause holds it once more.
  s.ignoreListenerPause = false;
  w.listener->SetEnabled(false);
  w.t.Frames(6);
  EXPECT_NEAR(s.time(), 0.3f, 1e-4f);
  w.listener->SetEnabled(true);
  w.t.Frames(6);
  EXPECT_NEAR(s.time(), 0.3f, 1e-4f);

  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0);
}

}  // namespace
}  // namespace hy
