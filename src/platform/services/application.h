#pragma once
// Application services: quit, open a link, platform, reachability, vibration.
#include <string>
#include <string_view>

namespace dc {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Application {
  static void quit();
  // Opens a link in the system browser or store. Only http, https, market and
  // store links with no spaces or control characters are opened, and never
  // through a shell; anything else is refused with a log line. Headless, the
  // opened link is logged as "app: open <url>".
  static bool openURL(std::string_view url);
  static bool isAllowedURL(std::string_view url);
  // The running platform: a device unless a desktop window says otherwise.
  static constexpr std::string_view kDevicePlatform = "Android";
  static constexpr std::string_view kDesktopPlatform = "WindowsEditor";
  static std::string platform();
  static void setPlatform(std::string_view name);
  static Reachability internetReachability();
  static void setInternetReachability(Reachability r);
  static void vibrate();
};

}  // namespace dc
