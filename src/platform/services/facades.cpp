// The static facades of the services, over the running engine.
#include "platform/core/engine_services.h"
#include "platform/services/adnet.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"

namespace dc {

// The engine is looked up on every call, so a read goes to whichever one is bound at that moment.
// A key held as another kind counts as absent: with the float 0.5 stored, getInt(k, 7) gives 7.
int Prefs::getInt(std::string_view k, int d) { return EngineServices::bound().prefs().getInt(k, d); }
float Prefs::getFloat(std::string_view k, float d) { return EngineServices::bound().prefs().getFloat(k, d); }
std::string Prefs::getString(std::string_view k, std::string_view d) {
  return EngineServices::bound().prefs().getString(k, d);
}
// Changes memory only; the file is written by the end-of-frame flush or by save().
void Prefs::setInt(std::string_view k, int v) { EngineServices::bound().prefs().setInt(k, v); }
void Prefs::setFloat(std::string_view k, float v) { EngineServices::bound().prefs().setFloat(k, v); }
void Prefs::setString(std::string_view k, std::string_view v) { EngineServices::bound().prefs().setString(k, v); }
bool Prefs::hasKey(std::string_view k) { return EngineServices::bound().prefs().hasKey(k); }
// The store's result is dropped, so callers cannot see a failed write; the store stays dirty and
// the next flush retries.
void Prefs::save() { EngineServices::bound().prefs().save(); }

InputState& Input::state() { return EngineServices::bound().input(); }
bool Input::getKeyDown(std::string_view k) { return state().getKeyDown(k); }
bool Input::getKey(std::string_view k) { return state().getKey(k); }
bool Input::getKeyUp(std::string_view k) { return state().getKeyUp(k); }
float Input::getAxis(std::string_view n) { return state().axis(n); }
int Input::touchCount() { return state().touchCount(); }
// An index outside 0 to touchCount() - 1 throws std::out_of_range, a negative one too, since it
// becomes a huge size_t. The reference points into the state's own list, so copy the touch to keep
// it past the frame.
const Touch& Input::getTouch(int i) { return state().touch(i); }
Vec3 Input::acceleration() { return state().acceleration(); }
// Buttons other than 0, 1 and 2 read as not pressed.
bool Input::getMouseButton(int b) { return state().mouseButton(b); }
bool Input::getMouseButtonDown(int b) { return state().mouseButtonDown(b); }
bool Input::getMouseButtonUp(int b) { return state().mouseButtonUp(b); }
Vec2 Input::mousePosition() { return state().mousePosition(); }

adnet::Network& adnet::Network::running() { return EngineServices::bound().adNetwork(); }

int Screen::width() { return EngineServices::bound().screenWidth(); }
int Screen::height() { return EngineServices::bound().screenHeight(); }

}  // namespace dc
