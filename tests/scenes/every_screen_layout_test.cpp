#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ui_access.h"
#include "missions/fuel_station.h"
#include "missions/road_gates.h"
#include "parking/collision_items.h"
#include "parking/parking_manager.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/render_settings.h"
#include "platform/services/local_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/modal.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_query.h"
#include "scenes/layout_check.h"
#include "scenes/scenes.h"
#include "support/test_game.h"

namespace hy {
namespace {

// The screen sizes every screen must hold at; texts are held to 12 px on the 1280×800 one.
struct ScreenSize {
  Vec2 size;
  float minTextPixels;
};
const ScreenSize kScreens[] = {
    {{1280, 720}, 0}, {{1280, 800}, 12}, {{800, 600}, 0}, {{1920, 1080}, 0}};

// Where a walk starts: a scene, the store it opens on and what happens once it is up (the
// events that bring up a result screen, which no button opens).
struct Entry {
  std::string scene;
  std::string variant;
  std::function<void(test::TestGame&)> store;
  std::function<void(test::TestGame&)> events;
  std::string mustShow;  // the screen the events bring up, checked before the walk trusts them
  // How many presses deep to go. A result screen's own buttons leave the level; what stays
  // (the pause menu, its settings) is walked from the level's start already.
  int depth = 8;
  // Presses made before the walk begins, and buttons left to another entry's walk, so that one
  // scene's walk can be split into walks that run side by side.
  std::vector<std::string> start = {};
  std::set<std::string> notPressed = {};
};

// A game at one screen of an entry, reached by pressing `path` from the entry's start.
struct Run {
  std::unique_ptr<test::TestGame> t = std::make_unique<test::TestGame>();
  bool left = false;  // a press loaded another scene or quit
};

// Frames after a press, for panels that fade or slide in to come to rest. Counted in frames,
// as a pause menu stops the game clock.
constexpr int kSettleFrames = 3;

void DismissGetReady(test::TestGame& t) {
  // Any driving control ends the start fade at once.
  t.game.input().PressMouse(0);
  t.Frames(1);
  t.game.input().ReleaseMouse(0);
  t.Frames(kSettleFrames);
}

ParkingManager* Manager() {
  return ParkingManager::instance.get();
}

void StoreForLevel(test::TestGame& t, int level) {
  t.prefs.SetInt("TruckLevelID", level);
  t.prefs.SetInt("TruckLevelNum", level + 1);
  // No advert between screens: it would hold the clock the result screens run on.
  t.prefs.SetInt("ads", 1);
}

// The adverts load in a twentieth of a second here, not the second a player waits: every screen
// is reached afresh, and the wait would be most of the walk.
constexpr float kAdvertLoadSeconds = 0.05f;

// A menu's adverts and offerwall load before their buttons open anything.
void AdvertsLoaded(test::TestGame& t) {
  t.Seconds(kAdvertLoadSeconds * 3);
}

// The truck drives into the trigger that `T` watches, as the physics would report it.
template <class T>
void DriveInto(test::TestGame& t) {
  Collider* truck = nullptr;
  for (Collider* c : t.scene().FindObjectsOfType<Collider>())
    if (c->gameObject().CompareTag("Player")) truck = c;
  T* zone = t.scene().FindObjectOfType<T>();
  if (!truck || !zone) return;
  zone->OnTriggerEnter(*truck);
  t.Frames(kSettleFrames);
}

std::vector<Entry> Entries() {
  auto level = [](int n) { return [n](test::TestGame& t) { StoreForLevel(t, n); }; };
  auto registered = [](test::TestGame& t) { t.prefs.SetInt("StartMenu", 3); };
  // Set once the scene is up, as the first run's seed would overwrite it before.
  auto coins = [](int n) {
    return [n](test::TestGame& t) {
      t.prefs.SetInt("Coins", n);
      AdvertsLoaded(t);
    };
  };
  auto hitsFail = [](test::TestGame& t) {
    DismissGetReady(t);
    std::vector<CollisionItem*> obstacles = t.scene().FindObjectsOfType<CollisionItem>();
    GameObject* player = t.scene().FindWithTag("Player");
    if (!player) return;
    // Four obstacles meet the truck, as contacts from the physics would report them.
    for (size_t i = 0; i < 4 && i < obstacles.size(); ++i) {
      Collision c;
      c.rigidbody = player->GetComponent<Rigidbody>();
      obstacles[i]->OnCollisionEnter(c);
      t.Frames(2);
    }
    t.Frames(kSettleFrames);
  };
  auto win = [](test::TestGame& t) {
    DismissGetReady(t);
    // Every bay check holds while the truck stands: the hold runs out and the level is won.
    if (ParkingManager* m = Manager()) {
      m->t0 = m->t1 = m->t2 = m->t3 = m->tFront = m->tBack = true;
      t.Seconds(5);  // the four-second hold, and a frame or two
    }
    t.Frames(kSettleFrames);
  };
  auto timeOut = [](test::TestGame& t) {
    DismissGetReady(t);
    if (ParkingManager* m = Manager()) {
      m->minutes = 0;
      m->seconds = 0.2f;
    }
    t.Seconds(0.5f);
    t.Frames(kSettleFrames);
  };
  return {
      {"giris", "fresh store", nullptr, AdvertsLoaded, ""},
      {"giris", "the quit question", nullptr,
       [](test::TestGame& t) {
         AdvertsLoaded(t);
         // The back key asks; no button does.
         t.game.input().PressKey(Key::Escape);
         t.Frames(1);
         t.game.input().ReleaseKey(Key::Escape);
         t.Frames(kSettleFrames);
       },
       "exitMenu", 2},
      {"Register", "fresh store", nullptr, nullptr, ""},
      // The garage in walks that run side by side: the carousel, the garage menu of the truck
      // chosen, and its accessory shop.
      {"garaj", "rich", registered, coins(10000000), "", 8, {}, {"SelectCar"}},
      {"garaj",
       "rich, garage menu",
       registered,
       coins(10000000),
       "",
       8,
       {"SelectCar"},
       {"OpenCustomizeMenu"}},
      {"garaj",
       "rich, accessory shop",
       registered,
       coins(10000000),
       "",
       8,
       {"SelectCar", "OpenCustomizeMenu"}},
      {"garaj", "no coins", registered, coins(0), "", 8, {}, {"SelectCar"}},
      {"garaj",
       "no coins, garage menu",
       registered,
       coins(0),
       "",
       8,
       {"SelectCar"},
       {"OpenCustomizeMenu"}},
      {"garaj",
       "no coins, accessory shop",
       registered,
       coins(0),
       "",
       8,
       {"SelectCar", "OpenCustomizeMenu"}},
      {"Shop", "fresh store", nullptr, AdvertsLoaded, ""},
      {"Parking", "level 1", level(0), DismissGetReady, ""},
      {"Parking", "won", level(0), win, "FinishMenu", 1},
      {"Parking", "failed by hits", level(0), hitsFail, "FailedMenu", 1},
      {"Parking", "failed by time", level(6), timeOut, "FailedMenu", 1},
      {"Yard", "fresh store", nullptr, DismissGetReady, ""},
      {"Trailers", "fresh store", nullptr, nullptr, ""},
      {"Haul", "fresh store", nullptr, DismissGetReady, ""},
      {"Haul", "at the fuel station", nullptr,
       [](test::TestGame& t) {
         DismissGetReady(t);
         DriveInto<FuelStation>(t);
       },
       "FuelMenu", 2},
      {"Haul", "at the company gate", nullptr,
       [](test::TestGame& t) {
         DismissGetReady(t);
         DriveInto<sirketsistem>(t);
       },
       "CompanyMenu", 2},
      {"CargoDrop", "fresh store", nullptr, DismissGetReady, ""},
  };
}

// A button's name with its parent's: two shops may name their item buttons alike.
std::string Qualified(const GameObject& o) {
  const Transform* parent = o.transform.parent();
  return (parent ? parent->gameObject().name : std::string()) + "/" + o.name;
}

bool Pressable(const GameObject& o, const Button& b, const Modal* top) {
  if (!b.IsInteractable() || BlockedByModal(o, top)) return false;
  Rect r = ScreenRect(o, {1280, 720});
  return r.width > 0 && r.height > 0;
}

// The buttons a player can press now, by name, in scene order.
std::vector<std::string> PressableButtons(const Scene& scene) {
  std::vector<std::string> names;
  const Modal* top = TopModal(scene);
  for (const auto& o : scene.objects())
    if (o->alive() && o->activeInHierarchy())
      if (const Button* b = o->GetComponent<Button>())
        if (Pressable(*o, *b, top) && std::find(names.begin(), names.end(), o->name) == names.end())
          names.push_back(o->name);
  return names;
}

// What tells one screen from another: the dialogs up and the buttons shown that a dialog does
// not hold off. A button greyed out once chosen (a paint, a tab) leaves the screen the same one,
// and a dialog over two different panels is one screen.
std::string Signature(const Scene& scene) {
  std::set<std::string> parts;
  const Modal* top = TopModal(scene);
  for (const auto& o : scene.objects())
    if (o->alive() && o->activeInHierarchy()) {
      if (o->GetComponent<Button>() && !BlockedByModal(*o, top)) parts.insert("b:" + Qualified(*o));
      if (o->GetComponent<Modal>()) parts.insert("m:" + o->name);
    }
  std::string s;
  for (const std::string& p : parts)
    s += p + "\n";
  return s;
}

// What a purchase changes: the coins, and whether adverts are bought off.
struct Wallet {
  int coins = 0;
  int adsOff = 0;
  bool operator==(const Wallet& o) const { return coins == o.coins && adsOff == o.adsOff; }
  bool operator!=(const Wallet& o) const { return !(*this == o); }
};
Wallet WalletOf(const PrefStore& prefs) {
  return {prefs.GetInt("Coins"), prefs.GetInt("ads")};
}

bool HasDialog(const Scene& scene) {
  return TopModal(scene) != nullptr;
}

std::string PathText(const std::vector<std::string>& path) {
  std::string s = "start";
  for (const std::string& p : path)
    s += " > " + p;
  return s;
}

class ScreenWalk {
 public:
  ScreenWalk(const Entry& entry, const TextMetrics& metrics) : entry_(entry), metrics_(metrics) {}

  std::unique_ptr<Run> Replay(const std::vector<std::string>& path) {
    auto run = std::make_unique<Run>();
    test::TestGame& t = *run->t;
    if (entry_.store) entry_.store(t);
    if (auto* ads = dynamic_cast<LocalAdService*>(&t.services.ads()))
      ads->timing().loadSeconds = kAdvertLoadSeconds;
    RegisterScenes(t.game.scenes());
    if (!t.game.OpenScene(entry_.scene)) {
      ADD_FAILURE() << entry_.scene << " does not open";
      return nullptr;
    }
    Run* r = run.get();
    // The same scene loaded again (a retry, the trailer menu after its introduction) is still
    // this walk's; another scene is not.
    t.game.onSceneLoaded = [r, name = entry_.scene](Scene& s) {
      if (s.name() != name) r->left = true;
    };
    t.Frames(2);
    // A driving scene loads itself once more as it is entered.
    if (r->left && t.game.activeSceneName() == entry_.scene) {
      r->left = false;
      t.Frames(2);
    }
    if (entry_.events) entry_.events(t);
    if (r->left) {
      ADD_FAILURE() << Where(path) << ": the scene loaded another before the walk began";
      return nullptr;
    }
    std::vector<std::string> presses = entry_.start;
    presses.insert(presses.end(), path.begin(), path.end());
    for (const std::string& b : presses) {
      if (ClickByName(t.scene(), b) != ClickResult::Clicked) {
        ADD_FAILURE() << Where(path) << ": " << b << " could not be pressed again";
        return nullptr;
      }
      t.Frames(kSettleFrames);
      if (r->left || t.game.quitRequested()) {
        r->left = true;
        return run;
      }
    }
    return run;
  }

  std::string Where(const std::vector<std::string>& path) const {
    std::vector<std::string> all = entry_.start;
    all.insert(all.end(), path.begin(), path.end());
    return entry_.scene + " (" + entry_.variant + ") " + PathText(all);
  }

  void Check(test::TestGame& t, const std::vector<std::string>& path) {
    // Widgets that fit themselves to the screen shown (the owner chip, the arrow to the bay)
    // do so in a frame, as in a window of that size.
    const ScreenResolution shown = t.game.render().resolution;
    for (const ScreenSize& s : kScreens) {
      t.game.render().resolution = {static_cast<int>(s.size.x), static_cast<int>(s.size.y), false};
      t.Frames(1);
      LayoutRules rules{&metrics_, s.minTextPixels};
      for (const std::string& f : LayoutFaults(t.scene(), s.size, rules)) {
        std::string size = std::to_string(static_cast<int>(s.size.x)) + "x" +
                           std::to_string(static_cast<int>(s.size.y));
        // A fault of a widget every screen shares is told once, at the first screen it shows.
        if (seenFaults_.insert(size + f).second)
          faults_.push_back(Where(path) + " at " + size + ": " + f);
      }
    }
    t.game.render().resolution = shown;
    t.Frames(1);
  }

  // From the entry, pressing every button a player can press, to `maxDepth` presses. Presses
  // are made on the game at this screen, built again where a press took it elsewhere.
  void Walk(int maxDepth, int maxScreens) {
    maxDepth_ = maxDepth;
    maxScreens_ = maxScreens;
    std::unique_ptr<Run> run = Replay({});
    if (!run || run->left) return;
    if (!entry_.mustShow.empty()) {
      EXPECT_NE(FindVisibleUi(run->t->scene(), entry_.mustShow), nullptr)
          << Where({}) << ": the events did not bring up " << entry_.mustShow;
    }
    seen_.insert(Signature(run->t->scene()));
    Visit({}, "", std::move(run));
  }

  const std::vector<std::string>& faults() const { return faults_; }
  const std::vector<std::vector<std::string>>& screens() const { return screens_; }
  const std::set<std::string>& leaving() const { return leaving_; }
  const std::set<std::string>& spending() const { return spending_; }

 private:
  // The screen `path` reaches (on `run`, when it is there already), opened from `from`.
  void Visit(const std::vector<std::string>& path, const std::string& from,
             std::unique_ptr<Run> run) {
    if (stopped_) return;
    if (!run) run = Replay(path);
    if (!run || run->left) return;
    Check(*run->t, path);
    screens_.push_back(path);
    if (static_cast<int>(path.size()) >= maxDepth_) return;
    const std::string here = Signature(run->t->scene());
    const bool hereIsDialog = HasDialog(run->t->scene());
    std::vector<std::vector<std::string>> later;
    const std::string opener = !path.empty()           ? path.back()
                               : !entry_.start.empty() ? entry_.start.back()
                                                       : std::string();
    for (const std::string& b : PressableButtons(run->t->scene())) {
      if (stopped_) return;
      if (entry_.notPressed.count(b)) continue;
      if (!run) run = Replay(path);
      if (!run || run->left) return;
      const Button* button = FindWidget<Button>(run->t->scene(), b);
      if (!button) continue;
      const std::string qualified = Qualified(button->gameObject());
      // A dialog does not depend on what lies under it: the button that opened one (the
      // statistics, the profile from the top bar) opens the same one from every screen.
      if (auto d = dialogOf_.find(qualified); d != dialogOf_.end() && d->second != here) continue;
      const Wallet before = WalletOf(run->t->prefs);
      if (ClickByName(run->t->scene(), b) != ClickResult::Clicked) continue;
      run->t->Frames(kSettleFrames);
      if (run->left || run->t->game.quitRequested()) {
        leaving_.insert(b);
        run.reset();
        continue;
      }
      // A purchase, or coins earned, or adverts bought off, is not followed: what it bought
      // would multiply the screens without end (the same garage once more, less one button).
      if (WalletOf(run->t->prefs) != before) {
        spending_.insert(b);
        run.reset();
        continue;
      }
      Scene& after = run->t->scene();
      const std::string next = Signature(after);
      if (trace_)
        std::cout << "    " << Where(path) << " > " << b << ": "
                  << (next == here        ? "same screen"
                      : seen_.count(next) ? "a screen seen"
                                          : "a new screen")
                  << "\n";
      if (next == here) continue;  // same screen, still usable for the next button
      if (HasDialog(after)) dialogOf_[qualified] = next;
      if (next == from && hereIsDialog) closer_[here] = b;
      std::vector<std::string> longer = path;
      longer.push_back(b);
      if (seen_.insert(next).second) {
        if (static_cast<int>(seen_.size()) > maxScreens_) {
          ADD_FAILURE() << Where(path) << ": more than " << maxScreens_
                        << " screens; raise the bound if the scene really has that many";
          stopped_ = true;
          return;
        }
        // A dialog is walked at once, on the game that opened it, so the way it closes is
        // known before the next button here opens it again; a panel or a tab waits until every
        // button here has been pressed, so that it is walked from its nearest start.
        if (HasDialog(after)) {
          Visit(longer, here, std::move(run));
        } else {
          later.push_back(longer);
          run.reset();
        }
        continue;
      }
      // A screen seen, perhaps with other texts (another item's purchase window).
      Check(*run->t, longer);
      // Back to this screen without building the scene again, where a press is known to lead
      // back: the way a dialog seen before closed then, or the button that opened this screen
      // (a tab from another tab).
      auto c = closer_.find(next);
      const std::string back = c != closer_.end() ? c->second : opener;
      if (!back.empty() && ClickByName(after, back) == ClickResult::Clicked) {
        run->t->Frames(kSettleFrames);
        if (!run->left && WalletOf(run->t->prefs) == before && Signature(run->t->scene()) == here)
          continue;
      }
      run.reset();
    }
    run.reset();
    for (const std::vector<std::string>& next : later)
      Visit(next, here, nullptr);
  }

  const Entry& entry_;
  const TextMetrics& metrics_;
  // HAULYARD_WALK_TRACE=1 tells what each press did, for a walk that misses a screen.
  const bool trace_ = std::getenv("HAULYARD_WALK_TRACE") != nullptr;
  int maxDepth_ = 0;
  int maxScreens_ = 0;
  bool stopped_ = false;
  std::set<std::string> seen_;
  std::set<std::string> seenFaults_;
  std::map<std::string, std::string> dialogOf_;  // a button, and the dialog it opened
  std::map<std::string, std::string> closer_;    // a dialog, and the button that closes it
  std::set<std::string> leaving_;
  std::set<std::string> spending_;
  std::vector<std::string> faults_;
  std::vector<std::vector<std::string>> screens_;
};

// Every screen of every scene, opened the way a player opens it (pressing the buttons a player
// can press, from each scene's start and each result screen), holds at four screen sizes: no
// two pressable widgets overlap, nothing reaches past the window's edge, every text fits its
// widget as the window draws it, and no text is under 12 px high at 1280×800. One walk per
// entry, so the walks run side by side.
class EveryScreenLayout : public ::testing::TestWithParam<size_t> {};

TEST_P(EveryScreenLayout, HoldsAtEachScreenSize) {
  const std::vector<Entry> entries = Entries();
  const Entry& e = entries.at(GetParam());
  TextMetrics metrics;
  std::string error;
  ASSERT_TRUE(metrics.Load(error)) << error;
  ScreenWalk walk(e, metrics);
  walk.Walk(e.depth, 150);
  std::cout << e.scene << " (" << e.variant << "): " << walk.screens().size() << " screens at "
            << std::size(kScreens) << " sizes\n";
  for (const auto& p : walk.screens())
    std::cout << "  " << walk.Where(p) << "\n";
  std::cout << "  not followed, as they leave the scene:";
  for (const std::string& b : walk.leaving())
    std::cout << " " << b;
  std::cout << "\n  not followed, as they spend or earn coins:";
  for (const std::string& b : walk.spending())
    std::cout << " " << b;
  std::cout << "\n";
  EXPECT_GT(walk.screens().size(), 0u);
  std::string all;
  for (const std::string& f : walk.faults())
    all += f + "\n";
  EXPECT_TRUE(walk.faults().empty()) << walk.faults().size() << " faults:\n" << all;
}

std::string EntryName(const ::testing::TestParamInfo<size_t>& info) {
  const Entry e = Entries().at(info.param);
  std::string name = e.scene + "_" + e.variant;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScreenLayout, ::testing::Range<size_t>(0, Entries().size()),
                         EntryName);

}  // namespace
}  // namespace hy
