#pragma once
// STUB: to be replaced by the immediate-mode drawing module.
namespace dc {
class GuiDrawList {
 public:
  void clear() {}
};
}  // namespace dc
