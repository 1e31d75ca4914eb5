#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace dc {

Component::~Component() = default;

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || !owner_->activeInHierarchy() || destroyQueued_) return;
  auto& e = Engine::current();
  if (on) {
    e.componentBecameLive(*this);
  } else {
    e.componentLeftLive(*this);
  }
}

void Component::startCoroutine(Coroutine co) { Engine::current().startCoroutine(*this, std::move(co)); }
void Component::stopAllCoroutines() { Engine::current().stopCoroutines(*this); }

void Component::invoke(std::string_view method, double delay) {
  Engine::current().scheduleInvoke(*this, method, delay, -1);
}
void Component::invokeRepeating(std::string_view method, double delay, double period) {
  Engine::current().scheduleInvoke(*this, method, delay, period);
}
void Component::cancelInvoke() { Engine::current().cancelInvokes(*this, {}); }
void Component::cancelInvoke(std::string_view method) { Engine::current().cancelInvokes(*this, method); }
bool Component::isInvoking(std::string_view method) const { return Engine::current().isInvoking(*this, method); }

}  // namespace dc
