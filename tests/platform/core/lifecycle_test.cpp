/*
 * Pins down the rules components live by: when hooks run and in what order, what hiding, disabling
 * and destroying do, what look-ups see, how scenes are replaced and when the store is committed. A
 * test builds a small scene inside Open, steps whole frames, and compares what its components
 * recorded. Building ends with Awake and OnEnable; Start and the update hooks need a frame, and
 * destruction waits for a frame's end. Recorders write to a journal they hold by reference, so the
 * journal is declared before the game and outlives its teardown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "support/test_game.h"

namespace hy {
namespace {

// Records every hook into a shared journal as "<name>.<hook>".
struct Journal {
  std::vector<std::string> events;
  bool Has(const std::string& e) const {
    return std::find(events.begin(), events.end(), e) != events.end();
  }
  // Gives -1 for an event that never happened, which counts as earlier than everything. An "is
  // before" check therefore needs proof from elsewhere that its first event is there.
  int IndexOf(const std::string& e) const {
    auto it = std::find(events.begin(), events.end(), e);
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
  }
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
};

// Overrides each hook these tests follow, so one journal shows the exact interleaving of several
// components.
class Recorder : public Component {
 public:
  // The parameter hides the member of the same name, so the move takes from the parameter and
  // fills the member.
  Recorder(Journal& j, std::string id) : journal(j), id(std::move(id)) {}
  Journal& journal;
  std::string id;
  void Awake() override { journal.events.push_back(id + ".Awake"); }
  void OnEnable() override { journal.events.push_back(id + ".OnEnable"); }
  void OnDisable() override { journal.events.push_back(id + ".OnDisable"); }
  void Start() override { journal.events.push_back(id + ".Start"); }
  void Update() override { journal.events.push_back(id + ".Update"); }
  void LateUpdate() override { journal.events.push_back(id + ".LateUpdate"); }
  void FixedUpdate() override { journal.events.push_back(id + ".FixedUpdate"); }
  void OnDestroy() override { journal.events.push_back(id + ".OnDestroy"); }
};

// Open returns with everything awake and nothing started. Awake and OnEnable come as a pair for
// each object in creation order, not as one pass of each, and the first frame then brings Start
// ahead of Update.
TEST(Lifecycle, EveryAwakeAndOnEnableOfASceneRunsBeforeAnyStart) {
  Journal j;
  test::TestGame t;
  t.Open("S", [&](Scene& s) {
    s.CreateObject("a")->AddComponent<Recorder>(j, "a");
    GameObject* b = s.CreateObject("b");
    b->AddComponent<Recorder>(j, "b");
    s.CreateObject("c", &b->transform)->AddComponent<Recorder>(j, "c");
  });
  EXPECT_EQ(j.events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                                "c.Awake", "c.OnEnable"}));
  t.Frames(1);
  // The last event of the wake-up, so a Start after it is after all the others too. A missing
  // Start would give -1 and fail the check.
  int lastWake = j.IndexOf("c.OnEnable");
  for (const char* id : {"a", "b", "c"}) {
    EXPECT_GT(j.IndexOf(std::string(id) + ".Start"), lastWake);
    EXPECT_LT(j.IndexOf(std::string(id) + ".Start"), j.IndexOf(std::string(id) + ".Update"));
  }
}

TEST(Lifecycle, FrameRunsFixedThenUpdateThenLate) {
  Journal j;
  test::TestGame t;
  t.Open("S", [&](Scene& s) { s.CreateObject("a")->AddComponent<Recorder>(j, "a"); });
  // Drops the Awake and OnEnable recorded while the scene was opened, leaving just the frame's own
  // events.
  j.events.clear();
  // A frame of 0.02 s holds exactly one fixed step, so each hook shows up once. Start comes even
  // before the first FixedUpdate.
  t.Frames(1, 0.02f);
  EXPECT_EQ(j.events,
            (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// Only a late hook, and only an update hook: the loops skip the hooks a class leaves alone.
class LateOnly : public Component {
 public:
  LateOnly(Journal& j, std::string id) : journal(j), id(std::move(id)) {}
  Journal& journal;
  std::string id;
  void LateUpdate() override { journal.events.push_back(id + ".LateUpdate"); }
};
class UpdateOnly : public Component {
 public:
  UpdateOnly(Journal& j, std::string id) : journal(j), id(std::move(id)) {}
  Journal& journal;
  std::string id;
  void Update() override { journal.events.push_back(id + ".Update"); }
};

// While the late-only component is disabled, the others must keep their places. Enabled again, its
// LateUpdate returns ahead of c's, because object a was created first.
TEST(Lifecycle, HooksAClassLeavesAloneDropOutWithoutTakingTheOthers) {
  Journal j;
  test::TestGame t;
  Component* late = nullptr;
  t.Open("S", [&](Scene& s) {
    late = s.CreateObject("a")->AddComponent<LateOnly>(j, "a");
    s.CreateObject("b")->AddComponent<UpdateOnly>(j, "b");
    s.CreateObject("c")->AddComponent<Recorder>(j, "c");
  });
  // Lets everything start and gives the loops time to leave out the unused hooks before the
  // recording that counts.
  t.Frames(3, 0.02f);
  j.events.clear();
  late->SetEnabled(false);
  t.Frames(1, 0.02f);
  late->SetEnabled(true);
  t.Frames(1, 0.02f);
  EXPECT_EQ(j.events, (std::vector<std::string>{"c.FixedUpdate", "b.Update", "c.Update",
                                                "c.LateUpdate", "c.FixedUpdate", "b.Update",
                                                "c.Update", "a.LateUpdate", "c.LateUpdate"}));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  Journal j;
  test::TestGame t;
  t.Open("S", [&](Scene& s) { s.CreateObject("a")->AddComponent<Recorder>(j, "a"); });
  t.Frames(60, 1.0f / 60.0f);  // one second of frames
  // 60 frames of 1/60 s make one second, which at 0.02 s a step gives 50 fixed steps.
  EXPECT_EQ(j.Count("a.FixedUpdate"), 50);
  // Scaled time stands still from here: the 30 further frames add no fixed step, but they bring
  // Update to 60 + 30 = 90.
  t.game.time().timeScale = 0;
  t.Frames(30);
  EXPECT_EQ(j.Count("a.FixedUpdate"), 50);
  EXPECT_EQ(j.Count("a.Update"), 90);  // Update still runs while paused
}

// Awake depends on the object being active, whereas OnEnable and Start also need the component
// itself to be enabled. That is why d wakes together with h but gets neither of the other two
// until it is enabled.
TEST(Lifecycle, InactiveObjectWakesAtFirstActivationEvenWhenDisabled) {
  Journal j;
  test::TestGame t;
  GameObject* held = nullptr;
  Recorder* disabled = nullptr;
  t.Open("S", [&](Scene& s) {
    held = s.CreateObject("held");
    // Hidden before its components are added, so that none of them wakes when the scene opens.
    held->SetActive(false);
    held->AddComponent<Recorder>(j, "h");
    disabled = held->AddComponent<Recorder>(j, "d");
    disabled->SetEnabled(false);
  });
  t.Frames(2);
  EXPECT_FALSE(j.Has("h.Awake"));
  held->SetActive(true);
  EXPECT_TRUE(j.Has("h.Awake") && j.Has("h.OnEnable"));
  EXPECT_TRUE(j.Has("d.Awake"));
  EXPECT_FALSE(j.Has("d.OnEnable"));
  t.Frames(1);
  EXPECT_TRUE(j.Has("h.Start"));
  EXPECT_FALSE(j.Has("d.Start"));  // Start waits until the component is enabled
  disabled->SetEnabled(true);
  t.Frames(1);
  EXPECT_EQ(j.Count("d.Start"), 1);
  // Hiding and showing repeats OnDisable and OnEnable but not Awake: the first activation and this
  // one make two OnEnable calls against a single Awake.
  held->SetActive(false);
  held->SetActive(true);
  EXPECT_EQ(j.Count("h.Awake"), 1);
  EXPECT_EQ(j.Count("h.OnEnable"), 2);
  EXPECT_EQ(j.Count("h.OnDisable"), 1);
}

// Destroy only marks the object; the hooks, the removal of its children and the emptying of
// references come when the frame ends.
TEST(Lifecycle, DestructionTakesEffectAtEndOfFrameAndNullsReferences) {
  Journal j;
  test::TestGame t;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  t.Open("S", [&](Scene& s) {
    parent = s.CreateObject("p");
    parent->AddComponent<Recorder>(j, "p");
    child = s.CreateObject("c", &parent->transform);
    child->AddComponent<Recorder>(j, "c");
  });
  // A Ref notices when its object dies. The raw pointers above do not, so they must not be used
  // once the frame after Destroy has run.
  Ref<GameObject> parentRef(parent);
  Ref<Recorder> childComp(child->GetComponent<Recorder>());
  t.Frames(1);

  t.scene().Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the frame ends
  EXPECT_FALSE(j.Has("p.OnDestroy"));
  t.Frames(1);
  EXPECT_FALSE(parentRef);
  // The child was never destroyed by name; its component goes because its parent did.
  EXPECT_FALSE(childComp);
  EXPECT_EQ(childComp.get(), nullptr);
  EXPECT_TRUE(j.Has("p.OnDisable") && j.Has("p.OnDestroy") && j.Has("c.OnDestroy"));
  // The Has checks just above make this safe to compare: a missing OnDisable would give -1 and
  // pass.
  EXPECT_LT(j.IndexOf("p.OnDisable"), j.IndexOf("p.OnDestroy"));
  EXPECT_EQ(t.scene().Find("c"), nullptr);
}

TEST(Lifecycle, DelayedDestroyWaitsGameSeconds) {
  test::TestGame t;
  GameObject* o = nullptr;
  t.Open("S", [&](Scene& s) { o = s.CreateObject("o"); });
  Ref<GameObject> ref(o);
  // The delay is 1 s, checked at 0.9 s and again at 1.1 s, so a frame more or less through
  // rounding does not matter.
  t.scene().Destroy(o, 1.0f);
  t.Seconds(0.9f);
  EXPECT_TRUE(ref);
  t.Seconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, LookupsSeeActiveObjectsOnly) {
  Journal j;  // outlives the game: teardown still reports to it
  test::TestGame t;
  t.Open("S", [&](Scene& s) {
    GameObject* shown = s.CreateObject("shown");
    shown->tag = "Manager";
    GameObject* hiddenParent = s.CreateObject("hiddenParent");
    // Only the parent is switched off. The child keeps its own active flag, yet no look-up may
    // find it until the parent is shown.
    hiddenParent->SetActive(false);
    GameObject* hidden = s.CreateObject("hidden", &hiddenParent->transform);
    hidden->tag = "Player";
    hidden->AddComponent<Recorder>(j, "x");
  });
  Scene& s = t.scene();
  EXPECT_NE(s.FindWithTag("Manager"), nullptr);
  EXPECT_EQ(s.FindWithTag("Player"), nullptr);
  EXPECT_EQ(s.Find("hidden"), nullptr);
  EXPECT_EQ(s.FindObjectOfType<Recorder>(), nullptr);
  // The ordinary Find would return null for a hidden object, so this look-up is the way to reach
  // it and switch it on.
  s.FindIncludingInactive("hiddenParent")->SetActive(true);
  EXPECT_NE(s.FindWithTag("Player"), nullptr);
  EXPECT_NE(s.FindObjectOfType<Recorder>(), nullptr);
}

// Look-ups by tag ask only the tagged objects: the answer follows every tag written (away, to
// the same, back to "Untagged"), keeps creation order whatever order the tags were written in,
// and forgets destroyed objects.
TEST(Lifecycle, LookupsByTagFollowRetagsInCreationOrder) {
  test::TestGame t;
  GameObject *a = nullptr, *b = nullptr, *c = nullptr;
  t.Open("S", [&](Scene& s) {
    a = s.CreateObject("a");
    b = s.CreateObject("b");
    c = s.CreateObject("c");
  });
  Scene& s = t.scene();
  // Joins the one-letter names in the order found, so "ac" checks both which objects answered and
  // their order.
  auto names = [&](const std::string& tag) {
    std::string out;
    for (GameObject* o : s.FindGameObjectsWithTag(tag))
      out += o->name;
    return out;
  };
  // Gives "-" for no object, so that a null answer can be compared like any other.
  auto first = [&](const std::string& tag) {
    GameObject* o = s.FindWithTag(tag);
    return o ? o->name : std::string("-");
  };
  // The steps build on each other, so their order matters. For example, c is tagged before a, yet
  // the answer is "ac", since a was created first.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* all;    // FindGameObjectsWithTag("T")
    const char* front;  // FindWithTag("T")
  } steps[] = {
      {"a later object first", [&] { c->tag = "T"; }, "c", "c"},
      {"then an earlier one", [&] { a->tag = "T"; }, "ac", "a"},
      {"the same tag again", [&] { a->tag = std::string("T"); }, "ac", "a"},
      {"one tagged away", [&] { a->tag = "U"; }, "c", "c"},
      {"one in between", [&] { b->tag = "T"; }, "bc", "b"},
      {"hidden", [&] { b->SetActive(false); }, "c", "c"},
      {"shown", [&] { b->SetActive(true); }, "bc", "b"},
      {"back to untagged", [&] { c->tag = "Untagged"; }, "b", "b"},
      {"destroyed",
       [&] {
         // The object stays findable until a frame ends, so one is stepped before the look-ups are
         // compared.
         s.Destroy(b);
         t.Frames(1);
       },
       "", "-"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(names("T"), step.all) << step.what;
    EXPECT_EQ(first("T"), step.front) << step.what;
  }
  // What the steps leave behind: a was tagged away to "U", b is destroyed, and c is back at
  // "Untagged", which can be looked up like any other tag.
  EXPECT_EQ(names("U"), "a");
  EXPECT_EQ(names("Untagged"), "c");
  EXPECT_EQ(first("Untagged"), "c");
}

// Look-ups by type go by each component's own type: a base class finds every kind derived
// from it, always in scene order whichever kind came first, and the answer follows
// components added, hidden and destroyed after an earlier look-up.
struct Base : Component {
  std::string id;
};
struct Left : Base {};
struct Right : Base {};
struct Late : Base {};
struct Other : Component {};
template <class Kind>
void AddKind(Scene& s, const std::string& id) {
  // Works only for kinds with an id, that is, those derived from Base. The object gets the same
  // name as the id, so the test can find by name what it lists by id.
  s.CreateObject(id)->AddComponent<Kind>()->id = id;
}

TEST(Lifecycle, LookupsByTypeFindDerivedKindsInSceneOrderAndFollowChanges) {
  test::TestGame t;
  t.Open("S", [&](Scene& s) {
    s.CreateObject("o")->AddComponent<Other>();
    AddKind<Left>(s, "l1");
    AddKind<Right>(s, "r1");
    AddKind<Left>(s, "l2");
  });
  Scene& s = t.scene();
  // Puts a space after each id, the last one too, so the expected strings end in one.
  auto ids = [&] {
    std::string out;
    for (Base* b : s.FindObjectsOfType<Base>())
      out += b->id + " ";
    return out;
  };
  EXPECT_EQ(ids(), "l1 r1 l2 ");
  ASSERT_NE(s.FindObjectOfType<Right>(), nullptr);
  EXPECT_EQ(s.FindObjectOfType<Right>()->id, "r1");
  EXPECT_EQ(s.FindObjectsOfType<Left>().size(), 2u);

  // The first of them hidden: the earliest shown one of any kind answers.
  s.Find("l1")->SetActive(false);
  EXPECT_EQ(s.FindObjectOfType<Base>()->id, "r1");
  EXPECT_EQ(ids(), "r1 l2 ");
  s.FindIncludingInactive("l1")->SetActive(true);
  EXPECT_EQ(s.FindObjectOfType<Base>()->id, "l1");

  // Added after the look-ups, of a known kind and of a new one; then some destroyed.
  AddKind<Right>(s, "r2");
  // Late is a kind this scene has not held before, and Base has already been looked up: the answer
  // for Base must still take it in, at the end of the scene order.
  AddKind<Late>(s, "n1");
  EXPECT_EQ(ids(), "l1 r1 l2 r2 n1 ");
  // Two ways to go: l1 loses its whole object, while r1 loses only its component and its object
  // stays in the scene.
  s.Destroy(s.Find("l1"));
  s.Destroy(s.Find("r1")->GetComponent<Right>());
  t.Frames(1);
  EXPECT_EQ(ids(), "l2 r2 n1 ");
  EXPECT_EQ(s.FindObjectOfType<Base>()->id, "l2");
  EXPECT_EQ(s.FindObjectOfType<Right>()->id, "r2");
  s.Destroy(s.Find("r2"));
  t.Frames(1);
  // r1's component and r2's object were the only two of this kind, so nothing is left to find.
  EXPECT_EQ(s.FindObjectOfType<Right>(), nullptr);
  // Other does not derive from Base and was never touched, so it still answers under its own type.
  EXPECT_EQ(s.FindObjectsOfType<Other>().size(), 1u);
}

// Each object remembers whether it is shown until something changes above it: every kind of
// change must be seen at once, however many objects had asked before.
TEST(Lifecycle, ShownOrHiddenFollowsEveryChangeAboveAnObject) {
  test::TestGame t;
  GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *holder = nullptr;
  t.Open("S", [&](Scene& s) {
    // Builds the chain root, mid, leaf, with a hidden holder standing apart for the leaf to be
    // moved under.
    root = s.CreateObject("root");
    mid = s.CreateObject("mid", &root->transform);
    leaf = s.CreateObject("leaf", &mid->transform);
    holder = s.CreateObject("holder");
    holder->SetActive(false);
  });
  // Each step starts from the state the last one left. Once mid is hidden it stays so while the
  // leaf moves away, which is why putting the holder under mid hides the leaf again, until mid is
  // shown.
  struct Step {
    const char* what;
    std::function<void()> change;
    bool leafShown;
  } steps[] = {
      {"as built", [] {}, true},
      {"its grandparent hidden", [&] { root->SetActive(false); }, false},
      {"its grandparent shown again", [&] { root->SetActive(true); }, true},
      {"its parent hidden", [&] { mid->SetActive(false); }, false},
      {"moved out from under the hidden parent", [&] { leaf->transform.SetParent(nullptr); }, true},
      {"moved under a hidden holder", [&] { leaf->transform.SetParent(&holder->transform); },
       false},
      {"the holder shown", [&] { holder->SetActive(true); }, true},
      {"the holder moved under the hidden parent",
       [&] { holder->transform.SetParent(&mid->transform); }, false},
      {"the parent shown", [&] { mid->SetActive(true); }, true},
      {"itself hidden", [&] { leaf->SetActive(false); }, false},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(leaf->activeInHierarchy(), step.leafShown) << step.what;
    // Asked twice, from the answer kept: still the same.
    EXPECT_EQ(leaf->activeInHierarchy(), step.leafShown) << step.what;
    // The look-up by name has to agree with the object's own answer.
    EXPECT_EQ(t.scene().Find("leaf") != nullptr, step.leafShown) << step.what;
  }
  // A new child of a hidden object is hidden from its first question on.
  GameObject* late = t.scene().CreateObject("late", &leaf->transform);
  // The leaf was hidden by the last step, so the child must not start out from an assumed "shown".
  EXPECT_FALSE(late->activeInHierarchy());
  // The child has already answered "hidden" once, and that remembered answer must give way when
  // its parent is shown.
  leaf->SetActive(true);
  EXPECT_TRUE(late->activeInHierarchy());
}

class Instanced : public Component {
 public:
  // Shared by the whole process, across scenes and games. Nothing resets it by hand: the Ref
  // empties when the component it points to is destroyed.
  inline static Ref<Instanced> instance;
  void Awake() override { instance = this; }
};

TEST(Lifecycle, ClassWideInstanceClearsWithItsOwnerAndOnSceneLoad) {
  test::TestGame t;
  t.game.scenes().Register("other", [](Scene&) {});
  t.Open("S", [](Scene& s) { s.CreateObject("o")->AddComponent<Instanced>(); });
  ASSERT_TRUE(Instanced::instance);
  // True means the request was accepted; the scene itself is replaced during the next frame.
  EXPECT_TRUE(t.game.LoadScene("other"));
  t.Frames(1);
  EXPECT_EQ(t.game.activeSceneName(), "other");
  // The new scene is empty, so no Awake set the instance again, and the old owner's end must have
  // cleared it.
  EXPECT_FALSE(Instanced::instance);
}

class Listener : public Component {
 public:
  std::vector<std::string> heard;
  // Appends the argument only when it holds an int: "AttachTrailer" sent with 2 is heard as
  // "AttachTrailer2". Testing the type first matters, because std::get throws for any other
  // alternative.
  void OnMessage(const std::string& name, const MessageArg& arg) override {
    heard.push_back(name +
                    (std::holds_alternative<int>(arg) ? std::to_string(std::get<int>(arg)) : ""));
  }
};

TEST(Lifecycle, SendMessageReachesEveryComponentAndNeedsNoReceiver) {
  test::TestGame t;
  GameObject* o = nullptr;
  GameObject* empty = nullptr;
  t.Open("S", [&](Scene& s) {
    o = s.CreateObject("o");
    o->AddComponent<Listener>();
    // Two components of the same class on one object, since a message must reach both and not stop
    // at the first.
    o->AddComponent<Listener>();
    empty = s.CreateObject("empty");
  });
  o->SendMessage("AttachTrailer", 2);
  // Nobody listens on this object and no argument is given; the call just has to do nothing.
  empty->SendMessage("AttachTrailer");
  for (Listener* l : o->GetComponents<Listener>())
    EXPECT_EQ(l->heard, std::vector<std::string>{"AttachTrailer2"});
}

TEST(Lifecycle, InstantiatedTemplateWakesWithItsChildrenAtThePose) {
  Journal j;
  test::TestGame t;
  t.Open("S", [](Scene&) {});
  // The builder gets the root already made and adds to it. The child it creates belongs to the
  // same instance and wakes after the root.
  Template tpl{
      "cone", [&](GameObject& root) {
        root.AddComponent<Recorder>(j, "root");
        root.scene().CreateObject("tip", &root.transform)->AddComponent<Recorder>(j, "tip");
      }};
  // The journal is compared without stepping a frame: objects instantiated in a running scene wake
  // before the call returns.
  GameObject* a = t.scene().Instantiate(tpl, {1, 2, 3}, Quat::Euler(0, 90, 0));
  EXPECT_EQ(j.events,
            (std::vector<std::string>{"root.Awake", "root.OnEnable", "tip.Awake", "tip.OnEnable"}));
  EXPECT_EQ(a->transform.position(), (Vec3{1, 2, 3}));
  // A turn of 90 degrees about the vertical points forward along x; compared with a tolerance
  // because the rotation goes through sines and cosines.
  EXPECT_NEAR(a->transform.forward().x, 1.0f, 1e-5f);
}

TEST(Lifecycle, UnknownSceneLogsOneErrorAndKeepsTheScene) {
  test::TestGame t;
  t.Open("giris", [](Scene& s) { s.CreateObject("menu"); });
  // The direct request answers false and the background one null. Each logs its own error, hence
  // two in the count below, and neither touches the scene that is running.
  EXPECT_FALSE(t.game.LoadScene("garaj"));
  EXPECT_EQ(t.game.LoadSceneAsync("garaj"), nullptr);
  // Enough frames for a load to have happened, had one been queued by mistake.
  t.Frames(3);
  EXPECT_EQ(t.game.activeSceneName(), "giris");
  EXPECT_NE(t.scene().Find("menu"), nullptr);
  size_t errors = 0;
  for (auto& l : t.game.log().lines())
    if (l.level == Log::Level::Error && l.text.find("'garaj'") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 2u);  // one per request
}

TEST(Lifecycle, BackgroundLoadReportsProgressThenReplaces) {
  test::TestGame t;
  t.game.scenes().Register("next", [](Scene& s) { s.CreateObject("n"); });
  t.Open("first", [](Scene&) {});
  auto op = t.game.LoadSceneAsync("next");
  // A null handle would mean the request was refused, so the test stops before reading through it.
  ASSERT_TRUE(op);
  t.Frames(1);
  EXPECT_EQ(t.game.activeSceneName(), "first");
  // Loading halts at 0.9 for a frame while the old scene is still active; the next frame swaps the
  // scenes and sets isDone. The handle stays readable after the swap.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  t.Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(t.game.activeSceneName(), "next");
}

TEST(Lifecycle, SceneLoadCommitsTheStore) {
  test::TestGame t;
  t.game.scenes().Register("next", [](Scene&) {});
  t.Open("first", [](Scene&) {});
  t.prefs.SetInt("Coins", 5);
  t.game.LoadScene("next");
  t.Frames(1);
  // One frame has passed since the write, and the commit came with the change of scene.
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Covers three ways to a commit. With an autosave of 2 s, the write is still pending after 1.0 s
// and gone after 2.1 s; pausing and shutting down commit at once, without a frame in between.
TEST(Persistence, UnsavedWritesAreCommittedShortlyAfterAndOnPauseAndQuit) {
  GameOptions options;
  options.autosaveSeconds = 2;
  test::TestGame t(options);
  t.Open("S", [](Scene&) {});
  t.prefs.SetInt("Coins", 1);
  t.Seconds(1.0f);
  EXPECT_TRUE(t.prefs.HasUnsavedChanges());
  t.Seconds(1.1f);
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());

  // A fresh unsaved write before each of the next two checks; without it the store would already
  // be committed and they would prove nothing.
  t.prefs.SetInt("Coins", 2);
  t.game.SetPaused(true);
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());

  t.prefs.SetInt("Coins", 3);
  t.game.Shutdown();
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());
}

// A game action that writes twice (coins, then ownership) is never split by a commit.
class TwoWrites : public Component {
 public:
  int commitsSeenBetween = 0;
  void Update() override {
    // The amount changes each frame, so this is a real change each time and leaves the store with
    // something unsaved.
    prefs().SetInt("Coins", prefs().GetInt("Coins") - 1);
    // The write just above made the store unsaved, so finding it committed here means a commit
    // slipped in between the two writes.
    if (!prefs().HasUnsavedChanges()) ++commitsSeenBetween;
    prefs().SetInt("Truck1", 3);
  }
};

TEST(Persistence, CommitsHappenBetweenFramesOnly) {
  GameOptions options;
  // With no delay a commit is due at once after any write, which makes a split between the two
  // writes as likely as it can get.
  options.autosaveSeconds = 0;
  test::TestGame t(options);
  TwoWrites* w = nullptr;
  t.Open("S", [&](Scene& s) { w = s.CreateObject("o")->AddComponent<TwoWrites>(); });
  t.Frames(30);
  EXPECT_EQ(w->commitsSeenBetween, 0);
  // The last frame wrote too, so its writes were committed once its hooks were done.
  EXPECT_FALSE(t.prefs.HasUnsavedChanges());
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// Shows another object from its Awake, as a level loader shows the chosen level.
class Shower : public Component {
 public:
  Ref<GameObject> target;
  void Awake() override {
    // Works without a target as well: EnableCounter adds a Shower that has none, and its Awake
    // then does nothing.
    if (GameObject* t = target.get()) t->SetActive(true);
  }
};

class EnableCounter : public Component {
 public:
  // Counted apart, because a double wake-up could repeat one hook without the other.
  int enables = 0, awakes = 0;
  void Awake() override {
    ++awakes;
    // A component added while its object wakes gets its own Awake and OnEnable, once.
    if (!gameObject().GetComponent<Shower>()) gameObject().AddComponent<Shower>();
  }
  void OnEnable() override { ++enables; }
};

// The loader is created first, so its Awake shows the level while the opening scene is still
// waking its objects. The same pass then comes to the level itself, which must not be woken a
// second time.
TEST(Lifecycle, AnObjectShownByAnEarlierAwakeWakesOnce) {
  test::TestGame t;
  EnableCounter* counter = nullptr;
  t.Open("S", [&](Scene& s) {
    GameObject* loader = s.CreateObject("Loader");
    GameObject* level = s.CreateObject("Level");
    level->SetActive(false);
    counter = level->AddComponent<EnableCounter>();
    // The target is set after the component is added and still counts, because components added
    // while a scene is being built do not wake until the building is done.
    loader->AddComponent<Shower>()->target = level;
  });
  EXPECT_EQ(counter->awakes, 1);
  EXPECT_EQ(counter->enables, 1);
  EXPECT_EQ(counter->gameObject().GetComponents<Shower>().size(), 1u);
}

}  // namespace
}  // namespace hy

namespace hy {
namespace {

// The hook lists keep, for each started component, whether it runs: a change made by an earlier
// component during a hook must reach a later one in the same pass, and every later pass.
class Actor : public Component {
 public:
  std::function<void()> action;
  void Update() override {
    // Empties the member before calling what it held, so the action runs in one frame only,
    // however many more are stepped.
    if (action) std::exchange(action, nullptr)();
  }
};

TEST(Lifecycle, AChangeMadeDuringAHookReachesLaterComponentsAtOnce) {
  // "before" is applied a full frame ahead to set the starting state, and "during" runs inside the
  // actor's Update. The two flags say whether the target's hooks run later in that same frame and
  // in the one after.
  struct Case {
    const char* what;
    std::function<void(Recorder&, GameObject&parent, GameObject&holder)> before, during;
    bool runsThisFrame, runsNextFrame;
  };
  auto none = [](Recorder&, GameObject&, GameObject&) {};
  const Case cases[] = {
      {"disabled", none, [](Recorder& r, GameObject&, GameObject&) { r.SetEnabled(false); }, false,
       false},
      {"enabled again", [](Recorder& r, GameObject&, GameObject&) { r.SetEnabled(false); },
       [](Recorder& r, GameObject&, GameObject&) { r.SetEnabled(true); }, true, true},
      {"disabled and enabled at once", none,
       [](Recorder& r, GameObject&, GameObject&) {
         // Switching off and on within one call must end as "running", with no hook lost on the
         // way.
         r.SetEnabled(false);
         r.SetEnabled(true);
       },
       true, true},
      {"its object hidden", none,
       [](Recorder& r, GameObject&, GameObject&) { r.gameObject().SetActive(false); }, false,
       false},
      {"its object shown again",
       [](Recorder& r, GameObject&, GameObject&) { r.gameObject().SetActive(false); },
       [](Recorder& r, GameObject&, GameObject&) { r.gameObject().SetActive(true); }, true, true},
      {"its parent hidden", none, [](Recorder&, GameObject& p, GameObject&) { p.SetActive(false); },
       false, false},
      {"its parent shown again", [](Recorder&, GameObject& p, GameObject&) { p.SetActive(false); },
       [](Recorder&, GameObject& p, GameObject&) { p.SetActive(true); }, true, true},
      {"moved under a hidden holder", none,
       [](Recorder& r, GameObject&, GameObject& h) { r.transform().SetParent(&h.transform); },
       false, false},
      {"disabled while hidden, then shown", none,
       [](Recorder& r, GameObject& p, GameObject&) {
         // Showing the parent must not bring back a component that was disabled while hidden: its
         // own switch counts too.
         p.SetActive(false);
         r.SetEnabled(false);
         p.SetActive(true);
       },
       false, false},
      // Destruction waits for the end of the frame; from then on it never runs again.
      {"its object destroyed", none,
       [](Recorder& r, GameObject&, GameObject&) { r.scene().Destroy(&r.gameObject()); }, true,
       false},
      {"destroyed itself", none,
       [](Recorder& r, GameObject&, GameObject&) { r.scene().Destroy(&r); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared ahead of the game, since the recorder still reports to it when the scene is torn
    // down.
    Journal j;
    test::TestGame t;
    Actor* actor = nullptr;
    Recorder* target = nullptr;
    GameObject *parent = nullptr, *holder = nullptr;
    t.Open("S", [&](Scene& s) {
      // Created before the target, so its Update runs first and the change can still affect the
      // target's Update in the same frame.
      actor = s.CreateObject("actor")->AddComponent<Actor>();
      parent = s.CreateObject("parent");
      target = s.CreateObject("target", &parent->transform)->AddComponent<Recorder>(j, "t");
      holder = s.CreateObject("holder");
      holder->SetActive(false);
    });
    // Hooks are skipped or kept only for components that have started, so the target has to be
    // started and running before anything changes.
    t.Frames(2, 0.02f);  // everything started and running
    c.before(*target, *parent, *holder);
    t.Frames(1, 0.02f);
    j.events.clear();
    // Set only after the journal was cleared, so what is recorded next belongs to the frame in
    // which the change happens.
    actor->action = [&] { c.during(*target, *parent, *holder); };
    t.Frames(1, 0.02f);
    // FixedUpdate is left out for this frame: it runs before any Update, so the change comes too
    // late to affect it.
    const bool ranUpdate = j.Has("t.Update"), ranLate = j.Has("t.LateUpdate");
    EXPECT_EQ(ranUpdate, c.runsThisFrame);
    EXPECT_EQ(ranLate, c.runsThisFrame);
    j.events.clear();
    t.Frames(1, 0.02f);
    // Each hook has its own list, so all three are checked for the later frame. In the destroyed
    // cases the target is gone by now, and only the journal may be read.
    EXPECT_EQ(j.Has("t.FixedUpdate"), c.runsNextFrame);
    EXPECT_EQ(j.Has("t.Update"), c.runsNextFrame);
    EXPECT_EQ(j.Has("t.LateUpdate"), c.runsNextFrame);
  }
}

// A system that only keeps lists is kept, found and never stepped; a stepping one added during
// another's step is stepped from the next step on.
struct Counted : SceneSystem {
  int stepped = 0;
  std::function<void()> onStep;
  void FixedStep(float) override {
    ++stepped;
    // Clears onStep before calling it, so it acts on one step only; otherwise the test below would
    // add a new system at each step.
    if (onStep) std::exchange(onStep, nullptr)();
  }
};
struct ListsOnly : Counted {
  // The scene asks this to decide whether to step a system. FixedStep is still inherited, so a
  // call by mistake would show in the count.
  bool steps() const override { return false; }
};

TEST(Lifecycle, OnlySystemsThatStepAreStepped) {
  test::TestGame t;
  t.Open("S", [](Scene&) {});
  Scene& s = t.scene();
  // The scene takes ownership of the system; the reference returned is good for as long as that
  // scene lives.
  ListsOnly& lists = s.AddSystem(std::make_unique<ListsOnly>());
  Counted& first = s.AddSystem(std::make_unique<Counted>());
  Counted* late = nullptr;
  // Adds a system while the scene is in the middle of stepping its systems.
  first.onStep = [&] { late = &s.AddSystem(std::make_unique<Counted>()); };
  t.Frames(3, 0.02f);
  EXPECT_EQ(lists.stepped, 0);
  EXPECT_EQ(s.system<ListsOnly>(), &lists);
  // Three frames of 0.02 s hold one fixed step each.
  EXPECT_EQ(first.stepped, 3);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->stepped, 3);  // added in the first step, stepped in it too
}

// A kind asked for before its system is there is found once it comes; a kind found is the one
// found again, in this scene only.
TEST(Lifecycle, ASystemAskedForBeforeItIsAddedIsFoundOnceItIs) {
  test::TestGame t;
  t.Open("S", [](Scene&) {});
  Scene& s = t.scene();
  // Both kinds are asked for while there is none, so that a remembered "not there" would be caught
  // once the system is added.
  EXPECT_EQ(s.system<ListsOnly>(), nullptr);
  EXPECT_EQ(s.system<Counted>(), nullptr);
  ListsOnly& lists = s.AddSystem(std::make_unique<ListsOnly>());
  EXPECT_EQ(s.system<ListsOnly>(), &lists);
  EXPECT_EQ(s.system<Counted>(), &lists);  // a ListsOnly is a Counted
  EXPECT_EQ(s.system<ListsOnly>(), &lists);
  // Opening another scene takes the old systems with it, so the reference from the first scene
  // must not be used from here on.
  t.Open("T", [](Scene&) {});
  EXPECT_EQ(t.scene().system<ListsOnly>(), nullptr);
  Counted& other = t.scene().AddSystem(std::make_unique<Counted>());
  EXPECT_EQ(t.scene().system<Counted>(), &other);
  // The search goes from base to derived only: a ListsOnly answers for Counted, but a plain
  // Counted does not answer for ListsOnly.
  EXPECT_EQ(t.scene().system<ListsOnly>(), nullptr);
}

}  // namespace
}  // namespace hy
