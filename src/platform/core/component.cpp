/*
 * Passes a component's requests to the engine that runs its object: enabling and disabling,
 * coroutines and delayed calls by name. A component without an owner falls back to the bound
 * engine, which throws if none is alive.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/coroutine.h"
#include "platform/core/engine_services.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace dc {

Component::~Component() = default;

const std::string& Component::className() const noexcept { return info_->name; }

void Component::setEnabled(bool on) {
  // Setting the same value again returns here, so becameLive and leftLive are told only of real
  // changes.
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored, so on an inactive object the new value is kept without telling the
  // engine.
  if (!owner_ || !owner_->activeInHierarchy() || destroyQueued_) return;
  EngineServices& e = owner_->engine();
  if (on) {
    e.becameLive(*this);
  } else {
    e.leftLive(*this);
  }
}

EngineServices& Component::engine() const { return owner_ ? owner_->engine() : EngineServices::bound(); }

void Component::startCoroutine(Coroutine co) { engine().startCoroutine(*this, std::move(co)); }
void Component::stopAllCoroutines() { engine().stopCoroutines(*this); }

void Component::invoke(std::string_view method, double delay) {
  EngineServices& e = engine();
  // A negative delay counts as 0: at time 10, a delay of -3 is due at 10 and 0.5 at 10.5.
  e.invoke(*this, method, e.time() + std::max(0.0, delay), -1);
}
void Component::invokeRepeating(std::string_view method, double delay, double period) {
  EngineServices& e = engine();
  e.invoke(*this, method, e.time() + std::max(0.0, delay), period);
}
// The empty name stands for every pending call of this component.
void Component::cancelInvoke() { engine().cancelInvoke(*this, {}); }
void Component::cancelInvoke(std::string_view method) { engine().cancelInvoke(*this, method); }
bool Component::isInvoking(std::string_view method) const { return engine().isInvoking(*this, method); }

}  // namespace dc
