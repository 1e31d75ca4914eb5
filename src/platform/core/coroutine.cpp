#include "platform/core/coroutine.h"

#include "platform/core/engine_services.h"

namespace dc {

// A wait counts from the bound engine's clock: coroutines resume in its frame.
void WaitAwaiter::await_suspend(Coroutine::Handle h) const noexcept {
  WaitState& w = h.promise().wait;
  const EngineServices* e = EngineServices::boundOrNull();
  w.kind = kind;
  w.frame = e ? e->frameCount() : 0;
  w.until = kind == WaitKind::GameTime   ? (e ? e->time() : 0) + seconds
            : kind == WaitKind::RealTime ? (e ? e->realtime() : 0) + seconds
                                         : 0;
}

}  // namespace dc
