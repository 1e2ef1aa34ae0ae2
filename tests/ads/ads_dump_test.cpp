/*
 * Checks the JSON section that describes the ad settings for a dump. It reports on the settings
 * holder if there is one and does not create it, so a dump leaves the process as it was. Tests
 * therefore call handler() themselves when they want a loaded table, after writing the cache that
 * the holder reads. Identifiers set by the document appear as asterisks.
 */
#include "ads/ads_dump.h"

#include <gtest/gtest.h>

#include "ads/ads_fixture.h"

namespace {
class AdsDumpTest : public AdsFixture {};
}  // namespace

TEST_F(AdsDumpTest, BeforeTheHolderExistsNothingIsCreated) {
    nlohmann::json dump = adsDumpSection();
    EXPECT_FALSE(dump["loaded"].get<bool>());
    EXPECT_TRUE(dump["AdEvents"].empty());
    // existingInstance() is used because GetInstance() would create the very holder whose absence
    // is being checked.
    EXPECT_EQ(AdvertisementHandler::existingInstance(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(cachePath()));
}

TEST_F(AdsDumpTest, ShowsTheAppliedTableAndOverriddenValuesMasked) {
    // The event name is in lower case so that DefinedName and RawName differ. Each identifier has
    // its own distinct text, which lets the searches at the end find any one that slips through.
    writeCache(R"(<Root><AdShowDelay Value="45"/>
      <Advertisement Name="gamepause"><SkipCount>2</SkipCount>
        <AdvertisementType Name="Chartboost"><Percentage>30</Percentage></AdvertisementType>
        <AdvertisementType Name="Vungle"><Percentage>70</Percentage></AdvertisementType></Advertisement>
      <FailureStack><AdvertisementType Name="Vungle"/><AdvertisementType Name="AppLovin"/></FailureStack>
      <AdvertisementIDs>
        <AdvertisementID Name="Flurry"><AdvertisementIDName Name="FlurryAPI"><Value>flurry-secret</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="Chartboost"><AdvertisementIDName Name="AppID"><Value>cb-app</Value></AdvertisementIDName>
          <AdvertisementIDName Name="AppSignature"><Value>cb-secret</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="Vungle"><AdvertisementIDName Name="VungleAppIDs"><Value>v-1</Value></AdvertisementIDName></AdvertisementID>
      </AdvertisementIDs>
      <UpdateVersionDialogue><SkipCount>3</SkipCount><Text>New</Text><LiveVersion Value="1.4"/></UpdateVersionDialogue></Root>)");
    // Creates the holder, which loads the cache written above; without this call the section would
    // report loaded as false.
    handler();
    nlohmann::json dump = adsDumpSection();
    EXPECT_TRUE(dump["loaded"].get<bool>());
    ASSERT_EQ(dump["AdEvents"].size(), 1u);
    const nlohmann::json& event = dump["AdEvents"][0];
    EXPECT_EQ(event["DefinedName"], "GamePause");
    EXPECT_EQ(event["RawName"], "gamepause");
    EXPECT_EQ(event["SkipCount"], 2);
    // The sum of the weights, 30 + 70. The second network's range starts where the first one's
    // ends, at 30.
    EXPECT_EQ(event["MaximumPercentage"], 100);
    EXPECT_EQ(event["Advertisements"][1]["Type"], "Vungle");
    EXPECT_EQ(event["Advertisements"][1]["RandomRangeStart"], 30);
    EXPECT_EQ(dump["FailureStack"], nlohmann::json::array({"Vungle", "AppLovin"}));
    EXPECT_EQ(dump["settings"]["AD_SHOW_DELAY"], 45.0);
    EXPECT_EQ(dump["settings"]["VUNGLE_APP_ID_ANDROID"], "********");
    EXPECT_EQ(dump["settings"]["FLURRY_API_ANDROID"], "********");
    EXPECT_EQ(dump["chartboost"]["AppID"], "********");
    EXPECT_EQ(dump["chartboost"]["AppSignature"], "********");
    EXPECT_EQ(dump["updateDialogue"]["UpdateDialogueSkipCount"], 3);
    // Searching the whole text finds an identifier under any key, not just under those compared
    // above.
    const std::string text = dump.dump();
    EXPECT_EQ(text.find("flurry-secret"), std::string::npos);
    EXPECT_EQ(text.find("cb-secret"), std::string::npos);
    EXPECT_EQ(text.find("cb-app"), std::string::npos);
    EXPECT_EQ(text.find("v-1"), std::string::npos);
}
