// The objective markers, their completion events and the objective strip,
// in scenes built in code. Trigger entries are the hook the physics step
// calls, given the entering collider.
#include <string>
#include <vector>

#include "career/level_object.h"
#include "career/objective_strip.h"
#include "career/pick_point_objective.h"
#include "career/remove_ice_objective.h"
#include "controls/code_scene.h"
#include "platform/bodies/box_collider.h"
#include "platform/core/registration.h"
#include "platform/media/animation.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui.h"

namespace dc::test {
namespace {

// Hears the completion event and keeps the markers it was given; never
// unsubscribes by itself.
class CompletionProbe : public Component {
 public:
  // The tests compare these pointers only by address and by count, so an entry may outlive the
  // marker it names.
  std::vector<GameObject*> heard;
  void hear(GameObject* marker) { heard.push_back(marker); }
  // Does the same as hear, but as a second method it gives the event a handler on the same target
  // that must be kept apart from hear.
  void hearToo(GameObject* marker) { heard.push_back(marker); }
};

// Both events are static members shared by every marker, so they outlast a scene. TearDown empties
// them because probes stay subscribed and would otherwise carry over. Tests that loop over cases
// call TearDown and SetUp themselves to get a fresh scene and empty events for each row.
class Objectives : public CodeScene {
 protected:
  void SetUp() override { open(); }
  void TearDown() override {
    LevelObject::Objective_Complete.clear();
    LevelObject::Objective_triggered.clear();
    CodeScene::TearDown();
  }

  // Subscribes at once, so a probe made before run() also hears completions that happen while the
  // scene starts. It listens to Objective_Complete only; a test of Objective_triggered has to
  // subscribe its own probe.
  CompletionProbe* probe(const std::string& name = "Probe") {
    auto* p = obj(name)->addComponent<CompletionProbe>();
    LevelObject::Objective_Complete.subscribe<&CompletionProbe::hear>(*p);
    return p;
  }
  // A marker with its trigger box, child 0 grouping two visible parts, and
  // child 1 (destroyed at completion) and child 2 (hidden then).
  template <class T>
  T* marker(const std::string& name) {
    // The order of creation fixes the child indexes the markers work by: Parts is 0, Arrow is 1,
    // Glow is 2. Adding a child in between would shift what gets destroyed and what gets hidden.
    GameObject* m = obj(name);
    GameObject* parts = obj("Parts", m);
    obj("Beacon", parts);
    obj("Ring", parts);
    obj("Arrow", m);
    obj("Glow", m);
    m->addComponent<BoxCollider>()->setIsTrigger(true);
    return m->addComponent<T>();
  }
  // Something entering the marker's trigger, tagged.
  Collider& entering(const std::string& tag) {
    // The counter gives each object its own name, starting with Entering1, which the base marker
    // test looks for in the log. It belongs to the fixture object, so SetUp within a looped test
    // does not restart it.
    GameObject* g = obj("Entering" + std::to_string(++entered_));
    g->setTag(tag);
    return *g->addComponent<BoxCollider>();
  }
  // True only while both parts are active themselves; the state of the Parts group is not looked
  // at. False therefore means at least one part is hidden, not necessarily both.
  static bool partsShown(const LevelObject& m) {
    const GameObject* parts = m.gameObject().child(0);
    return parts->child(0)->activeSelf() && parts->child(1)->activeSelf();
  }

 private:
  int entered_ = 0;
};

// ---- pick points

TEST_F(Objectives, PickPointWrongTagOnlyActivatesNextAndTheRightTagCompletes) {
  auto* p = marker<PickPointObjective>("Point");
  p->ObjectTag = "Player";
  GameObject* next = obj("Next", nullptr, false);
  GameObject* effect = obj("Effect", nullptr, false);
  p->next = next;
  p->PlayAnimationObject = effect;
  CompletionProbe* heard = probe();
  run();

  // The lower-case tag misses "Player", so this entry brings out next and the effect but leaves
  // the marker armed: no event, collider on, parts visible. The second entry can then still
  // complete it.
  p->onTriggerEnter(entering("player"));  // tags compare exactly
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(heard->heard.empty());
  EXPECT_TRUE(p->getComponent<BoxCollider>()->enabled());
  EXPECT_TRUE(partsShown(*p));

  p->onTriggerEnter(entering("Player"));
  ASSERT_EQ(heard->heard.size(), 1u);
  EXPECT_EQ(heard->heard[0], &p->gameObject());
  EXPECT_FALSE(p->getComponent<BoxCollider>()->enabled());
  EXPECT_FALSE(p->gameObject().child(0)->child(0)->activeSelf());
  EXPECT_FALSE(p->gameObject().child(0)->child(1)->activeSelf());
  EXPECT_EQ(Log::count("child name:Parts"), 2);
  EXPECT_FALSE(p->gameObject().child(2)->activeSelf());
  // Destruction takes effect in the step, so Glow is still child 2 in the check above and moves
  // down to child 1 only after this.
  steps(1);
  ASSERT_EQ(p->gameObject().childCount(), 2u);
  EXPECT_EQ(p->gameObject().child(1)->name(), "Glow");  // child 1 destroyed
}

TEST_F(Objectives, PickPointWithoutNextLeavesItsEffectAlone) {
  auto* p = marker<PickPointObjective>("Point");
  GameObject* effect = obj("Effect", nullptr, false);
  p->PlayAnimationObject = effect;
  run();
  // ObjectTag is left at its default here, and an entry tagged "Default" completes the marker, as
  // the disabled collider shows. The effect stays hidden because it is tied to next being set.
  p->onTriggerEnter(entering("Default"));
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_FALSE(p->getComponent<BoxCollider>()->enabled());
}

// No ObjectiveStrip component and no reference to the strip are set up: the marker has to find the
// object and its label by itself. The text appears on start, without any entry.
TEST_F(Objectives, PickPointPutsItsTextOnTheStripAndPlaysIt) {
  GameObject* strip = obj("ObjectiveStrip");
  auto* anim = strip->addComponent<Animation>();
  anim->addClip("Slide", 3);
  anim->defaultClip = "Slide";
  // With automatic play off, a playing clip can only mean that the marker started it.
  anim->playAutomatically = false;
  Text* label = obj("Label", strip)->addComponent<Text>();
  auto* p = marker<PickPointObjective>("Point");
  p->ShowText = "Reach the depot";
  run();
  EXPECT_EQ(label->text, "Reach the depot");
  EXPECT_TRUE(anim->isPlaying("Slide"));
}

// ---- block removal

TEST_F(Objectives, BlockRemovalCountsTaggedBlocksAndCompletesAgainAtZero) {
  // In the first row the blocks take the count 3, 2, 1, 0 and "Player" leaves it alone, so the
  // fourth entry completes. The fifth finds the count at zero: it completes again and its block
  // survives. In the second row the count starts at zero, so even "Player" completes.
  struct Case {
    int blocks;
    std::vector<const char*> tags;  // entering in order
    std::vector<int> heardAfter;    // completions heard after each entry
    std::vector<bool> destroyed;    // each entering object destroyed
  } cases[] = {
      {3, {"block", "Player", "block", "block", "block"}, {0, 0, 0, 1, 2}, {true, false, true, true, false}},
      {0, {"Player", "block"}, {1, 2}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocks);
    TearDown();
    SetUp();
    auto* m = marker<RemoveIceObjective>("Ice");
    m->NumberOFBlockToRemove = c.blocks;
    GameObject* next = obj("Next", nullptr, false);
    m->next = next;
    CompletionProbe* heard = probe();
    run();
    // A Ref turns empty once its object is destroyed, so the check after the step can ask which
    // blocks are gone without touching freed objects.
    std::vector<Ref<GameObject>> entered;
    for (std::size_t i = 0; i < c.tags.size(); ++i) {
      Collider& e = entering(c.tags[i]);
      entered.emplace_back(&e.gameObject());
      m->onTriggerEnter(e);
      EXPECT_EQ(static_cast<int>(heard->heard.size()), c.heardAfter[i]) << "entry " << i;
      EXPECT_EQ(next->activeSelf(), c.heardAfter[i] > 0) << "entry " << i;
    }
    // The count stops at zero and does not go negative, though entries keep coming after
    // completion.
    EXPECT_EQ(m->NumberOFBlockToRemove, 0);
    EXPECT_FALSE(m->getComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(partsShown(*m));
    steps(1);
    for (std::size_t i = 0; i < entered.size(); ++i) EXPECT_EQ(!entered[i], c.destroyed[i]) << "entry " << i;
  }
}

// ---- the events

TEST_F(Objectives, HandlersAreTheirTargetAndMethodAndDieWithTheirTarget) {
  auto* m = marker<PickPointObjective>("Point");
  auto* a = obj("A")->addComponent<CompletionProbe>();
  auto* b = obj("B")->addComponent<CompletionProbe>();
  auto& event = LevelObject::Objective_Complete;
  event.subscribe<&CompletionProbe::hear>(*a);
  event.subscribe<&CompletionProbe::hear>(*b);
  event.subscribe<&CompletionProbe::hear>(*a);
  // Four handlers are now held, since the repeated subscription of a's hear counts twice. Each
  // unsubscribe takes away one, which leaves b's hear and a's hearToo, so one completion adds one
  // marker to each list.
  event.subscribe<&CompletionProbe::hearToo>(*a);
  run();

  // One handler of a's `hear` goes; the other method of a stays.
  event.unsubscribe<&CompletionProbe::hear>(*a);
  event.unsubscribe<&CompletionProbe::hear>(*a);
  event.unsubscribe<&CompletionProbe::hear>(*a);  // none left: nothing happens
  EXPECT_EQ(event.size(), 2u);
  m->ObjectiveCompleted();
  EXPECT_EQ(a->heard.size(), 1u);
  EXPECT_EQ(b->heard.size(), 1u);

  // A listener destroyed while subscribed is never called again.
  const Ref<GameObject> bObject = &b->gameObject();
  GameObject::destroy(bObject.get());
  // The step carries out the destruction, and b's handler goes with it. From here b must not be
  // used; only a's hearToo is left to hear the next completion.
  steps(1);
  EXPECT_EQ(event.size(), 1u);
  m->ObjectiveCompleted();
  EXPECT_EQ(a->heard.size(), 2u);
  EXPECT_TRUE(Log::contains("LevelObject --> ObjectiveCompleted()"));
  event.unsubscribe<&CompletionProbe::hearToo>(*a);
  EXPECT_TRUE(event.empty());
}

TEST_F(Objectives, BaseMarkerAnnouncesEntriesOnlyWhenSomeoneListens) {
  GameObject* g = obj("Marker");
  g->addComponent<BoxCollider>()->setIsTrigger(true);
  auto* m = g->addComponent<LevelObject>();
  auto* p = obj("Probe")->addComponent<CompletionProbe>();
  run();
  EXPECT_TRUE(Log::contains("LevelObject Start() called"));
  m->onTriggerEnter(entering("Player"));  // no listener: skipped
  EXPECT_TRUE(Log::contains("LevelObject -->OnTriggerEnter() called Collided ObjectEntering1"));
  LevelObject::Objective_triggered.subscribe<&CompletionProbe::hear>(*p);
  m->onTriggerEnter(entering("Player"));
  // One entry heard, not two: the announcement skipped while nobody listened is not kept for a
  // later listener.
  ASSERT_EQ(p->heard.size(), 1u);
  EXPECT_EQ(p->heard[0], g);
}

// ---- the strip

class Strip : public Objectives {
 protected:
  ObjectiveStrip* strip = nullptr;
  Animation* anim = nullptr;
  TextMesh3D* text = nullptr;

  // Called by each test rather than by SetUp, so a looped test must call it again after every
  // SetUp; until then the members still point into the old scene.
  void build() {
    GameObject* g = obj("ObjectiveStrip");
    anim = g->addComponent<Animation>();
    anim->addClip("Slide", 3);
    anim->defaultClip = "Slide";
    anim->playAutomatically = false;
    // At the end of the clip the animation calls the method by this name, so the string must match
    // the spelling of ObjectiveStrip's method.
    anim->events.push_back({"Slide", "stipHidden"});
    text = obj("Label", g)->addComponent<TextMesh3D>();
    text->text = "As the scene has it";
    strip = g->addComponent<ObjectiveStrip>();
    strip->textMesh = text;
  }
};

// Levels 1 and 14 still get a text, while 0, 15 and -3 leave the label as the scene had it. The
// double space in level 8's text is part of what is expected.
TEST_F(Strip, StartTextFollowsTheSavedLevel) {
  struct Case {
    int level;
    const char* text;
  } cases[] = {
      {1, "Objective: Tow Car at Destination"},
      {7, "Objective: Tow Bus at Destination"},
      {6, "Objective: Tow Aeroplane at Destination"},
      {8, "Objective:  Tow Car at Destination"},
      {9, "Objective: Tow Jeep at Destination"},
      {14, "Go to Highlighted point"},
      {0, "As the scene has it"},
      {15, "As the scene has it"},
      {-3, "As the scene has it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    // Saved before the strip is built and run, because the strip picks its text as it starts.
    Prefs::setInt("level", c.level);
    build();
    run();
    EXPECT_EQ(text->text, c.text);
  }
}

TEST_F(Strip, ACompletedMarkerSetsTheTextAndAnimatesUnlessItIsTheLast) {
  for (bool last : {false, true}) {
    SCOPED_TRACE(last);
    TearDown();
    SetUp();
    build();
    auto* m = marker<RemoveIceObjective>("Ice");
    m->ObjectiveText = "Ice cleared";
    m->isLastObjective = last;
    run();
    // The block count is left at its default, so this single untagged-as-block entry completes the
    // marker. Being last holds back only the animation; the text changes either way.
    m->onTriggerEnter(entering("Player"));
    EXPECT_EQ(text->text, "Ice cleared");
    EXPECT_EQ(anim->isPlaying(), !last);
    EXPECT_TRUE(Log::contains("showing objecitve completed strip:::Ice cleared objective name:RemoveIceObjective"));
  }
}

TEST_F(Strip, ListensOnlyWhileEnabled) {
  build();
  auto* m = marker<RemoveIceObjective>("Ice");
  m->ObjectiveText = "Ice cleared";
  run();
  // The completion missed while the strip is off is not made up for later. The marker can complete
  // again afterwards because its count stays at zero and the test calls the hook directly, past
  // the disabled collider.
  strip->gameObject().setActive(false);
  m->onTriggerEnter(entering("Player"));
  EXPECT_EQ(text->text, "As the scene has it");
  strip->gameObject().setActive(true);
  m->onTriggerEnter(entering("Player"));
  EXPECT_EQ(text->text, "Ice cleared");
}

// The crane objective of the crane job: the registered class when there is
// one, else a stand-in marker under its name.
class CraneStandIn : public LevelObject {};

const ClassInfo& craneObjectiveClass() {
  TypeRegistry& r = TypeRegistry::instance();
  if (const ClassInfo* real = r.find("CraneObjective")) return *real;
  return r.add<CraneStandIn>("CraneObjective", __FILE__, [](ClassBuilder<CraneStandIn>& c) { c.base<LevelObject>(); });
}

TEST_F(Strip, HelpIsPendingAfterAPickPointLeadingToACraneObjective) {
  build();
  GameObject* iceHelp = obj("IceHelp", nullptr, false);
  GameObject* craneHelp = obj("CraneHelp");
  strip->iceHelp = iceHelp;
  strip->craneHelp = craneHelp;
  auto* p = marker<PickPointObjective>("Point");
  GameObject* crane = obj("Crane", nullptr, false);
  ASSERT_TRUE(crane->addComponent(craneObjectiveClass()));
  p->next = crane;
  auto* plain = marker<PickPointObjective>("PlainPoint");
  plain->next = obj("PlainNext", nullptr, false);
  plain->next->addComponent<RemoveIceObjective>();
  run();

  plain->onTriggerEnter(entering("Default"));  // next is no crane objective: no help
  EXPECT_FALSE(strip->helpShown);
  // Called by hand with no help pending, the end of the strip must leave the ice help hidden.
  strip->stipHidden();
  EXPECT_FALSE(iceHelp->activeSelf());

  p->onTriggerEnter(entering("Default"));
  EXPECT_TRUE(strip->helpShown);
  EXPECT_EQ(strip->helpObject.get(), craneHelp);
  EXPECT_TRUE(Log::contains("showing objecitve help for next obective RemoveIceObjective"));
  // The banner's animation ends: the crane help goes, the ice help comes.
  seconds(3.1);
  // The 3.1 seconds outlast the 3-second clip started by the completion, so its end event has run
  // stipHidden. That swaps the two helps and clears helpShown, so a later end of the clip finds
  // nothing pending.
  EXPECT_FALSE(craneHelp->activeSelf());
  EXPECT_TRUE(iceHelp->activeSelf());
  EXPECT_FALSE(strip->helpShown);
}

}  // namespace
}  // namespace dc::test
