#pragma once
// Whether the career level's current dumping or sweeping job is done: set by
// the garbage yard and the sweeper, cleared when the career scene starts, read
// by the look-at camera (which keeps its target while it is set).

namespace dc {

struct CareerTask {
  static bool done;
};

}  // namespace dc
