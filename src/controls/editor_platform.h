#pragma once
// The running platform as the driving controls keep it (their `Platform`
// fields), and whether it is the desktop editor, where keyboard and mouse
// stand in for the touch controls.

namespace dc::controls {

enum PlatformCode : int { kAndroid = 0, kWindowsEditor = 1, kOSXEditor = 2, kOtherPlatform = 3 };

int runningPlatform();
bool isDesktopEditor(int platform) noexcept;
inline bool runningInDesktopEditor() { return isDesktopEditor(runningPlatform()); }

}  // namespace dc::controls
