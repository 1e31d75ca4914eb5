#pragma once
// What a .cpp file that registers classes includes: the registration
// builder (DC_REGISTER), the field codecs and JSON.
#include "platform/core/registry.h"
