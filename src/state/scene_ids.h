#pragma once
// The scenes of the build list (assets/scenes/build.json) by index and by
// name, the values of the game mode, and the key names the screens read.
// Game code takes these from here, never as literals.
#include <array>
#include <string_view>

#include "platform/services/key_names.h"

namespace dc::ids {

// Build indices: the position of each scene in the build list.
namespace build {
inline constexpr int Splash = 0;
inline constexpr int MainMenu = 1;
inline constexpr int GameMode = 2;
inline constexpr int LevelSelection = 3;
inline constexpr int FreeMode = 4;
inline constexpr int CareerMode = 5;
inline constexpr int GameOver = 6;
inline constexpr int ProvingGround = 7;
inline constexpr int Towing = 8;
inline constexpr int CheckpointRun = 9;
inline constexpr int CraneSite = 10;
}  // namespace build

// Scene names, as the build list gives them.
namespace scene {
inline constexpr std::string_view Splash = "Splash";
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view GameMode = "GameMode";
inline constexpr std::string_view LevelSelection = "LevelSelection";
inline constexpr std::string_view FreeMode = "FreeMode";
inline constexpr std::string_view CareerMode = "CareerMode";
inline constexpr std::string_view GameOver = "GameOver";
inline constexpr std::string_view ProvingGround = "ProvingGround";
inline constexpr std::string_view Towing = "Towing";
inline constexpr std::string_view CheckpointRun = "CheckpointRun";
inline constexpr std::string_view CraneSite = "CraneSite";
}  // namespace scene

// The name of every build index, in index order.
inline constexpr std::array<std::string_view, 11> kBuildList = {
    scene::Splash,     scene::MainMenu, scene::GameMode,      scene::LevelSelection, scene::FreeMode,
    scene::CareerMode, scene::GameOver, scene::ProvingGround, scene::Towing,         scene::CheckpointRun,
    scene::CraneSite};

static_assert(kBuildList[build::Splash] == scene::Splash);
static_assert(kBuildList[build::MainMenu] == scene::MainMenu);
static_assert(kBuildList[build::GameMode] == scene::GameMode);
static_assert(kBuildList[build::LevelSelection] == scene::LevelSelection);
static_assert(kBuildList[build::FreeMode] == scene::FreeMode);
static_assert(kBuildList[build::CareerMode] == scene::CareerMode);
static_assert(kBuildList[build::GameOver] == scene::GameOver);
static_assert(kBuildList[build::ProvingGround] == scene::ProvingGround);
static_assert(kBuildList[build::Towing] == scene::Towing);
static_assert(kBuildList[build::CheckpointRun] == scene::CheckpointRun);
static_assert(kBuildList[build::CraneSite] == scene::CraneSite);

// The values of GameConstants::gameMode. Any other value takes neither
// mode's branch.
namespace mode {
inline constexpr std::string_view Free = "Free";
inline constexpr std::string_view Career = "Career";
}  // namespace mode

// Key names as the input system reports them: each is in the runtime's list.
namespace key {
inline constexpr std::string_view Back = keys::kBack;  // the device back key
// Keys of the desktop editor's driving controls and the helicopter's keyboard.
inline constexpr std::string_view Space = "space";
inline constexpr std::string_view Return = "return";
inline constexpr std::string_view LeftControl = "left ctrl";
inline constexpr std::string_view RightControl = "right ctrl";
inline constexpr std::string_view A = "a";
inline constexpr std::string_view C = "c";
inline constexpr std::string_view D = "d";
inline constexpr std::string_view E = "e";
inline constexpr std::string_view M = "m";
inline constexpr std::string_view Q = "q";
inline constexpr std::string_view S = "s";
inline constexpr std::string_view W = "w";
static_assert(keys::isKnown(Space) && keys::isKnown(Return) && keys::isKnown(LeftControl) &&
              keys::isKnown(RightControl) && keys::isKnown(A) && keys::isKnown(C) && keys::isKnown(D) &&
              keys::isKnown(E) && keys::isKnown(M) && keys::isKnown(Q) && keys::isKnown(S) && keys::isKnown(W));
}  // namespace key

// The values of GameConstants::controls. Any other value changes no control.
namespace controls {
inline constexpr std::string_view Steering = "Steering";
inline constexpr std::string_view Tilt = "Tilt";
inline constexpr std::string_view Arrow = "Arrow";
}  // namespace controls

}  // namespace dc::ids
