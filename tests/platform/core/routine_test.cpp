/*
 * Exercises the engine's coroutine routines by running a small game frame by frame and checking
 * what each routine logged. A routine is created by a component method, run up to its first wait
 * by StartCoroutine, and later resumed by the scene's frame steps. Log entries have the form
 * "what@frame", so one string comparison checks both the order of events and the frame of each.
 * Tests set up components first, then advance frames or seconds, and only then read the log, the
 * active count or a handle's state. The later tests pin down exact resume frames and the moment a
 * routine's memory is released.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "support/test_game.h"

namespace hy {
namespace {

// A component whose routines write what happened, with the frame number.
class Runner : public Component {
 public:
  std::vector<std::string> log;
  void Mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(time().frameCount));
  }
  void LateUpdate() override { late.push_back(time().frameCount); }
  std::vector<uint64_t> late;

  Routine Seconds(float s) {
    Mark("begin");
    co_await WaitForSeconds(s);
    Mark("end");
  }
  Routine Frames() {
    Mark("a");
    co_await NextFrame();
    Mark("b");
    co_await WaitForEndOfFrame();
    Mark("c");
  }
  Routine UntilTrue() {
    Mark("begin");
    // The predicate holds from the start, so any delay before "end" comes from the wait itself and
    // not from the condition.
    co_await WaitUntil([] { return true; });
    Mark("end");
  }
  Routine LoadThis() {
    Mark("begin");
    co_await WaitForLoad(scene().routines().RequestLoad(__FILE__, 1 << 20));
    Mark("end");
  }
  // The predicate captures the caller's bool by reference and is called again in later frames, so
  // that bool must outlive the wait.
  Routine Until(bool& flag) {
    co_await WaitUntil([&flag] { return flag; });
    Mark("until");
  }
  Routine Inner() {
    Mark("inner-begin");
    co_await WaitForSeconds(0.5f);
    Mark("inner-end");
  }
  // Awaiting another routine suspends this one until Inner has finished, its half-second wait
  // included. The log order is therefore outer-begin, inner-begin, inner-end, outer-end.
  Routine Outer() {
    Mark("outer-begin");
    co_await Inner();
    Mark("outer-end");
  }
  // Never ends on its own: it logs one tick when started and one for each resume, so it stays
  // active until something stops it. That makes it the probe for the stopping tests.
  Routine Forever() {
    for (;;) {
      Mark("tick");
      co_await NextFrame();
    }
  }
  Routine SelfDeactivate() {
    Mark("before");
    gameObject().SetActive(false);
    Mark("after");  // the routine runs on to its next wait, then is gone
    co_await NextFrame();
    Mark("never");
  }
  // The path is a reference, and callers pass a temporary string. This works because the path is
  // read before the first co_await, while StartCoroutine's full expression is still alive; reading
  // it after the wait would dangle.
  Routine Load(const std::string& path) {
    LoadRequest r = scene().routines().RequestLoad(path, 1024);
    co_await WaitForLoad(r);
    // The request's outcome is read only after the wait. An empty error selects the file's bytes
    // as text, so a file holding "plate" logs "loaded:plate@1" when it completes in frame 1.
    Mark(r.state->error.empty()
             ? "loaded:" + std::string(r.state->bytes.begin(), r.state->bytes.end())
             : "failed");
  }
};

struct RoutineTest : ::testing::Test {
  test::TestGame t;
  Runner* r = nullptr;
  void SetUp() override {
    t.Open("S", [&](Scene& s) { r = s.CreateObject("runner")->AddComponent<Runner>(); });
  }
  // Matches from position 0 only, so callers can leave out the "@frame" suffix when the exact
  // frame doesn't matter.
  bool Logged(const std::string& prefix) const {
    for (auto& l : r->log)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenWaitsGameSeconds) {
  RoutineHandle h = r->StartCoroutine(r->Seconds(1.0f));
  // No frame has run yet, so the count is still 0 and "begin" can only have come from
  // StartCoroutine itself.
  EXPECT_EQ(r->log, std::vector<std::string>{"begin@0"});
  EXPECT_EQ(t.scene().routines().StateOf(h), RoutineState::Waiting);
  // The two steps straddle the one-second deadline: 0.95 s is too early, 1.05 s in total is past
  // it.
  t.Seconds(0.95f);
  EXPECT_FALSE(Logged("end"));
  t.Seconds(0.1f);
  EXPECT_TRUE(Logged("end"));
  EXPECT_EQ(t.scene().routines().StateOf(h), RoutineState::Finished);
}

// With the scale at 0, game time stands still while frames go on, so the 0.5 s wait makes no
// progress over 120 frames, yet the frame-based routine ticks in each. Once the scale is 1 again,
// 0.55 s is enough to finish the wait.
TEST_F(RoutineTest, TimeScaleZeroFreezesSecondsButNotFrames) {
  r->StartCoroutine(r->Seconds(0.5f));
  r->StartCoroutine(r->Forever());
  t.game.time().timeScale = 0;
  t.Frames(120);
  EXPECT_FALSE(Logged("end"));
  EXPECT_GE(
      std::count_if(r->log.begin(), r->log.end(), [](auto& l) { return l.rfind("tick", 0) == 0; }),
      120);
  t.game.time().timeScale = 1;
  t.Seconds(0.55f);
  EXPECT_TRUE(Logged("end"));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
  t.Frames(1);  // frame 1
  r->StartCoroutine(r->Frames());
  t.Frames(1);  // frame 2: b after Update, c at end of frame (after LateUpdate)
  EXPECT_EQ(r->log, (std::vector<std::string>{"a@1", "b@2", "c@2"}));
}

TEST_F(RoutineTest, WaitUntilResumesWhenThePredicateHolds) {
  bool flag = false;
  r->StartCoroutine(r->Until(flag));
  t.Frames(5);
  EXPECT_FALSE(Logged("until"));
  flag = true;
  t.Frames(1);
  EXPECT_TRUE(Logged("until"));
}

TEST_F(RoutineTest, NestedRoutineResumesItsCaller) {
  r->StartCoroutine(r->Outer());
  t.Seconds(0.6f);
  // An ASSERT and not an EXPECT, because the lines below index up to log[3] and must not run on a
  // shorter log.
  ASSERT_EQ(r->log.size(), 4u);
  EXPECT_EQ(r->log[0].substr(0, 11), "outer-begin");
  EXPECT_EQ(r->log[3].substr(0, 9), "outer-end");
}

TEST_F(RoutineTest, StopAndStopAll) {
  RoutineHandle a = r->StartCoroutine(r->Seconds(0.1f));
  r->StartCoroutine(r->Forever());
  r->StopCoroutine(a);
  // Only the endless routine is left after the single stop, which shows that a handle stops its
  // own routine and not its siblings.
  EXPECT_EQ(t.scene().routines().activeCount(), 1u);
  r->StopAllCoroutines();
  EXPECT_EQ(t.scene().routines().activeCount(), 0u);
  t.Seconds(0.2f);
  EXPECT_FALSE(Logged("end"));
}

TEST_F(RoutineTest, DisablingKeepsRoutinesDeactivatingStopsThem) {
  r->StartCoroutine(r->Forever());
  r->SetEnabled(false);
  t.Frames(2);
  EXPECT_EQ(t.scene().routines().activeCount(), 1u);
  r->gameObject().SetActive(false);
  EXPECT_EQ(t.scene().routines().activeCount(), 0u);
  r->gameObject().SetActive(true);
  t.Frames(2);
  EXPECT_EQ(t.scene().routines().activeCount(), 0u);  // not restarted
}

// The object is deactivated from inside its own running routine, so the coroutine frame can't be
// destroyed on the spot. It has to live until the body suspends, and is then dropped without being
// resumed.
TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
  r->StartCoroutine(r->SelfDeactivate());
  t.Frames(3);
  EXPECT_TRUE(Logged("after"));
  EXPECT_FALSE(Logged("never"));
  EXPECT_EQ(t.scene().routines().activeCount(), 0u);
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponent) {
  r->StartCoroutine(r->Forever());
  t.scene().Destroy(r);
  t.Frames(1);
  EXPECT_EQ(t.scene().routines().activeCount(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  r->gameObject().SetActive(false);
  RoutineHandle h = r->StartCoroutine(r->Forever());
  EXPECT_FALSE(h.valid());
  // Calling Forever() alone creates the routine without running its body. The refused start
  // therefore leaves no tick, where an accepted one would have logged at once.
  EXPECT_TRUE(r->log.empty());
}

// Starts a wait of `seconds` from one frame hook, once, in the frame after it was armed.
class WaitStarter : public Runner {
 public:
  enum class Hook { kFixedUpdate, kUpdate, kLateUpdate };
  enum class Wait { kSeconds, kUntilTrue, kLoad };
  Hook hook = Hook::kUpdate;
  Wait wait = Wait::kSeconds;
  float seconds = 0;
  bool armed = false;
  void FixedUpdate() override { StartFrom(Hook::kFixedUpdate); }
  void Update() override { StartFrom(Hook::kUpdate); }
  void LateUpdate() override { StartFrom(Hook::kLateUpdate); }

 private:
  // Every hook calls this each time it runs, but only the chosen one gets through. The flag is
  // cleared before starting, so later frames don't start a second routine.
  void StartFrom(Hook from) {
    if (!armed || from != hook) return;
    armed = false;
    StartCoroutine(wait == Wait::kUntilTrue ? UntilTrue()
                   : wait == Wait::kLoad    ? LoadThis()
                                            : Seconds(seconds));
  }
};

// Even a wait that is already over must cost one frame, whichever hook began it. Otherwise a loop
// around a zero wait or a true condition could keep running within a single frame.
TEST(RoutineWaits, AWaitNeverResumesInTheFrameItBegan) {
  using Hook = WaitStarter::Hook;
  using Wait = WaitStarter::Wait;
  struct Case {
    Hook hook;
    float seconds;
    const char* name;
    // Cases that leave this out wait for seconds; the condition and file cases name their kind and
    // their seconds value goes unused.
    Wait wait = Wait::kSeconds;
  };
  const Case cases[] = {
      {Hook::kUpdate, 0.0f, "zero from Update"},
      {Hook::kUpdate, -1.0f, "negative from Update"},
      {Hook::kFixedUpdate, 0.0f, "zero from FixedUpdate"},
      {Hook::kLateUpdate, 0.0f, "zero from LateUpdate"},
      {Hook::kUpdate, 0.001f, "shorter than a frame from Update"},
      {Hook::kUpdate, 0, "a condition already true, from Update", Wait::kUntilTrue},
      {Hook::kFixedUpdate, 0, "a condition already true, from FixedUpdate", Wait::kUntilTrue},
      {Hook::kUpdate, 0, "a file read in the same frame, from Update", Wait::kLoad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh game for each case restarts the frame count, so after three idle frames the armed
    // hook always fires in frame 4.
    test::TestGame t;
    WaitStarter* w = nullptr;
    t.Open("S", [&](Scene& s) { w = s.CreateObject("starter")->AddComponent<WaitStarter>(); });
    t.Frames(3);
    w->hook = c.hook;
    w->seconds = c.seconds;
    w->wait = c.wait;
    w->armed = true;
    // A 0.02 s frame holds exactly one fixed step, so FixedUpdate runs in frame 4 too.
    t.Frames(1, 0.02f);
    EXPECT_EQ(w->log, std::vector<std::string>{"begin@4"});
    t.Frames(1, 0.02f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin@4", "end@5"}));
  }
}

TEST_F(RoutineTest, LoadRequestCompletesOnALaterStep) {
  // The temporary stream on the next line is destroyed at its semicolon, which flushes and closes
  // the file before the load is requested.
  auto path = std::filesystem::temp_directory_path() / "haulyard_routine_load.txt";
  { std::ofstream(path) << "plate"; }
  r->StartCoroutine(r->Load(path.string()));
  r->StartCoroutine(r->Load((path.string() + ".missing")));
  // Load logs nothing before its wait, so an empty log shows that neither request finished during
  // the start, not even the one for the missing file.
  EXPECT_TRUE(r->log.empty());
  t.Frames(1);
  EXPECT_TRUE(Logged("loaded:plate"));
  EXPECT_TRUE(Logged("failed"));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The resume steps look at the routines only when a wait may be due. Every kind of wait begun
// beside one that is far off, at any point of the frame, must still end on time; and a routine
// that ends is freed at once.
class Waiter : public Component {
 public:
  std::vector<std::string> log;
  std::function<Routine(Waiter&)> fromLate;  // started from the next LateUpdate
  void LateUpdate() override {
    // The exchange empties fromLate before the call, so the routine starts once. The function
    // object dies with this statement, which is harmless here because the lambdas only forward to
    // Waiter's own methods and capture nothing.
    if (fromLate) StartCoroutine(std::exchange(fromLate, nullptr)(*this));
  }
  void Mark(const std::string& what) {
    log.push_back(what + "@" + std::to_string(time().frameCount));
  }
  bool Has(const std::string& e) const { return std::find(log.begin(), log.end(), e) != log.end(); }
  // The name is taken by value because it is used after the wait, when the caller's argument may
  // be gone.
  Routine Seconds(float s, std::string name) {
    co_await WaitForSeconds(s);
    Mark(name);
  }
  Routine Frames() {
    co_await NextFrame();
    Mark("next");
    co_await WaitForEndOfFrame();
    Mark("end-of-frame");
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame();
    Mark("end-of-frame");
  }
  Routine Until() {
    co_await WaitUntil([] { return true; });
    Mark("until");
  }
  Routine Load() {
    co_await WaitForLoad(scene().routines().RequestLoad(__FILE__, 1 << 20));
    Mark("loaded");
  }
  // The by-value token is stored in the coroutine's frame, so its use count shows from outside
  // whether that frame still exists.
  Routine Holding(std::shared_ptr<int> token, bool wait) {
    if (wait) co_await NextFrame();
    Mark("held:" + std::to_string(*token));
  }
};

// The start happens in LateUpdate of frame 11, and only the end-of-frame wait can still finish in
// that frame. The others need a later one: 0.04 s at 60 frames a second is 2.4 frames, so it ends
// on the third, frame 14.
TEST(RoutineWaits, AWaitBegunBesideAFarOffOneEndsOnTime) {
  struct Case {
    const char* what;
    std::function<Routine(Waiter&)> start;
    std::vector<std::string> expected;  // frame 11 is the one the routine was started in
  };
  const Case cases[] = {
      {"a short wait for seconds",
       [](Waiter& w) { return w.Seconds(0.04f, "short"); },
       {"short@14"}},
      {"the next frame, then its end",
       [](Waiter& w) { return w.Frames(); },
       {"next@12", "end-of-frame@12"}},
      {"the end of this frame", [](Waiter& w) { return w.EndOfFrame(); }, {"end-of-frame@11"}},
      {"a condition", [](Waiter& w) { return w.Until(); }, {"until@12"}},
      {"a file", [](Waiter& w) { return w.Load(); }, {"loaded@12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestGame t;
    Waiter* w = nullptr;
    t.Open("S", [&](Scene& s) { w = s.CreateObject("w")->AddComponent<Waiter>(); });
    // At 100 s this wait is far beyond the 15 frames run here, so "far" never shows up in the log.
    w->StartCoroutine(w->Seconds(100, "far"));
    t.Frames(10);
    w->fromLate = c.start;
    t.Frames(5);
    EXPECT_EQ(w->log, c.expected);
  }
}

TEST(RoutineWaits, WaitsLeftWaitingByAResumeStepAreLookedAtAgain) {
  test::TestGame t;
  Waiter* w = nullptr;
  t.Open("S", [&](Scene& s) { w = s.CreateObject("w")->AddComponent<Waiter>(); });
  w->StartCoroutine(w->Seconds(0.09f, "first"));
  w->StartCoroutine(w->Seconds(0.49f, "second"));
  w->StartCoroutine(w->Seconds(0.29f, "third"));
  t.Seconds(0.6f);
  EXPECT_EQ(w->log, (std::vector<std::string>{"first@6", "third@18", "second@30"}));
}

TEST(RoutineWaits, ARoutineThatEndsOrIsStoppedIsFreedAtOnce) {
  test::TestGame t;
  Waiter* w = nullptr;
  t.Open("S", [&](Scene& s) { w = s.CreateObject("w")->AddComponent<Waiter>(); });
  auto token = std::make_shared<int>(7);
  w->StartCoroutine(w->Holding(token, false));  // ends as it starts
  // A count of 1 means only the test's own pointer is left, so the finished routine's frame is
  // already destroyed without a frame having run.
  EXPECT_EQ(token.use_count(), 1);
  w->StartCoroutine(w->Holding(token, true));
  EXPECT_EQ(token.use_count(), 2);
  t.Frames(1);  // ends in the frame's resume step
  EXPECT_EQ(token.use_count(), 1);
  RoutineHandle h = w->StartCoroutine(w->Holding(token, true));
  w->StopCoroutine(h);
  EXPECT_EQ(token.use_count(), 1);
  // The stopped routine adds no third entry: destroying its frame releases the token without
  // running the rest of the body.
  EXPECT_EQ(w->log, (std::vector<std::string>{"held:7@0", "held:7@1"}));
}

}  // namespace
}  // namespace hy
