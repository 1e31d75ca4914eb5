#pragma once
// The ad manager as the screens reach it.
#include "ads/ads_manager.h"

namespace dc::frontend {

// The live ad manager, or null: ad calls are skipped when there is none
// (scenes run on their own, without the splash scene that creates it).
inline AdsManager* ads() { return AdsManager::Instance.get(); }

}  // namespace dc::frontend
