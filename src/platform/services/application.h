#pragma once
// Application services: quit, open a link, platform, reachability, vibration.
#include <functional>
#include <string>
#include <string_view>

namespace dc {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Application {
  static void quit();
  // Opens a link in the system browser or store. Only http, https, market and
  // store links with no spaces or control characters are opened, and never
  // through a shell; anything else is refused with a log line. An opened
  // link is logged as "app: open <url>" and then handed to the link opener,
  // when one is set (the window sets the desktop's); headless there is none.
  static bool openURL(std::string_view url);
  static bool isAllowedURL(std::string_view url);
  // What opens the links openURL accepts; empty for nothing beyond the log.
  using LinkOpener = std::function<void(const std::string& url)>;
  static void setLinkOpener(LinkOpener opener);
  // Sets an opener for its lifetime, then puts back the one before.
  class LinkOpenerScope {
   public:
    explicit LinkOpenerScope(LinkOpener opener);
    ~LinkOpenerScope();
    LinkOpenerScope(const LinkOpenerScope&) = delete;
    LinkOpenerScope& operator=(const LinkOpenerScope&) = delete;

   private:
    LinkOpener previous_;
  };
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
