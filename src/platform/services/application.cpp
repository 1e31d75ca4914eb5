/*
 * Decides which links may be opened and keeps the platform name, reachability and link opener as
 * process-wide globals that the static methods read and replace. A link is checked, logged, then
 * handed to the opener if one is set. Quitting goes on to the bound engine, while vibration only
 * leaves a log line.
 */
#include "platform/services/application.h"

#include <cctype>
#include <utility>

#include "platform/core/engine_services.h"
#include "platform/core/log.h"

namespace dc {

namespace {
Reachability g_reachability = Reachability::ReachableViaLocalAreaNetwork;
std::string g_platform(Application::kDevicePlatform);
Application::LinkOpener g_linkOpener;
}  // namespace

std::string Application::platform() { return g_platform; }
void Application::setPlatform(std::string_view name) { g_platform = name; }

void Application::quit() {
  Log::write("app: quit");
  EngineServices::bound().quit();
}

bool Application::isAllowedURL(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string scheme;
  for (char ch : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "store") return false;
  const std::string_view rest = url.substr(colon + 1);
  if (rest.empty()) return false;
  if ((scheme == "http" || scheme == "https") && (!rest.starts_with("//") || rest.size() <= 2)) return false;
  // The cast keeps bytes from 0x80 up, negative where char is signed, from counting as control
  // characters.
  for (char ch : url)
    if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f || ch == '"' || ch == '\'' || ch == '`' || ch == '\\')
      return false;
  return true;
}

bool Application::openURL(std::string_view url) {
  if (!isAllowedURL(url)) {
    Log::write("app: refused to open link \"" + std::string(url) + "\": only http, https, market and store links open");
    return false;
  }
  const std::string link(url);
  Log::write("app: open " + link);
  // A copy: the opener may set another while it runs.
  if (LinkOpener opener = g_linkOpener) opener(link);
  // True means the link was accepted, even with no opener set.
  return true;
}

void Application::setLinkOpener(LinkOpener opener) { g_linkOpener = std::move(opener); }

// Nested scopes must end in reverse order of creation, or an older opener replaces a newer one.
Application::LinkOpenerScope::LinkOpenerScope(LinkOpener opener)
    : previous_(std::exchange(g_linkOpener, std::move(opener))) {}
Application::LinkOpenerScope::~LinkOpenerScope() { g_linkOpener = std::move(previous_); }

Reachability Application::internetReachability() { return g_reachability; }
void Application::setInternetReachability(Reachability r) { g_reachability = r; }
void Application::vibrate() { Log::write("app: vibrate"); }

}  // namespace dc
