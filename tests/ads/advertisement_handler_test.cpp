/*
 * Follows an ad settings document from its sources into the live settings. On creation the holder
 * tries the cached file, then the shipped copy, then a built-in text that is cached for the next
 * launch; later documents are checked as a whole, applied in memory and then cached. Applied
 * values land in the holder and also in static settings such as VEXASettings, ChartboostSettings
 * and AdInitializer, so the tests read them from there. Because creation reads the files, a test
 * writes its cache and shipped copy before the first handler() call, and uses newProcess() to get
 * a fresh holder over the same files.
 */
#include "ads/advertisement_handler.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ads/ads_fixture.h"
#include "engine/log.h"

namespace {

using A = AdvertisementType;
using E = AdvertisementEventType;

// Adds a way to apply a document without touching the cache file, so that a test can separate what
// is applied in memory from what is stored.
class AdvertisementHandlerTest : public AdsFixture {
protected:
    // Applies a document to the holder as a download would, without writing the cache.
    bool applyText(const std::string& text) {
        pugi::xml_document doc;
        std::string why;
        // Text that cannot be parsed is turned down here, before the holder is involved. Tests
        // about malformed text therefore call ReadFileFromXMLData, which goes through the holder's
        // own parsing.
        if (!AdSettingsContent::parse(text, doc, why)) return false;
        // GetInstance() logs a line on each call, which would upset tests that compare the whole
        // log, so an existing holder is fetched quietly and handler() is used when there is none
        // yet.
        AdvertisementHandler* h = AdvertisementHandler::existingInstance();  // no log line
        return (h ? *h : handler()).LoadAdsSettingsFromXMLDocument(doc, text);
    }
    // The position in the list is the brand's number. From 3 upwards the generated name carries
    // the same number, so entry 12 is "Brand12", the name expected in the log when a brand is not
    // found.
    std::string brandTable() const {
        std::string names = R"("Pembrook","Northwind","TiltWorks")";
        for (int i = 3; i < Brand::Count; ++i) names += ",\"Brand" + std::to_string(i) + "\"";
        return R"({"asset": "VEXASettings", "Brands": [)" + names + "]}";
    }
    // Chartboost is the network this document gives for GameFail and 9 is its ad delay. Documents
    // with other values for the two make it visible which source was applied.
    const std::string eventDoc = markedDocument("Chartboost", 9);
};

}  // namespace

// [Creation]

TEST_F(AdvertisementHandlerTest, CreationLogsOnceAndReturnsTheSameHolder) {
    writeCache(eventDoc);
    engine::ScopedLogCapture log;
    AdvertisementHandler& first = AdvertisementHandler::GetInstance();
    AdvertisementHandler& second = AdvertisementHandler::GetInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(log.count("Creating Ads Handler Instance"), 1);
    // Both calls log this line, including the one that has just created the holder, whereas the
    // creation line above appears once.
    EXPECT_EQ(log.count("returning instance"), 2);
    EXPECT_EQ(first.PersistanceStoragePath, dataDir.path().string());
    EXPECT_EQ(first.GetAdSettingsPersistanceSotorageLocalFilePath(), cachePath());
    EXPECT_EQ(AdvertisementHandler::GetAdSettingsAssetsFilePath(),
              shippedDir.file("VEXAAds/ManualXML/ANDROID_PACKAGE.xml"));
}

TEST_F(AdvertisementHandlerTest, AValidCacheIsAppliedAndLeftUntouched) {
    writeCache(eventDoc);
    // The shipped copy differs in network and delay, so falling back to it by mistake would show
    // up as Vungle and 2.
    writeShippedDocument(markedDocument("Vungle", 2));
    // The time is taken before the holder exists. Comparing the text alone would miss a rewrite of
    // the cache with the same bytes.
    const auto stamp = std::filesystem::last_write_time(cachePath());
    engine::ScopedLogCapture log;
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), A::Chartboost);
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 9.0f);
    EXPECT_FALSE(log.contains("No File Found"));
    EXPECT_EQ(log.count("File write Start"), 0);
    EXPECT_EQ(readCache(), eventDoc);
    EXPECT_EQ(std::filesystem::last_write_time(cachePath()), stamp);
}

TEST_F(AdvertisementHandlerTest, WithoutACacheTheShippedCopyIsAppliedAndCached) {
    // The XML declaration, line breaks and indentation are there to tell a byte-for-byte copy from
    // a document that was parsed and written out again.
    const std::string shipped =
        "<?xml version=\"1.0\"?>\n<Root>\n  " + markedDocument("Vungle", 2) + "\n</Root>\n";
    writeShippedDocument(shipped);
    engine::ScopedLogCapture log;
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), A::Vungle);
    EXPECT_EQ(
        log.count("No File Found At Persistance Storage... Trying To Save Assets File To Storage"),
        1);
    EXPECT_FALSE(log.contains("No File Found At Assets As Well"));
    EXPECT_EQ(log.count("File written."), 1);
    EXPECT_EQ(readCache(), shipped) << "copied as it was";
}

TEST_F(AdvertisementHandlerTest, FirstLaunchWithNothingCachesTheBuiltInTextAndAppliesItNextLaunch) {
    {
        engine::ScopedLogCapture log;
        AdvertisementHandler& h = handler();
        EXPECT_EQ(
            log.count(
                "No File Found At Persistance Storage... Trying To Save Assets File To Storage"),
            1);
        EXPECT_EQ(
            log.count(
                "No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage"),
            1);
        // The built-in text is written to the cache but not applied in this launch, so the events
        // stay empty and the failure stack is the default one. The next creation finds the text as
        // an ordinary valid cache.
        EXPECT_EQ(readCache(), AdvertisementHandler::GetFileXMLData());
        // This launch has no events at all.
        EXPECT_TRUE(h.AdEvents.empty());
        EXPECT_EQ(h.FailureStack, AdSettingsContent::defaultFailureStack());
        // Event values run without gaps from 0 to the count, so the cast reaches each type once.
        // That is also why the GameFail lines below are expected exactly once.
        for (int e = 0; e < kAdvertisementEventTypeCount; ++e)
            EXPECT_EQ(h.GetAdTypeToShowAtAdEvent(static_cast<E>(e)), A::NONE);
        EXPECT_EQ(log.count("No Ad Event With Type GameFail Added. Please Ad One(If Required)"), 1);
        EXPECT_EQ(log.count("Get Ad Type GameFail"), 1);
    }
    // Without this, handler() would return the holder that already exists, with no events. The
    // cache file survives the call, which is what the second half of the test relies on.
    newProcess();  // the next launch
    AdvertisementHandler& h = handler();
    ASSERT_EQ(h.AdEvents.size(), 4u);
    EXPECT_EQ(h.GetAdTypeToShowAtAdEvent(E::PlayButtonPress), A::Chartboost);
    const A fail = h.GetAdTypeToShowAtAdEvent(E::GameFail);
    // Two networks share this event by weight, so either answer is right; only a draw outside the
    // pair would be wrong.
    EXPECT_TRUE(fail == A::UnityAd || fail == A::Admob);
    EXPECT_EQ(h.GetAdvertisementEventWithType(E::GameComplete)->MaximumPercentage, 100);
    EXPECT_EQ(h.GetAdvertisementEventWithType(E::GamePause), nullptr);
}

TEST_F(AdvertisementHandlerTest, AnUnusableCacheCountsAsMissing) {
    struct Case {
        std::string cache;
        const char* reason;
    };
    // Four ways to be unusable: cut off in the middle, empty, a candidate without its weight, and
    // loose text where elements belong. They must all end in the same fallback, and the cause is
    // still logged for each.
    const Case cases[] = {
        {"<Root><Advertisement Name=\"GameFail\">", "not well-formed"},
        {"", "no root element"},
        {"<Root><Advertisement Name=\"GameFail\"><AdvertisementType "
         "Name=\"Admob\"/></Advertisement></Root>",
         "has no Percentage"},
        {"<Root><FailureStack>Vungle</FailureStack></Root>", "inside <FailureStack>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cache);
        // The holder of the previous case has to go first, since the cache is read on creation and
        // an existing holder would not look at the new file.
        newProcess();
        writeCache(c.cache);
        writeShippedDocument(markedDocument("AdColony", 4));
        engine::ScopedLogCapture log;
        EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), A::AdColony);
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_EQ(
            log.count(
                "No File Found At Persistance Storage... Trying To Save Assets File To Storage"),
            1);
        EXPECT_EQ(readCache(), markedDocument("AdColony", 4)) << "the cache is repaired";
    }
}

TEST_F(AdvertisementHandlerTest, AnUnusableShippedCopyFallsBackToTheBuiltInText) {
    // The loose word after SkipCount is enough to refuse the whole shipped document; its valid
    // parts are not used.
    writeShippedDocument(
        "<Root><Advertisement "
        "Name=\"GameFail\"><SkipCount>1</SkipCount>oops</Advertisement></Root>");
    engine::ScopedLogCapture log;
    // The built-in text only reaches the cache in this launch, so there are no events even though
    // a usable document has now been stored.
    EXPECT_TRUE(handler().AdEvents.empty());
    EXPECT_TRUE(log.contains("Shipped ad settings"));
    EXPECT_EQ(
        log.count("No File Found At Assets As Well... Trying To Save Hard Coded XML To Storage"),
        1);
    EXPECT_EQ(readCache(), AdvertisementHandler::GetFileXMLData());
}

TEST_F(AdvertisementHandlerTest, ACacheThatCannotBeWrittenLeavesTheSettingsInMemory) {
    // The persistent data folder is a file: nothing can be created in it.
    const std::string blocked = dataDir.write("blocked", "a file, not a folder");
    // This has to be set before the first handler() call, because creation is when the cache is
    // looked for and the shipped copy is saved.
    engine::paths::setPersistentDataDir(blocked);
    writeShippedDocument(markedDocument("Vungle", 2));
    engine::ScopedLogCapture log;
    // The shipped document is in effect although saving it failed: a write error costs the cached
    // copy, not the settings of this launch.
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), A::Vungle);
    EXPECT_TRUE(log.contains("not written"));
    EXPECT_EQ(log.count("File written."), 0);
}

TEST_F(AdvertisementHandlerTest, TheCacheIsReplacedWholeWithoutATemporaryLeftBehind) {
    writeCache(eventDoc);
    AdvertisementHandler& h = handler();
    const std::string next = markedDocument("Vungle", 3);
    engine::ScopedLogCapture log;
    EXPECT_TRUE(h.ReplaceLocalXMLFileWithFileData(next));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"File write Start", "File written."}));
    EXPECT_EQ(readCache(), next);
    // The new text goes through a neighbouring .tmp file, so a crash halfway leaves the old cache
    // in place instead of a half-written one. Once the replacement has succeeded, the temporary
    // must be gone.
    EXPECT_FALSE(std::filesystem::exists(cachePath() + ".tmp"));
    // A temporary left by a crash is simply overwritten.
    dataDir.write(std::string(kPackage) + ".xml.tmp", "half");
    EXPECT_TRUE(h.ReplaceLocalXMLFileWithFileData(eventDoc));
    EXPECT_EQ(readCache(), eventDoc);
    EXPECT_FALSE(std::filesystem::exists(cachePath() + ".tmp"));
}

// [Applying documents]

TEST_F(AdvertisementHandlerTest, ApplyingLogsTheStepsAndComputesTheRanges) {
    writeCache(eventDoc);
    // The holder is created before the capture starts, so its creation lines stay out of the exact
    // log comparison below.
    AdvertisementHandler& h = handler();
    engine::ScopedLogCapture log;
    ASSERT_TRUE(applyText(R"(<Root><Advertisement Name="GamePause"><SkipCount>2</SkipCount>
        <AdvertisementType Name="Chartboost"><Percentage>30</Percentage></AdvertisementType>
        <AdvertisementType Name="Vungle"><Percentage>70</Percentage></AdvertisementType></Advertisement>
        <FailureStack><AdvertisementType Name="Vungle"/></FailureStack></Root>)"));
    // The whole log is compared, so an extra line fails the test as well. This document has no
    // identifier table and no brand, which accounts for the second and third lines.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Reading Failure Stack From Online File",
                                        "Using Hard Coded Ads 0", "No Brand Passed In XML"}));
    ASSERT_EQ(h.AdEvents.size(), 1u);
    const AdvertisementEvent& e = h.AdEvents[0];
    EXPECT_EQ(e.SkipCount, 2);
    EXPECT_EQ(e.MaximumPercentage, 100);
    // Chartboost takes 0 to 30, so Vungle starts at 30 and ends at 100. The ranges are computed as
    // part of applying, with no separate call needed.
    EXPECT_EQ(e.Advertisements[1].RandomRangeStart, 30);
    EXPECT_EQ(h.FailureStack, std::vector<A>{A::Vungle});
    EXPECT_EQ(h.GetAdvertisementEventWithType(E::GameFail), nullptr) << "replaced, not merged";
}

TEST_F(AdvertisementHandlerTest, ARejectedDocumentChangesNothing) {
    // The starting state sets a delay, a brand, an event and a failure stack that all differ from
    // those in the refused document, so a partial application would be visible in whichever part
    // leaked through.
    writeCache(R"(<Root><AdShowDelay Value="9"/><ApplicationBrandName Value="Brand5"/>
        <Advertisement Name="GameFail"><AdvertisementType Name="Chartboost"><Percentage>1</Percentage></AdvertisementType></Advertisement>
        <FailureStack><AdvertisementType Name="AppLovin"/></FailureStack></Root>)");
    AdvertisementHandler& h = handler();
    const std::string before = readCache();
    // Everything in this document is fine except its very last part: nothing of it may stay.
    const std::string bad = R"(<Root><AdShowDelay Value="1"/><ApplicationBrandName Value="Brand7"/>
        <Advertisement Name="GamePause"><AdvertisementType Name="Vungle"><Percentage>1</Percentage></AdvertisementType></Advertisement>
        <FailureStack><AdvertisementType Name="Vungle"/></FailureStack>
        <AdvertisementIDs><AdvertisementID Name="Vungle"><AdvertisementIDName Name="VungleAppIDs"><Value>v</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>
        <UpdateVersionDialogue><SkipCount>1</SkipCount><Text>t</Text><LiveVersion Value="x"/></UpdateVersionDialogue></Root>)";
    engine::ScopedLogCapture log;
    EXPECT_FALSE(applyText(bad));
    // The same text is refused by both ways in. This one would also store an accepted document,
    // which is why the cache is compared at the end.
    EXPECT_FALSE(h.ReadFileFromXMLData(bad));
    // Two refused calls account for two lines in total, which leaves no room for the step lines
    // that an applied document logs.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].rfind("Ad settings document rejected: ", 0), 0u);
    EXPECT_NE(log.lines()[0].find("<LiveVersion>"), std::string::npos);
    EXPECT_EQ(h.GetAdTypeToShowAtAdEvent(E::GameFail), A::Chartboost);
    EXPECT_EQ(h.GetAdvertisementEventWithType(E::GamePause), nullptr);
    EXPECT_EQ(h.FailureStack, std::vector<A>{A::AppLovin});
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 9.0f);
    EXPECT_EQ(VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(5));
    // The settings hold their own key name as the initial value here, so reading it back shows
    // that the identifier in the refused document was not taken over.
    EXPECT_EQ(VEXASettings::getVUNGLE_APP_ID_ANDROID(), "VUNGLE_APP_ID_ANDROID");
    EXPECT_FALSE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_EQ(readCache(), before);
}

TEST_F(AdvertisementHandlerTest, ADocumentThatIsNotWellFormedChangesNothing) {
    writeCache(eventDoc);
    AdvertisementHandler& h = handler();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(h.ReadFileFromXMLData("<Root><Advertisement Name=\"GameFail\">"));
    EXPECT_TRUE(log.contains("not well-formed"));
    EXPECT_EQ(h.GetAdTypeToShowAtAdEvent(E::GameFail), A::Chartboost);
    EXPECT_EQ(readCache(), eventDoc);
}

TEST_F(AdvertisementHandlerTest, AnAcceptedDownloadIsAppliedThenCached) {
    writeCache(eventDoc);
    AdvertisementHandler& h = handler();
    const std::string next = markedDocument("Vungle", 3);
    engine::ScopedLogCapture log;
    // A true result covers both halves checked below: the new event answers in memory, and the
    // cache holds the downloaded text unchanged.
    EXPECT_TRUE(h.ReadFileFromXMLData(next));
    EXPECT_EQ(h.GetAdTypeToShowAtAdEvent(E::GameFail), A::Vungle);
    EXPECT_EQ(readCache(), next);
}

TEST_F(AdvertisementHandlerTest, BrandsAreFoundByNameInAnyCaseElseBrandTwelve) {
    writeVexaIds(brandTable());
    writeCache(eventDoc);
    handler();
    struct Case {
        const char* text;
        int brand;
        const char* line;
    };
    // Letter case is ignored, and the log shows the table's spelling instead of the document's.
    // Spaces are not trimmed, so a leading space makes a known name unknown and gives brand 12.
    const Case cases[] = {
        {"TiltWorks", 2, "Setting Brand From XML TiltWorks"},
        {"northWIND", 1, "Setting Brand From XML Northwind"},
        {"Nobody Ltd", 12, "Setting Brand From XML Brand12"},
        {" TiltWorks", 12, "Setting Brand From XML Brand12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::ScopedLogCapture log;
        ASSERT_TRUE(applyText(std::string("<Root><ApplicationBrandName Value=\"") + c.text +
                              "\"/></Root>"));
        EXPECT_EQ(VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(c.brand));
        EXPECT_EQ(log.count(c.line), 1);
    }
    EXPECT_EQ(AdInitializer::FindApplicationUploadBrandNameWithString("PEMBROOK"), Brand(0));
    // Empty or absent: the brand stays.
    for (const char* doc :
         {"<Root><ApplicationBrandName Value=\"\"/></Root>", "<Root><FailureStack/></Root>"}) {
        engine::ScopedLogCapture log;
        ASSERT_TRUE(applyText(doc));
        EXPECT_EQ(VEXASettings::getAPPLICATION_UPLOAD_BRAND_ANDROID(), Brand(12));
        // An empty value and a missing element are treated alike: both log that no brand was
        // passed, and the document is still accepted.
        EXPECT_EQ(log.count("No Brand Passed In XML"), 1);
    }
}

TEST_F(AdvertisementHandlerTest, TheDelayIsSetOnlyByANonEmptyValue) {
    writeCache(eventDoc);  // sets 9
    handler();
    // An empty value is not read as 0 and does not refuse the document; the 9 from the cache stays
    // in force.
    ASSERT_TRUE(applyText(R"(<Root><AdShowDelay Value=""/></Root>)"));
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 9.0f);
    ASSERT_TRUE(applyText(R"(<Root><FailureStack/></Root>)"));
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 9.0f);
    // Spaces around the number are accepted here, unlike spaces around a brand name, which are
    // taken as part of the name.
    ASSERT_TRUE(applyText(R"(<Root><AdShowDelay Value=" 45.5 "/></Root>)"));
    EXPECT_FLOAT_EQ(VEXASettings::getAD_SHOW_DELAY(), 45.5f);
}

TEST_F(AdvertisementHandlerTest, UpdateDialogueValuesNeedALiveVersion) {
    writeCache("<Root><FailureStack/></Root>");
    handler();
    // The live version decides whether the dialogue's values are used at all: without it, the skip
    // count and text are dropped although the document is accepted.
    ASSERT_TRUE(applyText(
        R"(<Root><UpdateVersionDialogue><SkipCount>2</SkipCount><Text>later</Text></UpdateVersionDialogue></Root>)"));
    EXPECT_FALSE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_EQ(AdInitializer::UpdateDialogueText, "");

    // With a live version present, the skip count, text, version and the flag to show the dialogue
    // take effect together.
    ASSERT_TRUE(
        applyText(R"(<Root><UpdateVersionDialogue><SkipCount>3</SkipCount><Text>New bikes!</Text>
        <LiveVersion Value="1.4"/></UpdateVersionDialogue></Root>)"));
    EXPECT_TRUE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_EQ(AdInitializer::UpdateDialogueSkipCount, 3);
    EXPECT_EQ(AdInitializer::UpdateDialogueText, "New bikes!");
    EXPECT_FLOAT_EQ(AdInitializer::UpdateDialogueVersion, 1.4f);

    // A later document of the same launch without a live version leaves them as they were.
    ASSERT_TRUE(applyText(
        R"(<Root><UpdateVersionDialogue><SkipCount>9</SkipCount><Text>x</Text></UpdateVersionDialogue></Root>)"));
    // The flag, skip count and text are static and are not cleared by a document that lacks a live
    // version, so the values 3 and "New bikes!" remain.
    EXPECT_TRUE(AdInitializer::ShouldShowUpdateDialogue);
    EXPECT_EQ(AdInitializer::UpdateDialogueSkipCount, 3);
    EXPECT_EQ(AdInitializer::UpdateDialogueText, "New bikes!");
}

TEST_F(AdvertisementHandlerTest, IdentifierOverridesReachTheirTargetsAndSecretsStayOutOfTheLog) {
    writeCache("<Root><FailureStack/></Root>");
    handler();
    engine::ScopedLogCapture log;
    // Besides plain overrides, the table holds two entries that must have no effect: an empty zone
    // value, and a network name in lower case, since these names are matched exactly, unlike brand
    // names.
    ASSERT_TRUE(applyText(R"(<Root><AdvertisementIDs>
        <AdvertisementID Name="UnityAd"><AdvertisementIDName Name="UnityAds"><Value>u-9</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="Chartboost"><AdvertisementIDName Name="AppID"><Value>cb-9</Value></AdvertisementIDName>
          <AdvertisementIDName Name="AppSignature"><Value>cb-secret-9</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="Admob"><AdvertisementIDName Name="AdmobAdUnitBannerID"><Value>ban-9</Value></AdvertisementIDName>
          <AdvertisementIDName Name="AdmobAdUnitInterstetialID"><Value>int-9</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="AdColony"><AdvertisementIDName Name="AdColonyAppID"><Value>aca-9</Value></AdvertisementIDName>
          <AdvertisementIDName Name="AdColonyAppZoneID"><Value></Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="vungle"><AdvertisementIDName Name="VungleAppIDs"><Value>lower</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="Flurry"><AdvertisementIDName Name="FlurryAPI"><Value>fl-secret-9</Value></AdvertisementIDName></AdvertisementID>
      </AdvertisementIDs></Root>)"));
    EXPECT_EQ(log.count("Using Ads From XML"), 1);
    EXPECT_EQ(VEXASettings::getUNITY_ADS_ANDROID(), "u-9");
    EXPECT_EQ(ChartboostSettings::getAndroidAppId(), "cb-9");
    EXPECT_EQ(ChartboostSettings::getAndroidAppSignature(), "cb-secret-9");
    EXPECT_EQ(VEXASettings::getAD_UNIT_ID_ANDROID(), "ban-9");
    EXPECT_EQ(VEXASettings::getAD_UNIT_ID_INTERSTETIAL_ANDROID(), "int-9");
    EXPECT_EQ(VEXASettings::getADCOLONY_APP_ID_ANDROID(), "aca-9");
    EXPECT_EQ(VEXASettings::getADCOLONY_APP_ZONE_ID_ANDROID(), "ADCOLONY_APP_ZONE_ID_ANDROID")
        << "empty: unchanged";
    EXPECT_EQ(VEXASettings::getVUNGLE_APP_ID_ANDROID(), "VUNGLE_APP_ID_ANDROID")
        << "vungle is not a key";
    EXPECT_EQ(VEXASettings::getFLURRY_API_ANDROID(), "fl-secret-9");
    // The overrides go to the Android settings; the iOS identifier for the same network keeps its
    // initial value.
    EXPECT_EQ(VEXASettings::getUNITY_ADS_IOS(), "UNITY_ADS_IOS");
    // Both confidential test values contain the word "secret", so one search covers the Chartboost
    // signature and the Flurry key. The step line about using ads from the XML may appear, but no
    // values may.
    EXPECT_FALSE(log.contains("secret"));
}

TEST_F(AdvertisementHandlerTest, APackageNameThatCouldNameAnotherFolderWritesNoFile) {
    // The asset refuses such a name; one set at run time is refused where files are named.
    const std::filesystem::path outside = dataDir.path().parent_path() / "escaped.xml";
    // A file left by an earlier run would make the check further down fail without this test
    // having written anything.
    std::filesystem::remove(outside);
    // The package name becomes the cache's file name, so "../escaped" plus ".xml" would land one
    // folder above the data folder. It has to be set before the holder is created, because
    // creation already tries to save a cache.
    VEXASettings::Instance().SetANDROID_PACKAGE("../escaped");
    engine::ScopedLogCapture log;
    handler();
    EXPECT_TRUE(log.contains("is not a reverse-domain name"));
    EXPECT_TRUE(handler().ReadFileFromXMLData(markedDocument("Vungle", 5)))
        << "applied, not cached";
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), A::Vungle);
    // Asking for the write directly reports failure, whereas the download above returns true
    // because applying it succeeded even though nothing was stored.
    EXPECT_FALSE(handler().ReplaceLocalXMLFileWithFileData("<Root/>"));
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_empty(dataDir.path()));
}

TEST_F(AdvertisementHandlerTest, ARejectionDoesNotQuoteTextAstrayInAnIdentifierTable) {
    handler();
    engine::ScopedLogCapture log;
    // Loose text in this table may be a key typed in the wrong place, so the message names the
    // element where it was found and leaves the text itself out.
    EXPECT_FALSE(handler().ReadFileFromXMLData(
        "<Root><AdvertisementIDs><AdvertisementID Name=\"Flurry\">fl-key-123<AdvertisementIDName "
        "Name=\"FlurryAPI\"><Value>x</Value></AdvertisementIDName></AdvertisementID></"
        "AdvertisementIDs></Root>"));
    EXPECT_TRUE(log.contains("text inside <AdvertisementID Name=\"Flurry\">"));
    EXPECT_FALSE(log.contains("fl-key-123"));
}

TEST_F(AdvertisementHandlerTest, SkipCountProblemsAreLoggedAndTheEventIsKept) {
    writeCache("<Root><FailureStack/></Root>");
    handler();
    engine::ScopedLogCapture log;
    // A bad skip count is tolerated, while a missing Percentage refuses the whole document. The
    // first occurrence then draws Vungle, so the unreadable count holds nothing back.
    ASSERT_TRUE(applyText(R"(<Root><Advertisement Name="GameFail"><SkipCount>x</SkipCount>
        <AdvertisementType Name="Vungle"><Percentage>5</Percentage></AdvertisementType></Advertisement></Root>)"));
    EXPECT_TRUE(log.contains("SkipCount \"x\" is not an integer"));
    EXPECT_EQ(handler().GetAdTypeToShowAtAdEvent(E::GameFail), A::Vungle);
}

TEST_F(AdvertisementHandlerTest, ShowAllAdsDrawsEveryEventOnce) {
    // The events have no candidates, so the skip counter is the trace a draw leaves. With skip
    // count 1 the first occurrence stores 1 and a second would put it back to 0, so reading 1
    // tells one draw from two.
    writeCache(R"(<Root><Advertisement Name="GameFail"><SkipCount>1</SkipCount></Advertisement>
        <Advertisement Name="GamePause"><SkipCount>1</SkipCount></Advertisement></Root>)");
    handler().ShowAllAds();
    EXPECT_EQ(world->prefs().getInt("GameFailSkipCount"), 1);
    EXPECT_EQ(world->prefs().getInt("GamePauseSkipCount"), 1);
}
