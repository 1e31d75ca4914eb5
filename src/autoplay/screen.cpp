/*
 * Plays the game through queued touches and reads the result back from its object tree. A touch is
 * only queued on the engine's input, so presses and waits run frames of the drive loop and game
 * time moves on with them. Trouble leaves as a PlayStopped stamped with the seconds since the
 * start, and a wait that throws while a finger is down queues its release first.
 */
#include "autoplay/screen.h"

#include <fmt/core.h>

#include <cctype>

#include "autoplay/drive_loop.h"
#include "controls/dialog_button.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/media/render.h"
#include "platform/services/input.h"
#include "platform/ui/ui.h"
#include "state/fail_reason.h"
#include "state/game_constants.h"

namespace dc::autoplay {

Screen::Screen(Engine& engine, driver::DriveLoop& loop, double start) : engine_(&engine), loop_(&loop), start_(start) {}

double Screen::sinceStart() const { return loop_->time() - start_; }

// A path present in both scenes gives the active scene's object. The result may be null, and an
// object found may still be inactive, which is why shown() tests further.
GameObject* Screen::find(const std::string& path) const {
  for (Scene* s : {engine_->activeScene(), &engine_->persistentScene()})
    if (GameObject* g = s ? s->findPath(path) : nullptr) return g;
  return nullptr;
}

GameObject& Screen::get(const std::string& path) const {
  GameObject* g = find(path);
  if (!g) stuck("no object " + path);
  return *g;
}

bool Screen::shown(const std::string& path) const {
  const GameObject* g = find(path);
  return g && g->activeInHierarchy();
}

float Screen::slider() const { return need<Slider>(get(kSlider), "Slider").value; }

namespace {

// Without a RectTransform this gives the origin (0, 0) rather than an error.
Vec2 centreOf(const GameObject& g) {
  const RectTransform* r = g.getComponent<RectTransform>();
  return r ? r->rect().center() : Vec2(0);
}

}  // namespace

void Screen::tap(const std::string& path) {
  GameObject* g = find(path);
  if (!g || !g->activeInHierarchy()) stuck(path + " is not shown");
  const Vec2 at = centreOf(*g);
  // The UI must name this very object as what a press there would reach, so a button covered by
  // another one stops the play instead of pressing the wrong thing.
  if (engine_->ui().pressTarget(at) != g) stuck("a tap on " + path + " does not reach it");
  press(at);
}

void Screen::press(Vec2 at) {
  engine_->input().queueTouch(0, TouchPhase::Began, at);
  try {
    loop_->frame();
  } catch (...) {  // the finger comes off in whatever frame comes next
    engine_->input().queueTouch(0, TouchPhase::Ended, at);
    throw;
  }
  engine_->input().queueTouch(0, TouchPhase::Ended, at);
  loop_->frame();
}

void Screen::tapPicture(const std::string& path) {
  GameObject* g = find(path);
  if (!g || !g->activeInHierarchy()) stuck(path + " is not shown");
  const DialogButton* button = g->getComponent<DialogButton>();
  const Camera* camera = button ? button->cam.get() : nullptr;
  if (!camera) stuck(path + " cannot be touched: no camera it stands in front of");
  press(Vec2(camera->worldToScreenPoint(g->position())));
}

void Screen::holdUntil(const std::string& path, const std::function<bool()>& done, double limit,
                       const std::string& what) {
  GameObject* g = find(path);
  if (!g || !g->activeInHierarchy()) stuck(path + " is not shown");
  // Taken once: the finger stays at this point even if the control moves during the hold.
  const Vec2 at = centreOf(*g);
  engine_->input().queueTouch(0, TouchPhase::Began, at);
  loop_->frame();
  try {
    waitFor(done, limit, what);
  } catch (...) {  // lifted however the wait ends: in whatever frame comes next
    engine_->input().queueTouch(0, TouchPhase::Ended, at);
    throw;
  }
  engine_->input().queueTouch(0, TouchPhase::Ended, at);
  loop_->frame();
}

void Screen::waitFor(const std::function<bool()>& done, double limit, const std::string& what, bool failStops) {
  const double took = loop_->runUntil(
      [&] {
        // Checked before `done`, so a level that fails in the frame that also meets the condition
        // counts as failed.
        if (failStops) stopIfFailed();
        return done();
      },
      limit);
  // runUntil reports a timeout as a negative time.
  if (took < 0) stuck(fmt::format("timed out after {:g} s waiting for {}", limit, what));
}

void Screen::stopIfFailed() const {
  // Either sign is enough; with the panel up but no reason recorded, a general cause can stand in.
  if (GameConstants::failReason == FailReason::none && !shown(kLevelFailed)) return;
  const std::string cause = failCause();
  throw PlayStopped(Outcome::Failed, cause.empty() ? "the level failed" : cause, sinceStart());
}

void Screen::stuck(const std::string& why) const { throw PlayStopped(Outcome::Stuck, why, sinceStart()); }

std::string failCause() {
  std::string line(failReasonLine(GameConstants::failReason));
  // Only a leading "You " goes: "You hit a car" becomes "hit a car", while a line starting "Your"
  // keeps its word.
  if (line.rfind("You ", 0) == 0) line.erase(0, 4);
  if (!line.empty()) line[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
  return line;
}

}  // namespace dc::autoplay
