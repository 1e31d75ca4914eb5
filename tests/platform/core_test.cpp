// The object model, lifecycle, scheduling and scene loading of the runtime.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/registration.h"
#include "platform/engine_steps.h"
#include "platform/runtime.h"

namespace dc {
namespace {

// Runs the engine frame by frame and checks what its objects, timers and scene files do. Probe's
// hooks add "id.hook" strings to this shared list, so a test can compare the order of calls as
// plain text; CoreTest empties it before each test. CoreTest works on a scene built in code,
// SceneFiles on a small asset folder written to disk. Destruction and loadScene take effect at the
// end of a frame, so the tests step the engine before they look at the outcome.
std::vector<std::string> g_calls;

// Records its hooks by name but only counts update, so the list of calls stays the same length
// however many frames a test steps.
class Probe : public Component {
 public:
  std::string id = "p";
  int counter = 0;
  float speed = 1;
  Ref<GameObject> target;
  void awake() override { g_calls.push_back(id + ".awake"); }
  void onEnable() override { g_calls.push_back(id + ".onEnable"); }
  void start() override { g_calls.push_back(id + ".start"); }
  void update() override { ++updates; }
  void onDisable() override { g_calls.push_back(id + ".onDisable"); }
  void onDestroy() override { g_calls.push_back(id + ".onDestroy"); }
  void bump() { ++counter; }
  void add(int n) { counter += n; }
  void setSpeed(float s) { speed = s; }
  // The first entry is written inside startCoroutine itself, the second only once the wait of one
  // game second is over. A test can thus tell a sequence that started from one that finished.
  Coroutine seq() {
    g_calls.push_back(id + ".seq0");
    co_await wait(1.0);
    g_calls.push_back(id + ".seq1");
  }
  int updates = 0;
};

// These strings are the names by which scene files set fields and by which invoke and sendMessage
// find methods. Renaming one here breaks the JSON and the calls by name in the tests below, with
// no compile error.
DC_REGISTER(Probe, c) {
  c.field("id", &Probe::id)
      .field("counter", &Probe::counter)
      .field("speed", &Probe::speed)
      .field("target", &Probe::target)
      .method("bump", &Probe::bump)
      .method("add", &Probe::add)
      .method("setSpeed", &Probe::setSpeed)
      .method("seq", &Probe::seq);
}

// Moves its object to the persistent scene as it wakes, as the ad manager does.
class Keeper : public Component {
 public:
  // The move happens while the engine is still waking the scene's roots, so it changes the list of
  // roots during that pass.
  void awake() override { GameObject::dontDestroyOnLoad(&gameObject()); }
};
DC_REGISTER(Keeper, c) {}

// A class with no hooks at all costs nothing per frame.
class Plain : public Component {};
DC_REGISTER(Plain, c) {}

constexpr double kDt = 1.0 / 60;

// The engine is built from cfg, so cfg must stay declared before it. The test framework makes a
// new fixture for each test, and with it a new engine.
struct CoreTest : ::testing::Test {
  EngineConfig cfg = EngineConfig::codeOnly();
  Engine engine{cfg};
  GameObject* root = nullptr;

  void SetUp() override {
    g_calls.clear();
    Log::clear();
    auto scene = std::make_unique<Scene>("Test", 0);
    // The scene owns the object; root is only a borrowed pointer, good until the object is
    // destroyed or its scene is replaced.
    root = scene->addRoot(std::make_unique<GameObject>("Root"));
    engine.runScene(std::move(scene));
  }
  void steps(int n) { test::steps(engine, n); }
  // On an active object addComponent runs awake and onEnable before it returns, so those two are
  // recorded under the default id "p". On an inactive object they come later and carry the id
  // given here.
  Probe* probe(GameObject* go, std::string id) {
    auto* p = go->addComponent<Probe>();
    p->id = std::move(id);
    return p;
  }
};

TEST_F(CoreTest, HooksRunInOrderAndOnce) {
  auto* p = probe(root, "a");  // awake+onEnable ran with the id unset
  p->setEnabled(false);
  p->setEnabled(true);
  steps(2);
  // The start hook waits for the first frame, so it comes after the switch off and on and runs
  // once, although onEnable ran twice.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.awake", "p.onEnable", "a.onDisable", "a.onEnable", "a.start"}));
  EXPECT_EQ(p->updates, 2);
  GameObject::destroy(root);
  EXPECT_TRUE(root->components().size() == 1);  // deferred to the end of the frame
  steps(1);
  EXPECT_EQ(g_calls.back(), "a.onDestroy");
  EXPECT_EQ(g_calls[g_calls.size() - 2], "a.onDisable");
}

TEST_F(CoreTest, InactiveObjectsAwakeWhenFirstActivated) {
  auto* child = GameObject::create("Child");
  child->setParent(root);
  root->setActive(false);
  auto* p = probe(child, "c");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  root->setActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  // Both entries carry "c" and not "p": the hooks had not run when probe set the id, which shows
  // they waited for the activation.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.onEnable"}));
  steps(1);
  EXPECT_EQ(p->updates, 1);
  root->setActive(false);
  steps(3);
  EXPECT_EQ(p->updates, 1);
  EXPECT_EQ(g_calls.back(), "c.onDisable");
}

TEST_F(CoreTest, ARootLeavingForThePersistentSceneSkipsNoOtherRoot) {
  auto scene = std::make_unique<Scene>("Next", 1);
  scene->addRoot(std::make_unique<GameObject>("Keep"))->addComponent<Keeper>();
  // After stands right behind Keep in the list of roots. If the waking pass went on by index once
  // Keep had left, After would slide into the place already visited and never wake.
  GameObject* after = scene->addRoot(std::make_unique<GameObject>("After"));
  auto* p = probe(after, "after");
  engine.runScene(std::move(scene));
  EXPECT_TRUE(after->activeInHierarchy());
  EXPECT_TRUE(p->isActiveAndEnabled());
  EXPECT_EQ(engine.persistentScene().findPath("Keep")->name(), "Keep");
}

TEST_F(CoreTest, RootsLeaveInAnyOrderAndTheRestKeepTheirs) {
  // Roots named 0..7 after "Root"; each case removes some, by destruction or
  // by moving to the persistent scene, and the rest keep their order.
  struct Case {
    const char* what;
    std::vector<int> destroyed, kept;
    std::string left;
  };
  const Case cases[] = {
      {"first, middle and last", {0, 4, 7}, {}, "Root 1 2 3 5 6"},
      {"every one", {0, 1, 2, 3, 4, 5, 6, 7}, {}, "Root"},
      {"from the back", {7, 6, 5}, {}, "Root 0 1 2 3 4"},
      {"kept across loads", {2}, {5, 0}, "Root 1 3 4 6 7"},
  };
  for (const auto& c : cases) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 8; ++i) made.push_back(GameObject::create(std::to_string(i)));
    // The numbers are positions in made, not in the scene's list, so they stay right while roots
    // leave. For the last case 2 is destroyed and 5 and 0 are moved, which leaves 1 3 4 6 7 behind
    // Root.
    for (int i : c.destroyed) GameObject::destroy(made[static_cast<std::size_t>(i)]);
    for (int i : c.kept) GameObject::dontDestroyOnLoad(made[static_cast<std::size_t>(i)]);
    steps(1);
    std::string left;
    for (const auto& r : engine.activeScene()->roots()) left += (left.empty() ? "" : " ") + r->name();
    EXPECT_EQ(left, c.left) << c.what;
    // The count and the list must agree after removals, so a slot left empty by a departed root
    // may not show in either.
    EXPECT_EQ(engine.activeScene()->rootCount(), engine.activeScene()->roots().size()) << c.what;
    for (int i : c.kept) EXPECT_TRUE(engine.persistentScene().findPath(std::to_string(i))) << c.what;
    // Back to the fixture's one root for the next case.
    for (const auto& r : engine.activeScene()->roots())
      if (r.get() != root) GameObject::destroy(r.get());
    // Destroying inside the loop does not disturb the walk, because the objects leave the list
    // only in the step that follows.
    for (const auto& r : engine.persistentScene().roots()) GameObject::destroy(r.get());
    steps(1);
  }
}

// A remembered look-up by tag answers as a fresh one after every change that
// can move the answer: (de)activation of the object or an ancestor, tags
// given and taken, the walk's order changed by re-parenting or a root moving
// to the persistent scene, destruction and a scene switch.
TEST_F(CoreTest, TagLookupAnswersAsAFreshLookUp) {
  // One look-up object serves the whole script, so at each step it may still hold the answer of
  // the step before. A change that fails to make it look again shows up as a wrong object.
  TagLookup look("Cam");
  auto tagged = [](const char* name, GameObject* parent = nullptr) {
    GameObject* g = GameObject::create(name);
    g->setTag("Cam");
    if (parent) g->setParent(parent);
    return g;
  };
  GameObject *a = nullptr, *b = nullptr, *c = nullptr, *holder = nullptr;
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* want;  // the name found, or "-" for none
  };
  const std::vector<Step> script = {
      {"none tagged yet", [] {}, "-"},
      {"a tagged root", [&] { a = tagged("A"); }, "A"},
      {"a later one", [&] { b = tagged("B"); }, "A"},
      {"a switched off", [&] { a->setActive(false); }, "B"},
      {"a back on", [&] { a->setActive(true); }, "A"},
      {"a under a holder switched off",
       [&] {
         holder = GameObject::create("Holder");
         a->setParent(holder);
         holder->setActive(false);
       },
       "B"},
      {"the holder moved before every root",
       [&] {
         // The walk visits a parent's whole subtree before the next root. With the holder under
         // the first root, the order is Root, Holder, A and then B, so A is found first again.
         holder->setActive(true);
         holder->setParent(root);
       },
       "A"},
      {"a re-tagged", [&] { a->setTag("Other"); }, "B"},
      {"c made under b", [&] { c = tagged("C", b); }, "B"},
      {"c moved from under b to under the first root", [&] { c->setParent(root); }, "C"},
      {"c destroyed, not yet gone", [&] { GameObject::destroy(c); }, "C"},
      {"c gone at the end of the frame", [&] { steps(1); }, "B"},
      {"a given the tag back", [&] { a->setTag("Cam"); }, "A"},
      {"the holder kept across loads, after b",
       [&] {
         // Once the holder is in the persistent scene, B wins although A has the tag as well: the
         // active scene is searched before the persistent one.
         holder->setParent(nullptr);
         GameObject::dontDestroyOnLoad(holder);
       },
       "B"},
      {"another scene, the holder kept", [&] { engine.runScene(std::make_unique<Scene>("Other", 1)); }, "A"},
      {"nothing left",
       [&] {
         GameObject::destroy(holder);
         steps(1);
       },
       "-"},
  };
  for (const Step& s : script) {
    s.change();
    // The expected name checks the plain search, and the plain search then checks the remembered
    // one, so a failure tells which of the two is wrong.
    GameObject* fresh = GameObject::findWithTag("Cam");
    EXPECT_EQ(fresh ? fresh->name() : "-", s.want) << s.what;
    EXPECT_EQ(look.get(), fresh) << s.what;
    EXPECT_EQ(look.get(), fresh) << s.what << " (asked again)";
  }
}

TEST_F(CoreTest, RefsReadEmptyOnceTargetIsDestroyed) {
  auto* go = GameObject::create("Gone");
  Ref<GameObject> ref(go);
  Ref<Probe> pref(probe(go, "g"));
  GameObject::destroy(go);
  // The object lives on until the end of the frame, so the handle still reads as set right after
  // destroy.
  EXPECT_TRUE(ref);
  steps(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  // A new object reusing the slot does not revive the old handle.
  auto* other = GameObject::create("Other");
  EXPECT_FALSE(ref);
  // Guards against a handle that compares only the slot number and would then return the new
  // object.
  EXPECT_NE(ref.get(), other);
}

TEST(ObjectTable, ReusesFreedSlotsUnderANewGeneration) {
  EXPECT_EQ(ObjectTable::lookup({}), nullptr);
  EXPECT_EQ(ObjectTable::lookup({0, 1}), nullptr);  // slot 0 is never live, whatever the generation
  EXPECT_EQ(ObjectTable::lookup({~0u, 1}), nullptr);
  // Other objects may be alive already, so the count is compared with this starting value and not
  // with zero.
  const std::size_t live = ObjectTable::liveCount();
  auto first = std::make_unique<GameObject>("First");
  const ObjectHandle old = first->handle();
  EXPECT_EQ(ObjectTable::liveCount(), live + 1);
  first.reset();
  EXPECT_EQ(ObjectTable::liveCount(), live);
  auto second = std::make_unique<GameObject>("Second");
  EXPECT_EQ(second->handle().index, old.index);  // the freed slot is taken again
  // The raised generation is what tells the two apart: both handles have the same index, but only
  // the one with the current generation finds an object.
  EXPECT_EQ(second->handle().generation, old.generation + 1);
  EXPECT_EQ(ObjectTable::lookup(old), nullptr);
  // If remove looked at the index alone, this call would drop the entry of the second object,
  // which uses the same slot.
  ObjectTable::remove(old);  // a stale handle frees nothing
  EXPECT_EQ(ObjectTable::lookup(second->handle()), second.get());
}

TEST(ObjectTable, RefsSurviveTheTableGrowing) {
  auto first = std::make_unique<GameObject>("First");
  Ref<GameObject> ref(first.get());
  std::vector<std::unique_ptr<GameObject>> many;
  // Handles hold an index and a generation, not an address in the table, so they must still find
  // their objects after the storage has moved.
  for (int i = 0; i < 5000; ++i) many.push_back(std::make_unique<GameObject>("Many"));  // moves the slot storage
  EXPECT_EQ(ref.get(), first.get());
  for (const auto& g : many) EXPECT_EQ(Ref<GameObject>(g.get()).get(), g.get());
  many.clear();
  EXPECT_EQ(ref.get(), first.get());
}

TEST_F(CoreTest, EventsDropHandlersOfDestroyedOwners) {
  Event<int> ev;
  int calls = 0, free = 0;
  auto* go = GameObject::create("Listener");
  auto* p = probe(go, "l");
  ev.subscribe(p, [&](int v) { calls += v; });
  // With no owner there is no object whose end could drop this handler, so it is called by both
  // invokes and is the one left in the event.
  ev.subscribe(nullptr, [&](int) { ++free; });
  ev.invoke(1);
  GameObject::destroy(go);
  steps(1);
  ev.invoke(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(free, 2);
  // The dead owner's entry is removed from the event and not merely passed over.
  EXPECT_EQ(ev.size(), 1u);
}

TEST_F(CoreTest, SequencesWaitOnGameTimeAndStopWithTheirObject) {
  auto* go = GameObject::create("Seq");
  auto* p = probe(go, "s");
  p->startCoroutine(p->seq());
  EXPECT_EQ(g_calls.back(), "s.seq0");
  engine.setTimeScale(0);
  // Sequences are measured in game time, so at a time scale of 0 even 120 frames leave the
  // one-second wait unfinished.
  steps(120);  // two real seconds, no game time
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "s.seq1"), 0);
  engine.setTimeScale(1);
  // 61 frames make about 1.017 s, one frame more than the wait, so rounding in the sum of 1/60
  // steps cannot decide the result.
  steps(61);
  EXPECT_EQ(g_calls.back(), "s.seq1");

  // Disabling only the component keeps the sequence; deactivating stops it.
  g_calls.clear();
  p->startCoroutine(p->seq());
  p->setEnabled(false);
  steps(61);
  EXPECT_EQ(g_calls.back(), "s.seq1");
  p->setEnabled(true);
  g_calls.clear();
  p->startCoroutine(p->seq());
  go->setActive(false);
  // Switching the object on again does not bring the sequence back; it has to be started anew.
  go->setActive(true);
  steps(61);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "s.seq1"), 0);
  // Starting on an inactive object is refused with a log line.
  go->setActive(false);
  p->startCoroutine(p->seq());
  EXPECT_TRUE(Log::contains("Coroutine couldn't be started because the game object 'Seq' is inactive!"));
}

TEST_F(CoreTest, RealtimeWaitsIgnoreGameSpeed) {
  auto* p = probe(root, "r");
  bool done = false;
  // The captures live in the lambda object and not in the coroutine's frame, so seq must remain a
  // named local that outlives the sequence.
  auto seq = [&]() -> Coroutine {
    co_await waitRealtime(0.5);
    done = true;
  };
  p->startCoroutine(seq());
  engine.setTimeScale(0);
  // 29 frames are about 0.483 s, just short of the half second; the two frames after them reach
  // 0.517 s.
  steps(29);
  EXPECT_FALSE(done);
  steps(2);
  EXPECT_TRUE(done);
}

TEST_F(CoreTest, DelayedCallsByNameRepeatAndCancel) {
  auto* p = probe(root, "i");
  p->invoke("bump", 0.5);
  // The repeats fall due at 1.0, 1.25 and 1.5 s. After 31, 61 and 76 frames, or 0.517, 1.017 and
  // 1.267 s, the counter is 1, 2 and 3; the call at 1.5 s is cancelled.
  p->invokeRepeating("bump", 1.0, 0.25);
  EXPECT_TRUE(p->isInvoking("bump"));
  steps(31);  // 0.5 s passed
  EXPECT_EQ(p->counter, 1);
  steps(30);  // 1.0 s: the repeat starts
  EXPECT_EQ(p->counter, 2);
  steps(15);
  EXPECT_EQ(p->counter, 3);
  // Without a name it cancels every pending call of this component.
  p->cancelInvoke();
  steps(60);
  EXPECT_EQ(p->counter, 3);
  p->invoke("noSuchMethod", 0);
  // The unknown name is reported by invoke itself, before any frame has run.
  EXPECT_TRUE(Log::contains("noSuchMethod"));
}

TEST_F(CoreTest, SendMessageCoercesArguments) {
  auto* p = probe(root, "m");
  EXPECT_EQ(root->sendMessage("add", Arg{3}), 1);
  EXPECT_EQ(root->sendMessage("setSpeed", Arg{2}), 1);  // int to float
  // Text is not turned into a number: the method is not called, the result is 0, and the counter
  // stays at 3.
  EXPECT_EQ(root->sendMessage("add", Arg{std::string("x")}), 0);
  EXPECT_EQ(root->sendMessage("missing"), 0);
  EXPECT_EQ(p->counter, 3);
  EXPECT_FLOAT_EQ(p->speed, 2.0f);
  // A method returning a sequence starts it.
  root->sendMessage("seq");
  EXPECT_EQ(g_calls.back(), "m.seq0");
}

TEST_F(CoreTest, HooklessClassesJoinNoList) {
  root->addComponent<Plain>();
  EXPECT_EQ(TypeRegistry::instance().find("Plain")->hooks, 0u);
  // Tests a single bit, since Probe overrides other hooks too and the full mask holds more than
  // Update.
  EXPECT_EQ(TypeRegistry::instance().find("Probe")->hooks & hook::Update, hook::Update);
}

TEST_F(CoreTest, TransformsComposeWithParents) {
  auto* child = GameObject::create("C");
  root->setLocalPosition({10, 0, 0});
  root->setLocalEulerAngles({0, 90, 0});
  // With false the child keeps its local values, and the next line then places it relative to the
  // parent.
  child->setParent(root, false);
  child->setLocalPosition({0, 0, 1});
  const Vec3 p = child->position();
  // The parent's quarter turn about y carries the child's local +z onto +x, so 10 + 1 gives x = 11
  // and z = 0.
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  child->setParent(nullptr, true);  // keeps its world place
  EXPECT_NEAR(child->position().x, 11, 1e-4);
  const Vec3 e =
      quatFromEuler({10, 20, 30}) == quatFromEuler({10, 20, 30}) ? eulerFromQuat(quatFromEuler({10, 20, 30})) : Vec3(0);
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
}

// ---- scene files ------------------------------------------------------------------

struct SceneFiles : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    // Process id and test name together give each test its own folder, so tests running side by
    // side do not touch each other's files.
    dir = std::filesystem::temp_directory_path() / ("dc_scene_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    write("assets.json", R"({"audio": {"click": 0.2}})");
    // The target "Right" must lead to the sibling within the same copy of the prefab, so for the
    // copy named P1 it becomes P1/Right.
    write("prefabs/Pair.json", R"({"name": "Pair", "children": [
        {"name": "Left", "components": [{"type": "Probe", "fields": {"id": "left", "target": "Right"}}]},
        {"name": "Right"}]})");
    write("scenes/build.json",
          R"({"scenes": [{"name": "One", "file": "one.json"}, {"name": "Two", "file": "two.json"}]})");
    // The path "../../Keep" climbs from B to A, then to the top of the scene, and goes down to
    // Keep. The override reaches the Probe on Left inside the prefab copy and sets its counter to
    // 7.
    write("scenes/one.json", R"({"objects": [
        {"name": "Keep", "components": [{"type": "Probe", "fields": {"id": "keep", "counter": 2}}]},
        {"name": "A", "tag": "Player", "position": [1, 2, 3], "children": [
          {"name": "B", "active": false, "components": [{"type": "Probe", "fields": {"id": "b", "target": "../../Keep"}}]}]},
        {"prefab": "Pair", "name": "P1", "overrides": [{"path": "Left", "component": "Probe", "fields": {"counter": 7}}]}]})");
    write("scenes/two.json", R"({"objects": [{"name": "Second"}]})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Opening a file does not create folders, so SetUp has to make scenes and prefabs before the
  // first write.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  EngineConfig config() {
    EngineConfig c;
    c.assetsDir = dir;
    return c;
  }
};

TEST_F(SceneFiles, LoadsObjectsReferencesAndPrefabs) {
  Engine e(config());
  auto err = e.loadSceneNow(0);
  // loadSceneNow hands back an error instead of throwing, and an empty result means success.
  // Stopping here keeps the lines below from using a scene that never loaded.
  ASSERT_FALSE(err) << err->what();
  Scene* s = e.activeScene();
  ASSERT_EQ(s->name(), "One");
  GameObject* b = s->findPath("A/B");
  ASSERT_TRUE(b);
  // B is inactive, yet findPath returns it and its reference is filled in like that of an active
  // object.
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(b->getComponent<Probe>()->target.get(), s->findPath("Keep"));
  auto* left = s->findPath("P1/Left")->getComponent<Probe>();
  EXPECT_EQ(left->counter, 7);
  EXPECT_EQ(left->target.get(), s->findPath("P1/Right"));
  EXPECT_EQ(s->findPath("A")->position(), Vec3(1, 2, 3));
  EXPECT_EQ(GameObject::findWithTag("Player"), s->findPath("A"));
}

TEST_F(SceneFiles, PersistentObjectsSurviveLoads) {
  Engine e(config());
  ASSERT_FALSE(e.loadSceneNow("One"));
  GameObject* keep = e.activeScene()->findPath("Keep");
  GameObject::dontDestroyOnLoad(keep);
  // A handle is used because A dies with its scene, and a raw pointer could not tell that
  // afterwards.
  Ref<GameObject> a(e.activeScene()->findPath("A"));
  e.loadScene("Two");
  EXPECT_EQ(e.activeScene()->name(), "One");  // switches at the end of the frame
  e.step(kDt);
  EXPECT_EQ(e.activeScene()->name(), "Two");
  EXPECT_FALSE(a);
  EXPECT_EQ(GameObject::find("Keep"), keep);
}

TEST_F(SceneFiles, BackgroundLoadHoldsActivation) {
  Engine e(config());
  ASSERT_FALSE(e.loadSceneNow(0));
  auto op = e.loadSceneAsync(1);
  op->allowSceneActivation = false;
  for (int i = 0; i < 10; ++i) e.step(kDt);
  // While activation is held back, progress stops at 0.9 and the old scene keeps running, however
  // many frames pass.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(e.activeScene()->name(), "One");
  op->allowSceneActivation = true;
  e.step(kDt);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(e.activeScene()->buildIndex(), 1);
}

TEST_F(SceneFiles, FieldOverridesApplyBeforeTheFirstHook) {
  Engine e(config());
  const ClassInfo* probe = TypeRegistry::instance().find("Probe");
  e.addFieldOverride(*probe, *probe->findField("counter"), 42);
  ASSERT_FALSE(e.loadSceneNow(0));
  // The scene file gives Keep a counter of 2, so 42 shows that the override wins over the file.
  // The next check shows that it also replaces the class's own default of 0 for a component added
  // in code.
  EXPECT_EQ(e.activeScene()->findPath("Keep")->getComponent<Probe>()->counter, 42);
  EXPECT_EQ(GameObject::create("X")->addComponent<Probe>()->counter, 42);
}

TEST_F(SceneFiles, BrokenFilesAreRefusedWithFileAndPlace) {
  struct Case {
    const char* text;
    const char* where;
    const char* why;
  } cases[] = {
      {"{\"objects\": [", "byte", "not valid JSON"},
      {"[]", "/", "expected an object"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
       "unknown component class"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"bogus": 1}}]}]})",
       "/objects/0/components/0/fields/bogus", "no field"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"counter": "ten"}}]}]})",
       "/objects/0/components/0/fields/counter", "expected an integer"},
      {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"target": "Nowhere"}}]}]})",
       "/objects/0/components/0/fields/target", "no object at path \"Nowhere\""},
      {R"({"objects": [{"name": "X", "position": [1, 2]}]})", "/objects/0/position", "expected [x, y, z]"},
      {R"({"objects": [{"name": "X", "colour": 1}]})", "/objects/0/colour", "unknown key"},
      {R"({"objects": [{"prefab": "Missing"}]})", "/objects/0/prefab", "cannot open"},
      {R"({"objects": [{"prefab": "../x"}]})", "/objects/0/prefab", "bad prefab name"},
      {R"({"objects": [{"prefab": "Pair", "overrides": [{"path": "Nope", "active": false}]}]})",
       "/objects/0/overrides/0/path", "has no object"},
  };
  for (const auto& c : cases) {
    write("scenes/two.json", c.text);
    // A new engine for each case reads the rewritten two.json, and scene One is loaded first so
    // that there is a running scene for the failed load to leave alone.
    Engine e(config());
    ASSERT_FALSE(e.loadSceneNow(0));
    auto err = e.loadSceneNow(1);
    ASSERT_TRUE(err) << c.text;
    // Faults in naming or overriding a prefab are also reported against the scene file that asks
    // for it.
    EXPECT_NE(err->file.find("two.json"), std::string::npos) << c.text;
    EXPECT_NE(err->where.find(c.where), std::string::npos) << c.text << " -> " << err->what();
    EXPECT_NE(std::string(err->what()).find(c.why), std::string::npos) << c.text << " -> " << err->what();
    EXPECT_EQ(e.activeScene()->name(), "One") << "the running scene stays";
  }
}

}  // namespace
}  // namespace dc
