#pragma once
// Runs up: the foundation reaching for the engine on top.
#include "platform/engine/engine.h"
