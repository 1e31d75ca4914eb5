#include "state/career_task.h"

namespace dc {

bool CareerTask::done = false;

}  // namespace dc
