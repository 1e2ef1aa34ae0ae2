// The download of the ad settings against a real HTTP server on 127.0.0.1, driven through the
// world loop as the game runs it.
#include <gtest/gtest.h>

#include "ads/ads_dump.h"
#include "ads/ads_fixture.h"
#include "engine/log.h"
#include "support/local_http_server.h"

namespace {

using A = AdvertisementType;
using E = AdvertisementEventType;
using Route = LocalHttpServer::Route;

// Plays launches of the game against a local HTTP server and checks which ad settings end up in
// force. A cached document lies on disk before the settings holder is first created; the download
// then asks for the package document, next for the brand default, and when both fail keeps the
// cached one. These three name different networks and delays, so the draw, the delay and the cache
// file tell which was applied. Routes are set before the server starts and the address override
// after it. Override and holder are process-wide, so the fixture clears them around each test.
const std::string kPackagePath = "/advertisement_settings/ANDROID_PACKAGE.xml";
const std::string kBrandPath = "/advertisement_settings/Default_Brand0.xml";

Route ok(const std::string& body) {
    Route r;
    r.body = body;
    return r;
}
Route status(int code) {
    Route r;
    r.status = code;
    r.body = "<error>" + std::to_string(code) + "</error>";
    return r;
}
// The body is a good document, so the delay alone makes the download turn to its next source.
Route slow(const std::string& body) {
    Route r = ok(body);
    r.delayMs = 3000;  // well past the test's total time-out of 500 ms
    return r;
}
// A chunked answer announces no length, so the size limit has to act on the bytes as they arrive.
Route chunked(std::size_t bytes) {
    Route r;
    r.chunkedBytes = bytes;
    return r;
}

class AdSettingsDownloadTest : public AdsFixture {
protected:
    // The base must run first: it points the persistent data folder at the temporary one and
    // discards the holder. The cache is then in place before the first handler() call reads it.
    void SetUp() override {
        AdsFixture::SetUp();
        writeCache(cached);
    }
    // An empty optional leaves its path without a route, which the download treats as a missing
    // document. The override comes after start(), when the server's base address with its port can
    // be read.
    void serve(const std::optional<Route>& package, const std::optional<Route>& brand) {
        if (package) server.route(kPackagePath, *package);
        if (brand) server.route(kBrandPath, *brand);
        server.start();
        setAdServerOverride(server.base());
    }

    // Each marker gives GameFail a single network at 100 percent with SkipCount 0, so one call to
    // the handler identifies the document without chance playing a part.
    const std::string cached = markedDocument("AppLovin", 33);
    const std::string package = markedDocument("Chartboost", 11);
    const std::string brand = markedDocument("Vungle", 22);
    LocalHttpServer server;
};

}  // namespace

TEST_F(AdSettingsDownloadTest, EachServerAnswerGivesItsOutcome) {
    const std::string malformed = "<Root><Advertisement Name=\"GameFail\">";
    // Well-formed XML, but the network has no Percentage. The delay of 1 stands before the fault:
    // finding 33 in force afterwards shows that a rejected document is not applied in part.
    const std::string rejected =
        "<Root><AdShowDelay Value=\"1\"/><Advertisement Name=\"GameFail\"><AdvertisementType "
        "Name=\"Admob\"/></Advertisement></Root>";
    // The unclosed br makes this page malformed XML, unlike the maintenance page below, which
    // parses and is turned down for its content.
    const std::string captivePortal = "<html><body>Please sign in<br></body></html>";
    // The byte 0xFF cannot occur in UTF-8. It goes into an attribute value, so the markup around
    // it stays intact.
    std::string notUtf8 = markedDocument("Chartboost", 11);
    notUtf8.insert(notUtf8.find("GameFail"), "\xff");
    // 0x110000 is one above the last Unicode code point, 0x10FFFF, so the reference is invalid
    // although its syntax is right.
    std::string badReference = markedDocument("Chartboost", 11);
    badReference.insert(badReference.find("GameFail"), "&#x110000;");
    const std::string maintenance =
        "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Down "
        "for "
        "maintenance</title></head><body><h1>Back soon</h1><p>We are updating our "
        "servers.</p></body></html>";
    struct Case {
        const char* name;
        std::optional<Route> package, brand;
        A network;          // what GameFail draws afterwards
        float delay;        // the marker delay in force afterwards
        const char* cache;  // "package", "brand" or "cached"
        bool brandAsked;
    };
    // The download limits come from the fixture: 500 ms in total and 64 KiB of body. The announced
    // over-large case has 102400 spaces before a valid document, so size is the sole reason to
    // refuse it; the chunked one sends 204800 bytes. Wherever "cached" is expected, brandAsked is
    // true, because the cache is kept only after both addresses have failed.
    const Case cases[] = {
        {"package document", ok(package), ok(brand), A::Chartboost, 11, "package", false},
        {"only the brand default", std::nullopt, ok(brand), A::Vungle, 22, "brand", true},
        {"404 for both", status(404), status(404), A::AppLovin, 33, "cached", true},
        {"500 then the brand default", status(500), ok(brand), A::Vungle, 22, "brand", true},
        {"500 for both", status(500), status(503), A::AppLovin, 33, "cached", true},
        {"malformed package document", ok(malformed), status(404), A::AppLovin, 33, "cached", true},
        {"malformed, then the brand default", ok(captivePortal), ok(brand), A::Vungle, 22, "brand",
         true},
        {"rejected package document", ok(rejected), status(404), A::AppLovin, 33, "cached", true},
        {"maintenance page", ok(maintenance), status(404), A::AppLovin, 33, "cached", true},
        {"bytes that are not UTF-8", ok(notUtf8), status(404), A::AppLovin, 33, "cached", true},
        {"a reference to no character", ok(badReference), status(404), A::AppLovin, 33, "cached",
         true},
        {"maintenance page, then the brand default", ok(maintenance), ok(brand), A::Vungle, 22,
         "brand", true},
        {"empty answer", ok(""), ok(malformed), A::AppLovin, 33, "cached", true},
        {"slow package document", slow(package), ok(brand), A::Vungle, 22, "brand", true},
        {"slow both", slow(package), slow(brand), A::AppLovin, 33, "cached", true},
        {"over-large, announced", ok(std::string(100 * 1024, ' ') + package), ok(brand), A::Vungle,
         22, "brand", true},
        {"over-large, chunked", chunked(200 * 1024), status(404), A::AppLovin, 33, "cached", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a launch of its own with its own server.
        TearDown();
        // The data folder outlives a simulated process, so the cache that an earlier case may have
        // replaced has to be written again. It must happen before runDownload() creates the
        // holder.
        AdsFixture::SetUp();
        writeCache(cached);
        // A server per case starts with an empty request list, so the request counts below belong
        // to this case alone.
        LocalHttpServer local;
        if (c.package) local.route(kPackagePath, *c.package);
        if (c.brand) local.route(kBrandPath, *c.brand);
        local.start();
        setAdServerOverride(local.base());

        engine::ScopedLogCapture log;
        ASSERT_NE(runDownload(), -1) << "the download did not end";
        EXPECT_EQ(log.count("Requesting For Online File"), 1);
        EXPECT_EQ(log.count("All Ads Are Instantiated"), 1) << "the load-finished notification";
        EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), c.network);
        EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), c.delay);
        // The conversion to std::string compares the text; comparing the char pointers themselves
        // would compare addresses.
        const std::string expectedCache = std::string(c.cache) == "package" ? package
                                          : std::string(c.cache) == "brand" ? brand
                                                                            : cached;
        EXPECT_EQ(readCache(), expectedCache);
        // A failed package document followed by a good brand default is not reported as an error;
        // the line appears once both have failed.
        EXPECT_EQ(log.count("Error Retrieving Server Ads File"),
                  std::string(c.cache) == "cached" ? 1 : 0);
        // Stops here when nothing was asked for, since requests[0] below needs an element.
        const auto requests = local.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests[0], kPackagePath);
        EXPECT_EQ(requests.size(), c.brandAsked ? 2u : 1u);
        if (c.brandAsked) {
            EXPECT_EQ(requests.back(), kBrandPath);
            EXPECT_EQ(log.count("No Ads File With Package Name Found  Trying To Read Default XML "
                                "File With Path " +
                                local.base() + kBrandPath),
                      1);
        }
        // Checked for replaced and kept caches alike: no temporary file may stay beside the cache.
        EXPECT_FALSE(std::filesystem::exists(cachePath() + ".tmp"));
    }
}

// The reference h is taken before the download and must show the new network afterwards, so the
// download has to refill the existing holder rather than put another in its place.
TEST_F(AdSettingsDownloadTest, EventsSeeTheCachedTableUntilTheDownloadReplacesItInOneStep) {
    Route late = ok(package);
    // Long enough to look at the table while the request is in flight, yet within the 500 ms
    // limit, so the download still succeeds.
    late.delayMs = 150;
    serve(late, std::nullopt);
    AdvertisementHandler& h = handler();
    engine::GameObject* object = world->createObject("AdsHost");
    auto* host = object->addComponent<DownloadHost>();
    world->step(1.0f / 60.0f);
    EXPECT_EQ(h.GetAdTypeToShowAtAdEvent(E::GameFail), A::AppLovin)
        << "in flight: the cached table";
    // At 1 ms or more of sleep per frame, 3000 frames allow at least 3 seconds, well above the 150
    // ms delay.
    for (int frame = 0; frame < 3000 && !host->finished(); ++frame) {
        world->step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(host->finished());
    EXPECT_EQ(h.GetAdTypeToShowAtAdEvent(E::GameFail), A::Chartboost);
}

TEST_F(AdSettingsDownloadTest, WithoutAServerTheDownloadFailsAtOnceAndTheFallbacksRun) {
    engine::ScopedLogCapture log;
    // With no address there is nothing to wait for, so two frames are enough, far fewer than a
    // time-out would take.
    EXPECT_LE(runDownload(), 2);
    EXPECT_EQ(log.count("No ad settings server configured"), 1);
    EXPECT_EQ(log.count("Error Retrieving Server Ads File"), 1);
    EXPECT_EQ(log.count("All Ads Are Instantiated"), 1);
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), A::AppLovin);
    EXPECT_EQ(readCache(), cached);
}

TEST_F(AdSettingsDownloadTest, AnUnreachableServerFailsLikeAMissingDocument) {
    setAdServerOverride("http://127.0.0.1:1");  // nothing listens on port 1
    engine::ScopedLogCapture log;
    ASSERT_NE(runDownload(), -1);
    EXPECT_EQ(log.count("Error Retrieving Server Ads File"), 1);
    EXPECT_EQ(readCache(), cached);
}

TEST_F(AdSettingsDownloadTest, FirstLaunchWithoutNetworkOrShippedCopy) {
    // SetUp wrote a cache, which has to go before the holder is first created.
    std::filesystem::remove(cachePath());
    setAdServerOverride("http://127.0.0.1:1");
    engine::ScopedLogCapture log;
    ASSERT_NE(runDownload(), -1);
    // The built-in document goes to the cache file but is not applied in this process, hence NONE
    // on the next line. After newProcess() the holder reads that file and the same event draws a
    // network.
    EXPECT_EQ(readCache(), AdvertisementHandler::GetFileXMLData());
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::PlayButtonPress), A::NONE);
    newProcess();
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::PlayButtonPress), A::Chartboost);
}

TEST_F(AdSettingsDownloadTest, AddressesArePercentEncodedAndTheBaseMayEndInASlash) {
    // Brand index 1 selects the second name, whose space and ampersand need encoding as %20 and
    // %26. The dot and underscore of the package name are allowed in a path as they are. The asset
    // must be written before the settings are first read.
    writeVexaIds(R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.x.y_z",
        "APPLICATION_UPLOAD_BRAND_ANDROID": 1,
        "Brands": ["B0", "Two Words&More", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10",
                   "B11", "B12", "B13", "B14", "B15", "B16", "B17", "B18", "B19", "B20"]})");
    // No route is set, so the package request fails and the brand address is asked for too.
    server.start();
    setAdServerOverride(server.base() + "/");
    // Done by hand because DownloadHost runs the download without the orchestrator.
    AdInitializer::ApplicationUploadBrand = VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID();
    ASSERT_NE(runDownload(), -1);
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"/advertisement_settings/com.x.y_z.xml",
                                        "/advertisement_settings/Default_Two%20Words%26More.xml"}));
}

TEST_F(AdSettingsDownloadTest, CredentialsInTheServerAddressStayOutOfTheLogAndTheDump) {
    server.route(kPackagePath, status(404));
    server.route(kBrandPath, status(404));
    server.start();
    const std::string base = server.base();  // http://127.0.0.1:PORT
    setAdServerOverride("http://ads-user:pa55word@" + base.substr(7));
    engine::ScopedLogCapture log;
    ASSERT_NE(runDownload(), -1);
    EXPECT_EQ(server.requests().size(), 2u) << "the address still works";
    std::string all;
    for (const std::string& line : log.lines()) all += line + "\n";
    EXPECT_EQ(all.find("pa55word"), std::string::npos) << all;
    EXPECT_EQ(all.find("ads-user"), std::string::npos) << all;
    // The masked address has to be present: otherwise the two searches above would also pass on a
    // log that mentions no address.
    EXPECT_NE(all.find("http://***@" + base.substr(7) + kBrandPath), std::string::npos) << all;
    const std::string dump = adsDumpSection().dump();
    EXPECT_EQ(dump.find("pa55word"), std::string::npos) << dump;
    EXPECT_EQ(adsDumpSection()["server"], "http://***@" + base.substr(7));
}

// The user information ends at the last @ before the first slash of the path, so "u@p@host" loses
// "u@p", while an @ in the path or query stays. An address without user information comes back
// unchanged.
TEST(AdServerAddress, OnlyTheUserInformationIsMasked) {
    EXPECT_EQ(addressForLog("https://u:p@host:8080/a@b?c=d@e"), "https://***@host:8080/a@b?c=d@e");
    EXPECT_EQ(addressForLog("http://u@p@host"), "http://***@host");
    EXPECT_EQ(addressForLog("http://host/path@x"), "http://host/path@x");
    EXPECT_EQ(addressForLog(""), "");
}

TEST_F(AdSettingsDownloadTest, TheCommandLineServerWinsOverTheSetting) {
    // Nothing listens on port 1, so the later download can succeed only if the override wins. The
    // trailing slash is dropped from the base address.
    writeVexaIds(R"({"asset": "VEXASettings", "AD_SETTINGS_SERVER": "http://127.0.0.1:1/"})");
    EXPECT_EQ(adServerBaseAddress(), "http://127.0.0.1:1");
    EXPECT_EQ(AdvertisementHandler::packageDocumentAddress(),
              "http://127.0.0.1:1/advertisement_settings/ANDROID_PACKAGE.xml");
    serve(ok(package), std::nullopt);  // sets the override
    ASSERT_NE(runDownload(), -1);
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), A::Chartboost);
    // Clearing the override brings the setting back into force.
    setAdServerOverride("");
    EXPECT_EQ(adServerBaseAddress(), "http://127.0.0.1:1");
}

TEST_F(AdSettingsDownloadTest, TheOrchestratorStartRunsTheDownloadOncePerProcess) {
    serve(ok(package), std::nullopt);
    engine::ScopedLogCapture log;
    engine::GameObject* first = world->createObject("AdInitializer");
    auto* orchestrator = first->addComponent<AdInitializer>();
    // The flag is static and is set by the load-finished notification at the end of the routine,
    // so it also tells that the download is over.
    for (int frame = 0; frame < 3000 && !AdInitializer::initialized; ++frame) {
        world->step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(AdInitializer::initialized);
    EXPECT_EQ(AdInitializer::intance.get(), orchestrator);
    EXPECT_EQ(log.count("Tryng Onlien File Read"), 1);
    EXPECT_EQ(log.count("Ads Are Initialized False"), 1);
    EXPECT_FLOAT_EQ(AdInitializer::AD_SHOW_DELAY, 11.0f);

    engine::GameObject* second = world->createObject("AdInitializer2");
    auto* later = second->addComponent<AdInitializer>();
    // Gives the second component frames in which to start. It takes over the instance pointer, but
    // the log and the server still show a single request.
    world->runFrames(5);
    EXPECT_EQ(AdInitializer::intance.get(), later);
    EXPECT_EQ(log.count("Requesting For Online File"), 1);
    EXPECT_EQ(server.requests().size(), 1u);
}
