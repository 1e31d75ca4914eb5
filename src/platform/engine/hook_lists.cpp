/*
 * Tracks which components take part in each per-frame hook and runs their enable, start and
 * disable hooks. A component that becomes live waits in pendingStart_ until its start has run, and
 * only then enters the lists its class needs.
 */
#include "platform/engine/hook_lists.h"

#include <algorithm>

#include "platform/core/registry.h"

namespace dc {

namespace {
// Indexed by HookList, so the order must match that enum.
constexpr std::uint32_t kListBits[] = {hook::FixedUpdate, hook::Update, hook::LateUpdate, hook::OnGUI};
}

HookLists::HookLists() {
  for (auto& l : lists_) l.reserve(256);
  pendingStart_.reserve(256);
}

void HookLists::becameLive(Component& c) {
  c.live_ = true;
  if (c.info_->hooks & hook::OnEnable) c.onEnable();
  if (!c.live_) return;  // the hook disabled it again
  if (!c.started_) {
    if (!c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.emplace_back(&c);
    }
  } else {
    add(c);
  }
}

void HookLists::leftLive(Component& c) {
  c.live_ = false;
  remove(c);
  if (c.info_->hooks & hook::OnDisable) c.onDisable();
}

void HookLists::runPendingStarts() {
  // A start may make further components live; they are appended and started in this same call.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c) continue;
    // Cleared before the checks, so a component disabled before its start can be queued again when
    // it is enabled.
    c->startQueued_ = false;
    if (!c->live_ || c->started_) continue;
    c->started_ = true;
    if (c->info_->hooks & hook::Start) c->start();
    if (c->live_ && !c->destroyQueued_) add(*c);
  }
  pendingStart_.clear();
}

void HookLists::add(Component& c) {
  for (int l = 0; l < kLists; ++l) {
    if (!(c.info_->hooks & kListBits[l]) || c.listIndex_[l] >= 0) continue;
    c.listIndex_[l] = static_cast<std::int32_t>(lists_[l].size());
    lists_[l].push_back(&c);
  }
}

void HookLists::remove(Component& c) {
  for (int l = 0; l < kLists; ++l) {
    const std::int32_t i = c.listIndex_[l];
    if (i < 0) continue;
    // Nulled rather than erased, since a pass may be walking this list and erasing would shift
    // entries under it.
    lists_[l][static_cast<std::size_t>(i)] = nullptr;
    c.listIndex_[l] = -1;
    dirty_[l] = true;
  }
}

void HookLists::compact(int l) {
  auto& list = lists_[l];
  std::erase(list, nullptr);
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->listIndex_[l] = static_cast<std::int32_t>(i);
  dirty_[l] = false;
}

}  // namespace dc
