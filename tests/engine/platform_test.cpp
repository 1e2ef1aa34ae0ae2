// Opening addresses: only web and store addresses reach the desktop's opener; without one
// (headless) they are logged and recorded, and an opener's failure is logged with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/platform.h"

namespace {

// Six addresses go past a fake opener that notes what it is handed. The https and market ones must
// arrive there, in order, while file, javascript, mailto and plain text are stopped before the
// opener is asked.
TEST(Platform, AddressesGoToTheOpenerOnlyWhenTheirSchemeIsAllowed) {
    engine::ScopedLogCapture log;
    engine::Platform platform;
    std::vector<std::string> handed;
    platform.setOpener([&](const std::string& url, std::string& reason) {
        handed.push_back(url);
        reason = "no browser";
        // Succeeds for https alone, so the market address is handed over and then fails with the
        // reason set above.
        return url.rfind("https://", 0) == 0;
    });
    for (const char* url :
         {"https://example.org/a b", "market://details?id=x", "file:///etc/passwd",
          "javascript:alert(1)", "; rm -rf ~", "mailto:someone@example.org?subject=hi"})
        platform.openURL(url);
    EXPECT_EQ(handed,
              (std::vector<std::string>{"https://example.org/a b", "market://details?id=x"}));
    // A failed opening is still recorded: the market address counts here, the four refused ones do
    // not.
    EXPECT_EQ(platform.openedUrls(), handed);
    EXPECT_TRUE(log.contains("cannot open \"market://details?id=x\": no browser"));
    EXPECT_TRUE(log.contains("not opening \"file:///etc/passwd\""));
    EXPECT_TRUE(log.contains("not opening \"mailto:someone@example.org?subject=hi\""));
}

TEST(Platform, WithoutAnOpenerTheAddressIsOnlyLogged) {
    engine::ScopedLogCapture log;
    engine::Platform platform;
    platform.openURL("https://example.org/");
    // The record is kept even with no opener set.
    EXPECT_EQ(platform.openedUrls(), (std::vector<std::string>{"https://example.org/"}));
    EXPECT_TRUE(log.contains("no desktop to open it on (headless)"));
}

}  // namespace
