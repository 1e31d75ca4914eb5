// Links: which the application opens, what it logs, and that an opener
// (the window's browser) gets exactly the links it opened.
#include "platform/services/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace dc {
namespace {

// Checks which addresses Application::openURL accepts, what it logs for each, and which opener
// receives the accepted ones. The log is reached through static calls and keeps its lines between
// tests, so the tests clear it around their work and appLines picks out the lines whose text
// begins with "app: ". An opener is installed by a scope object and stays in place until that
// object is destroyed, which is why the tests use nested blocks.
std::vector<std::string> appLines() {
  std::vector<std::string> out;
  for (const auto& l : Log::lines())
    if (l.text.rfind("app: ", 0) == 0) out.push_back(l.text);
  return out;
}

TEST(ApplicationLinks, OnlyAcceptedLinksReachTheOpenerAndTheLogIsTheSameWithOrWithout) {
  struct Case {
    const char* url;
    bool opens;
  } const cases[] = {
      {"https://dustcart.example/privacy", true},
      {"HTTP://dustcart.example/terms", true},
      {"store://details?id=com.dustcart.game", true},
      {"market://details?id=x", true},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://dustcart.example/a b", false},
      {"https://dustcart.example/$(rm -rf ~)'", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    Log::clear();
    EXPECT_EQ(Application::openURL(c.url), c.opens) << c.url;
    const std::vector<std::string> headless = appLines();
    // A refused address must leave one line as well, so an empty list here would mean a silent
    // refusal.
    ASSERT_EQ(headless.size(), 1u) << c.url;

    std::vector<std::string> opened;
    Log::clear();
    {
      // The scope ends with this block, so the next case's first openURL again runs with no opener
      // installed.
      const Application::LinkOpenerScope scope([&](const std::string& url) { opened.push_back(url); });
      EXPECT_EQ(Application::openURL(c.url), c.opens) << c.url;
    }
    EXPECT_EQ(appLines(), headless) << c.url;
    // The opener must get the address unchanged and just once; for a refused one it must not be
    // called.
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
  }
  Log::clear();
}

TEST(ApplicationLinks, AScopePutsBackTheOpenerBeforeIt) {
  std::vector<std::string> outer, inner;
  {
    const Application::LinkOpenerScope a([&](const std::string& url) { outer.push_back(url); });
    {
      const Application::LinkOpenerScope b([&](const std::string& url) { inner.push_back(url); });
      Application::openURL("https://dustcart.example/1");
    }
    Application::openURL("https://dustcart.example/2");
  }
  Application::openURL("https://dustcart.example/3");  // none: only the log
  EXPECT_EQ(inner, std::vector<std::string>{"https://dustcart.example/1"});
  EXPECT_EQ(outer, std::vector<std::string>{"https://dustcart.example/2"});
  Log::clear();
}

}  // namespace
}  // namespace dc
