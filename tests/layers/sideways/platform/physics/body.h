#pragma once
// Runs sideways: physics and the UI share a layer.
#include "platform/ui/ui.h"
