#pragma once
// STUB: to be replaced by the UI module.
namespace dc {
class Engine;
class UiEventSystem {
 public:
  void process(Engine&) {}
};
}  // namespace dc
