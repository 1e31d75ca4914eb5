#pragma once
// The screen size of the running engine, in pixels.

namespace dc {

struct Screen {
  static int width();
  static int height();
};

}  // namespace dc
