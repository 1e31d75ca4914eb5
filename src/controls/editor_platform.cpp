/*
 * Maps the platform's name to the integer code the controls keep; an unlisted name becomes
 * kOtherPlatform, which does not count as a desktop editor.
 */
#include "controls/editor_platform.h"

#include <string>

#include "platform/services/application.h"

namespace dc::controls {

int runningPlatform() {
  const std::string p = Application::platform();
  if (p == "Android") return kAndroid;
  if (p == "WindowsEditor") return kWindowsEditor;
  if (p == "OSXEditor") return kOSXEditor;
  return kOtherPlatform;
}

bool isDesktopEditor(int platform) noexcept { return platform == kWindowsEditor || platform == kOSXEditor; }

}  // namespace dc::controls
