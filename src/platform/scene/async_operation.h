#pragma once
// A scene loading in the background.
#include <memory>

#include "platform/core/scene.h"

namespace dc {

// Progress rises to 0.9 and holds there
// while activation is held; once allowed, the scene switches at the end of
// that frame and the operation is done.
class AsyncOperation {
 public:
  float progress() const noexcept { return progress_; }
  bool isDone() const noexcept { return done_; }
  bool allowSceneActivation = true;
  bool failed() const noexcept { return failed_; }

 private:
  friend class SceneHost;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  std::unique_ptr<Scene> scene_;
};

}  // namespace dc
