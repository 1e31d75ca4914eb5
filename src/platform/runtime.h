#pragma once
// Everything a test or a tool that drives whole runs needs: the engine, the
// objects, the scenes and the services. Game code includes only what it uses.
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_host.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/adnet.h"
#include "platform/services/input.h"
#include "platform/services/prefs.h"
#include "platform/services/screen.h"
