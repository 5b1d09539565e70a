/*
 * Tests the two stages between a scene's audio and the samples played. CollectVoices lists what
 * sounds in a scene as Sounding values with key, position, pitch and left and right gains; Mixer
 * takes such a list through Submit and fills stereo buffers in Mix. The key carries a voice from
 * one list to the next, and a voice absent from a new list fades out. The stages are tested apart:
 * mixer tests build voices by hand, scene tests stop at the list.
 */
#include "app/window/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "support/test_game.h"

namespace hy {
namespace {

// One second of a constant level at 1000 samples a second: playheads read as milliseconds.
std::shared_ptr<AudioClip> Level(float value, int channels = 1) {
  return std::make_shared<AudioClip>("level", std::vector<float>(1000 * channels, value), 1000,
                                     channels);
}

Sounding Voice(uint64_t key, std::shared_ptr<AudioClip> clip, double at, float pitch = 1,
               bool loop = false) {
  Sounding v;
  v.key = key;
  v.clip = std::move(clip);
  v.position = at;
  v.pitch = pitch;
  v.loop = loop;
  return v;
}

std::vector<float> Mix(Mixer& m, int frames) {
  // Two floats a frame, left then right, so index 198 is the left sample of frame 99.
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, PlayheadsAdvanceByPitchAndLoopOrEnd) {
  // The playhead moves by frames / 1000 * pitch: 250 frames at pitch 2 give 0.5 s. Past the
  // one-second end a loop wraps, 0.5 + 0.3 * 3 = 1.4 becoming 0.4, while a voice without loop is
  // dropped.
  struct Case {
    float pitch;
    bool loop;
    double start;
    int frames;
    double playhead;  // -1: the voice has ended
  } cases[] = {
      {1, false, 0, 250, 0.25}, {2, false, 0, 250, 0.5},  {0.5f, false, 0, 250, 0.125},
      {1, true, 0.9, 200, 0.1}, {1, false, 0.9, 200, -1}, {3, true, 0.5, 300, 0.4},
  };
  for (const Case& c : cases) {
    Mixer m(1000);
    m.Submit({Voice(7, Level(0.5f), c.start, c.pitch, c.loop)});
    Mix(m, c.frames);
    EXPECT_NEAR(m.PlayheadOf(7), c.playhead, 1e-6) << c.pitch << (c.loop ? " loop" : "");
    EXPECT_EQ(m.voiceCount(), c.playhead < 0 ? 0u : 1u);
  }
}

TEST(Mixer, FollowsTheGameClockOnlyWhenItJumps) {
  Mixer m(1000);
  auto clip = Level(0.5f);
  m.Submit({Voice(1, clip, 0)});
  Mix(m, 250);
  m.Submit({Voice(1, clip, 0.3)});  // 50 ms of frame jitter: not worth a stutter
  EXPECT_NEAR(m.PlayheadOf(1), 0.25, 1e-6);
  // A step back of 0.25 s is followed, unlike the difference of 0.05 s above.
  m.Submit({Voice(1, clip, 0.0)});  // Play again from the start
  EXPECT_NEAR(m.PlayheadOf(1), 0.0, 1e-6);

  Mixer loop(1000);
  // By subtraction the two positions lie 0.96 s apart, but only 0.04 s around the loop, so the
  // playhead must stay.
  loop.Submit({Voice(2, clip, 0.98, 1, true)});
  loop.Submit({Voice(2, clip, 0.02, 1, true)});  // just across the seam of a loop
  EXPECT_NEAR(loop.PlayheadOf(2), 0.98, 1e-6);
}

TEST(Mixer, GainsGlideInAndAVoiceThatLeavesFadesToSilence) {
  Mixer m(1000);
  Sounding v = Voice(1, Level(0.5f), 0, 1, true);
  v.left = 1;
  v.right = 0.25f;
  m.Submit({v});
  // The gain starts near zero and reaches its target within these 100 frames: 0.5 * 1 on the left,
  // 0.5 * 0.25 on the right.
  std::vector<float> first = Mix(m, 100);
  EXPECT_LT(first[0], 0.05f);  // no click at the start
  std::vector<float> steady = Mix(m, 100);
  EXPECT_NEAR(steady[0], 0.5f, 1e-4);
  EXPECT_NEAR(steady[1], 0.125f, 1e-4);

  // An empty list takes the voice away. Its first sample is still close to 0.5, as a sudden drop
  // would click, and it leaves the count once it is silent.
  m.Submit({});
  std::vector<float> leaving = Mix(m, 100);
  EXPECT_GT(leaving[0], 0.45f);
  EXPECT_LT(leaving[198], 0.01f);
  EXPECT_EQ(m.voiceCount(), 0u);
  std::vector<float> after = Mix(m, 10);
  for (float s : after)
    EXPECT_EQ(s, 0.0f);
}

TEST(Mixer, StereoClipsKeepTheirSidesAndLoudMixesBendInsteadOfClipping) {
  // The sides differ in size and sign, so swapping or averaging them would show.
  auto stereo =
      std::make_shared<AudioClip>("lr", std::vector<float>{0.6f, -0.2f, 0.6f, -0.2f}, 1000, 2);
  Mixer m(1000);
  m.Submit({Voice(1, stereo, 0, 1, true)});
  Mix(m, 50);
  std::vector<float> out = Mix(m, 2);
  EXPECT_NEAR(out[0], 0.6f, 1e-4);
  EXPECT_NEAR(out[1], -0.2f, 1e-4);

  Mixer loud(1000);
  std::vector<Sounding> four;
  // Distinct keys make four voices, whose sum is 4 * 0.5 = 2. The output must come near 1 without
  // passing it, while the 0.6 above is left as it was.
  for (uint64_t k = 0; k < 4; ++k)
    four.push_back(Voice(k, Level(0.5f), 0, 1, true));
  loud.Submit(four);
  Mix(loud, 50);
  out = Mix(loud, 10);
  EXPECT_GT(out[0], 0.9f);
  EXPECT_LE(out[0], 1.0f);
}

// A speaker on "Speaker" and the listener on "Ears" at the origin, facing +z.
struct SoundScene {
  test::TestGame t;
  AudioSource* source = nullptr;
  AudioListener* listener = nullptr;
  SoundScene() {
    t.Open("Sound", [this](Scene& s) {
      source = s.CreateObject("Speaker")->AddComponent<AudioSource>();
      source->playOnAwake = false;
      listener = s.CreateObject("Ears")->AddComponent<AudioListener>();
    });
  }
};

TEST(CollectVoices, TheClipAndItsOneShotsAtTheirOwnClocks) {
  SoundScene s;
  auto clip = Level(0.5f);
  s.source->SetClip(clip);
  s.source->loop = true;
  // The voice is expected to carry the size of the pitch without its sign.
  s.source->pitch = -1.5f;
  s.source->Play();
  s.t.Frames(10);
  auto voices = CollectVoices(s.t.scene());
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].position, s.source->time());
  EXPECT_GT(voices[0].position, 0);
  EXPECT_FLOAT_EQ(voices[0].pitch, 1.5f);
  EXPECT_TRUE(voices[0].loop);
  const uint64_t key = voices[0].key;

  // The one-shot runs beside the looping clip under a key of its own, without the loop. Its gain
  // is the source's times the scale 0.5; the clip's own level of 0.2 plays no part.
  s.source->PlayOneShot(Level(0.2f), 0.5f);
  s.t.Frames(1);
  voices = CollectVoices(s.t.scene());
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].key, key);  // the same sound keeps its key
  EXPECT_NE(voices[1].key, key);
  EXPECT_FALSE(voices[1].loop);
  EXPECT_NEAR(voices[1].left, voices[0].left * 0.5f, 1e-6);
}

TEST(CollectVoices, SilentSourcesAreLeftOut) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the
    // objects as arguments.
    void (*set)(AudioSource&, AudioListener&);
    size_t voices;
  } cases[] = {
      {"playing", [](AudioSource&, AudioListener&) {}, 1},
      {"muted", [](AudioSource& s, AudioListener&) { s.mute = true; }, 0},
      {"paused", [](AudioSource& s, AudioListener&) { s.Pause(); }, 0},
      {"listener paused", [](AudioSource&, AudioListener& l) { l.pause = true; }, 0},
      {"listener paused, pause menu sound",
       [](AudioSource& s, AudioListener& l) {
         l.pause = true;
         s.ignoreListenerPause = true;
       },
       1},
      {"stopped", [](AudioSource& s, AudioListener&) { s.Stop(); }, 0},
  };
  for (const Case& c : cases) {
    SoundScene s;
    s.source->SetClip(Level(0.5f));
    s.source->loop = true;
    s.source->Play();
    s.t.Frames(2);
    // No frame runs after the change, so a pause or mute has to show in the very next list.
    c.set(*s.source, *s.listener);
    EXPECT_EQ(CollectVoices(s.t.scene()).size(), c.voices) << c.name;
  }
}

TEST(CollectVoices, PlacedSourcesFadeWithDistanceAndSitOnTheirSide) {
  // Distance gain is minDistance over distance: 1 / 5 = 0.2 at x = 5. Straight ahead both sides
  // get 1; fully to the right the pair becomes 0 and sqrt(2), which keeps the sum of squares at 2.
  // With blend 0 only the listener's volume of 0.5 counts.
  struct Case {
    Vec3 at;
    float blend;
    float listenerVolume;
    float left, right;  // expected gains
  } cases[] = {
      {{0, 0, 1}, 1, 1, 1, 1},                       // ahead, within reach
      {{0, 0, 10}, 1, 1, 0.1f, 0.1f},                // ten times the near distance
      {{5, 0, 0}, 1, 1, 0, 0.2f * std::sqrt(2.0f)},  // on the right
      {{-5, 0, 0}, 0, 0.5f, 0.5f, 0.5f},             // flat: neither side nor distance
  };
  for (const Case& c : cases) {
    SoundScene s;
    s.source->transform().localPosition = c.at;
    s.source->spatialBlend = c.blend;
    s.source->minDistance = 1;
    s.listener->volume = c.listenerVolume;
    s.source->SetClip(Level(0.5f));
    s.source->loop = true;
    s.source->Play();
    s.t.Frames(2);
    auto voices = CollectVoices(s.t.scene());
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].left, c.left, 1e-4) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(voices[0].right, c.right, 1e-4) << c.at.x << "," << c.at.z;
  }
}

// The mixer reads the sources the scene keeps as they are enabled and disabled, not a walk of
// the scene: every way a source comes and goes must reach that list.
TEST(CollectVoices, SourcesComeAndGoWithTheirObjects) {
  // Captures nothing, so it converts to the function pointer that the rows take; the row with a
  // new source uses it to start that one too.
  auto playing = [](AudioSource& a) {
    a.SetClip(Level(0.5f));
    a.loop = true;
    a.Play();
  };
  struct Case {
    const char* name;
    void (*change)(SoundScene&, void (*)(AudioSource&));
    size_t voices;
  } cases[] = {
      {"unchanged", [](SoundScene&, void (*)(AudioSource&)) {}, 1},
      {"a source made after the scene went live",
       [](SoundScene& s, void (*play)(AudioSource&)) {
         Template horn{"Horn", [](GameObject& o) { o.AddComponent<AudioSource>(); }};
         GameObject* made = s.t.scene().Instantiate(horn, {}, {});
         play(*made->GetComponent<AudioSource>());
       },
       2},
      {"its object hidden",
       [](SoundScene& s, void (*)(AudioSource&)) { s.source->gameObject().SetActive(false); }, 0},
      {"disabled", [](SoundScene& s, void (*)(AudioSource&)) { s.source->SetEnabled(false); }, 0},
      {"hidden and shown again, playing on awake",
       [](SoundScene& s, void (*)(AudioSource&)) {
         // Nothing calls Play after the object is shown again, so playOnAwake has to start the
         // sound.
         s.source->playOnAwake = true;
         s.source->gameObject().SetActive(false);
         s.source->gameObject().SetActive(true);
       },
       1},
      {"its object destroyed",
       [](SoundScene& s, void (*)(AudioSource&)) { s.t.scene().Destroy(&s.source->gameObject()); },
       0},
      {"destroyed, its object hidden before the end of the frame",
       [](SoundScene& s, void (*)(AudioSource&)) {
         // Destroying and hiding fall in the same frame, so the source must be gone whichever of
         // them takes it off the list.
         s.t.scene().Destroy(s.source);
         s.source->gameObject().SetActive(false);
       },
       0},
  };
  for (const Case& c : cases) {
    SoundScene s;
    playing(*s.source);
    s.t.Frames(2);
    c.change(s, playing);
    s.t.Frames(2);
    EXPECT_EQ(CollectVoices(s.t.scene()).size(), c.voices) << c.name;
  }
}

TEST(CollectVoices, TheListenerFollowsTheCameraThatHasIt) {
  SoundScene s;
  s.source->SetClip(Level(0.5f));
  s.source->loop = true;
  s.source->Play();
  s.t.Frames(2);
  ASSERT_EQ(CollectVoices(s.t.scene()).size(), 1u);
  EXPECT_NEAR(CollectVoices(s.t.scene())[0].left, 1, 1e-5);

  // Another camera takes over: its listener is the one heard through.
  s.listener->SetEnabled(false);
  // The volume of 0.25 tells by the gain alone which listener is in use.
  Template ears{"OtherEars",
                [](GameObject& o) { o.AddComponent<AudioListener>()->volume = 0.25f; }};
  auto* other = s.t.scene().Instantiate(ears, {}, {})->GetComponent<AudioListener>();
  s.t.Frames(1);
  EXPECT_NEAR(CollectVoices(s.t.scene())[0].left, 0.25f, 1e-5);

  // Back to the first; then none at all, which plays at full volume.
  other->gameObject().SetActive(false);
  s.listener->SetEnabled(true);
  s.listener->volume = 0.5f;
  // No frame has run since the switch, so enabling a listener and setting its volume must take
  // effect at once.
  EXPECT_NEAR(CollectVoices(s.t.scene())[0].left, 0.5f, 1e-5);
  s.t.scene().Destroy(&s.listener->gameObject());
  s.t.Frames(1);
  EXPECT_NEAR(CollectVoices(s.t.scene())[0].left, 1, 1e-5);
}

}  // namespace
}  // namespace hy
