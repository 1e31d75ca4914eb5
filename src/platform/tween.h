#pragma once
// STUB: to be replaced by the tweening module.
namespace dc {
class Engine;
class TweenSystem {
 public:
  void advance(Engine&) {}
};
}  // namespace dc
