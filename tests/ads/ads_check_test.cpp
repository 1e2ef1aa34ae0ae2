/*
 * Runs adsCheck over small documents written to a temporary folder and compares its exit code, its
 * report and its error text with what is expected. The fixture points the shipped data folder at a
 * second temporary folder holding a settings asset with known brand names, and drops the
 * VEXASettings instance before and after each test so that no test sees another's settings. One
 * test also loads the same document into AdvertisementHandler and draws from it repeatedly, which
 * ties the printed draw ranges to what the game really does.
 */
#include "ads/ads_check.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "ads/advertisement_handler.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "common/vexa_settings.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// An accepted document leaves its report in out; a rejected one leaves out empty and its reason in
// err.
struct Result {
    int code;
    std::string out, err;
};

class AdsCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Dropped before the asset is written, so the next use of the settings reads this test's
        // asset and not an instance left by an earlier test.
        VEXASettings::discardInstance();
        std::string names;
        // The number in each name equals its index, so a report line such as "brand 7 (Brand7)"
        // shows that number and name agree. The comma goes before every name but the first, since
        // JSON allows no trailing comma.
        for (int i = 0; i < Brand::Count; ++i)
            names += (i ? ",\"Brand" : "\"Brand") + std::to_string(i) + "\"";
        shipped.write(VEXASettings::AssetFile,
                      R"({"asset": "VEXASettings", "Brands": [)" + names + "]}");
    }
    void TearDown() override { VEXASettings::discardInstance(); }

    // Every call reuses the name doc.xml, so a second check in one test replaces the first
    // document; the Result keeps its own copies of the texts.
    Result check(const std::string& text) { return checkFile(dir.write("doc.xml", text)); }
    Result checkFile(const std::string& path) {
        std::ostringstream out, err;
        const int code = adsCheck(path, out, err);
        return {code, out.str(), err.str()};
    }

    TempDir dir, shipped;
    // Must stay declared after shipped, whose path it reads: members are built in order of
    // declaration. All of them exist before SetUp runs, so the variable is already set when the
    // settings are first loaded.
    ScopedEnv env{"TILTRIDE_SHIPPED_DATA_DIR", shipped.path().string()};
};

// Mixes valid entries with deliberate oddities: "brand7" and "vungle" in the wrong case, an event
// "Bonus" and a network "Zap" that the game does not know, and three identifier values that must
// never reach the report.
const char* kFullDocument = R"(<?xml version="1.0"?>
<Pembrook_SERVER>
  <ApplicationBrandName Value="brand7"/>
  <AdShowDelay Value="45"/>
  <Advertisement Name="GamePause">
    <SkipCount>2</SkipCount>
    <AdvertisementType Name="Chartboost"><Percentage>30</Percentage></AdvertisementType>
    <AdvertisementType Name="vungle"><Percentage>70</Percentage></AdvertisementType>
  </Advertisement>
  <Advertisement Name="Bonus"><AdvertisementType Name="Zap"><Percentage>0</Percentage></AdvertisementType></Advertisement>
  <FailureStack>
    <AdvertisementType Name="Vungle"/><AdvertisementType Name="AppLovin"/><AdvertisementType Name="AdColony"/>
  </FailureStack>
  <AdvertisementIDs>
    <AdvertisementID Name="Vungle"><AdvertisementIDName Name="VungleAppIDs"><Value>vungle-app-1</Value></AdvertisementIDName></AdvertisementID>
    <AdvertisementID Name="Flurry"><AdvertisementIDName Name="FlurryAPI"><Value>top-secret-key</Value></AdvertisementIDName></AdvertisementID>
    <AdvertisementID Name="Chartboost"><AdvertisementIDName Name="AppSignature"><Value>hidden-signature</Value></AdvertisementIDName></AdvertisementID>
  </AdvertisementIDs>
  <UpdateVersionDialogue><SkipCount>3</SkipCount><Text>New roads!</Text><LiveVersion Value="1.4"/></UpdateVersionDialogue>
</Pembrook_SERVER>
)";

}  // namespace

TEST_F(AdsCheckTest, PrintsWhatTheGameWouldApply) {
    engine::ScopedLogCapture log;
    Result r = check(kFullDocument);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Each text is looked for on its own, so the order of the sections is not fixed here. The
    // numbers follow from the document: SkipCount 2 passes over two occurrences and draws on the
    // third, and weights 30 and 70 add up to 100, giving draws 0 to 99 with Chartboost on the
    // first 30 values and Vungle on the other 70.
    for (const char* expected : {
             ": accepted",
             "Events (2):",
             "GamePause: skip count 2 (one occurrence in 3 is drawn), draw 0 to 99",
             "Chartboost Percentage 30, draws 0 to 29 (30.0%)",
             "Vungle     Percentage 70, draws 30 to 99 (70.0%) (written \"vungle\")",
             "Default (written \"Bonus\"): not an ad event of the game; never raised",
             "Failure stack: Vungle, AppLovin, AdColony",
             "Vungle/VungleAppIDs -> VUNGLE_APP_ID_ANDROID: ******** (set, not shown)",
             "Flurry/FlurryAPI -> FLURRY_API_ANDROID: ******** (set, not shown)",
             "UnityAd/UnityAds -> UNITY_ADS_ANDROID: not given (unchanged)",
             "Brand: \"brand7\" -> brand 7 (Brand7)",
             "Ad show delay: 45 s",
             "Update dialogue: live version 1.4, skip count 3, text \"New roads!\"",
             "unknown event name",
             "unknown network name, read as Admob",
         }) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
    }
    // The masked lines above say only that a value is set; these searches cover the whole report,
    // so a value quoted in any other section would fail too.
    EXPECT_EQ(r.out.find("top-secret-key"), std::string::npos);
    EXPECT_EQ(r.out.find("hidden-signature"), std::string::npos);
    EXPECT_EQ(r.out.find("vungle-app-1"), std::string::npos);
    EXPECT_TRUE(log.lines().empty()) << "the tool applies nothing and logs nothing";
    // The document asks for 45 s, so still reading 60 here proves that the check did not write the
    // delay into the settings.
    EXPECT_EQ(VEXASettings::getAD_SHOW_DELAY(), 60.0f);
}

TEST_F(AdsCheckTest, SaysWhatIsMissingFromASmallDocument) {
    // The handler's own document has four events but no failure stack, identifiers, brand or
    // delay, so the report has to name each absence and the default used in its place.
    Result r = check(AdvertisementHandler::GetFileXMLData());
    EXPECT_EQ(r.code, 0);
    for (const char* expected :
         {"Events (4):", "PlayButtonPress: skip count 0",
          "Failure stack (none in the document; the default): Vungle, UnityAd, AppLovin, AdColony, "
          "Admob",
          "Identifier overrides: none", "Brand: not given", "Ad show delay: not given",
          "Update dialogue: not announced", "no SkipCount"}) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
    }
    // An empty FailureStack differs from an absent one: absent means the default list of five
    // networks, empty means a list with nobody in it, and then no ad event shows an ad.
    r = check("<Root><FailureStack/></Root>");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("none: every ad event shows no ad"), std::string::npos);
    // Well-formed XML is not enough: a root without a single known settings element is refused
    // instead of passing as a document that changes nothing.
    r = check("<Root/>");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("none of the ad settings elements"), std::string::npos) << r.err;
}

TEST_F(AdsCheckTest, TheDrawIsShownAsTheGameMakesIt) {
    // Each document's events, printed, then asked of the game as often as needed to see every
    // outcome: what the tool calls drawn is drawn, what it calls never drawn never is.
    struct Case {
        const char* events;
        std::vector<const char*> says;
    };
    const auto pct = [](const char* network, int weight) {
        return std::string("<AdvertisementType Name=\"") + network + "\"><Percentage>" +
               std::to_string(weight) + "</Percentage></AdvertisementType>";
    };
    // The draw runs from 0 to the sum of the weights less one, and a network wins when the draw
    // lies below the running sum up to and including it, unless an earlier one has won. For 10,
    // -20, 30 the sum is 20 and the running sums are 10, -10, 20: Vungle takes 0 to 9, Admob
    // nothing, Chartboost 10 to 19. For 100, -50, 30 the sum is 80, and Vungle's 100 already
    // covers every draw. In the last case two spellings name one event, and the first listed
    // decides.
    const std::string cases[][2] = {
        {"<Advertisement Name=\"GameFail\"><SkipCount>0</SkipCount>" + pct("UnityAd", 50) +
             pct("Admob", -50) + "</Advertisement>",
         "GameFail: skip count 0, draw always 0 (the percentages add up to 0)\n"
         "    UnityAd    Percentage 50, draws 0 to 0 (100.0%)\n"
         "    Admob      Percentage -50, never drawn\n"},
        {"<Advertisement Name=\"GameFail\"><SkipCount>0</SkipCount>" + pct("Vungle", 100) +
             pct("Admob", -50) + pct("Chartboost", 30) + "</Advertisement>",
         "GameFail: skip count 0, draw 0 to 79\n"
         "    Vungle     Percentage 100, draws 0 to 79 (100.0%)\n"
         "    Admob      Percentage -50, never drawn\n"
         "    Chartboost Percentage 30, never drawn\n"},
        {"<Advertisement Name=\"GameFail\"><SkipCount>0</SkipCount>" + pct("Vungle", 10) +
             pct("Admob", -20) + pct("Chartboost", 30) + "</Advertisement>",
         "GameFail: skip count 0, draw 0 to 19\n"
         "    Vungle     Percentage 10, draws 0 to 9 (50.0%)\n"
         "    Admob      Percentage -20, never drawn\n"
         "    Chartboost Percentage 30, draws 10 to 19 (50.0%)\n"},
        {"<Advertisement Name=\"gamefail\"><SkipCount>0</SkipCount>" + pct("Vungle", 10) +
             "</Advertisement><Advertisement Name=\"GameFail\"><SkipCount>0</SkipCount>" +
             pct("Admob", 10) + "</Advertisement>",
         "GameFail (written \"gamefail\"): skip count 0, draw 0 to 9\n"
         "    Vungle     Percentage 10, draws 0 to 9 (100.0%)\n"
         "  GameFail: not used; the GameFail event listed 1. decides\n"},
    };
    for (const auto& [events, says] : cases) {
        SCOPED_TRACE(events);
        const std::string document = "<Root>" + events + "</Root>";
        Result r = check(document);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(says), std::string::npos) << r.out;

        // The game, on the same document.
        engine::World world;
        // The handler is dropped before the data folder changes, so the first GetInstance in the
        // loop below builds a new one that reads this case's document, stored under the package
        // name.
        AdvertisementHandler::discardInstance();
        TempDir data;
        data.write(VEXASettings::getANDROID_PACKAGE() + ".xml", document);
        engine::paths::setPersistentDataDir(data.path().string());
        std::set<std::string> seen;
        // SkipCount 0 makes every call a draw. The smallest share above zero in these cases is
        // 50%, so 400 calls missing a possible network is practically out of the question.
        for (int i = 0; i < 400; ++i)
            seen.insert(
                std::string(toString(AdvertisementHandler::GetInstance().GetAdTypeToShowAtAdEvent(
                    AdvertisementEventType::GameFail))));
        // Done inside the loop, before data is destroyed, so neither the handler nor the path
        // setting outlives the folder it refers to.
        AdvertisementHandler::discardInstance();
        engine::paths::setPersistentDataDir("");
        for (const char* network : {"UnityAd", "Admob", "Vungle", "Chartboost"}) {
            // The leading and trailing spaces match a network's own row in the expected text.
            // "draws" appears only in rows with a range, as the others read "never drawn"; a
            // network without a row, like Admob in the last case, must not be drawn either.
            const std::size_t line = says.find("    " + std::string(network) + " ");
            const bool drawn =
                line != std::string::npos &&
                says.substr(line, says.find('\n', line) - line).find("draws") != std::string::npos;
            EXPECT_EQ(seen.count(network) == 1, drawn) << network;
        }
    }
}

TEST_F(AdsCheckTest, AnUnknownBrandIsShownAsBrandTwelve) {
    Result r = check(R"(<Root><ApplicationBrandName Value="Acme"/></Root>)");
    // An unknown brand name is no ground for rejection: the document is accepted and the report
    // says which brand is used instead.
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Brand: \"Acme\" -> brand 12 (Brand12): no brand has this name"),
              std::string::npos)
        << r.out;
}

TEST_F(AdsCheckTest, GivesTheReasonForARejection) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"<Root><Advertisement Name=\"GameFail\">", "rejected: not well-formed XML at line 1"},
        {"<Root>\n<Advertisement Name=\"GameFail\">\n<AdvertisementType "
         "Name=\"Admob\"/>\n</Advertisement>\n</Root>",
         "rejected: <AdvertisementType Name=\"Admob\"> (line 3) in <Advertisement "
         "Name=\"GameFail\"> (line 2) has no Percentage"},
        {"<Root><FailureStack><!-- later --></FailureStack></Root>",
         "rejected: a comment inside <FailureStack>"},
        {"<Root><AdShowDelay Value=\"a minute\"/></Root>", "is not a decimal number"},
        {"<Root>\n<AdShowDelay Value=\"4\xff\"/></Root>",
         "rejected: not well-formed XML at line 2"},
        {"<Root><AdShowDelay Value=\"&#x110000;\"/></Root>",
         "reference to invalid character number"},
        {"<doc><!-- a -- b --><AdShowDelay Value=\"4\"/></doc>", "not well-formed XML at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result r = check(c.text);
        EXPECT_EQ(r.code, 1);
        // The whole document has to pass before anything is printed, so a rejection never follows
        // half a report.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

TEST_F(AdsCheckTest, TextAstrayInAnIdentifierTableIsNotQuoted) {
    // A key pasted as text beside the elements: the rejection says where, not what.
    for (const char* text :
         {"<Root><AdvertisementIDs><AdvertisementID Name=\"Flurry\">fl-key-123<AdvertisementIDName "
          "Name=\"FlurryAPI\"><Value>x</Value></AdvertisementIDName></AdvertisementID></"
          "AdvertisementIDs></Root>",
          "<Root><AdvertisementIDs>fl-key-123</AdvertisementIDs></Root>"}) {
        Result r = check(text);
        EXPECT_EQ(r.code, 1);
        // The bracket is left open so that one search fits both documents, whose stray text sits
        // in AdvertisementID and in AdvertisementIDs.
        EXPECT_NE(r.err.find("text inside <AdvertisementID"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("fl-key-123"), std::string::npos) << r.err;
    }
}

TEST_F(AdsCheckTest, AFileThatCannotBeReadIsAnError) {
    Result missing = checkFile(dir.file("nope.xml"));
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos);
    // The path exists but is a folder, which has to give a different reason from a missing file.
    Result folder = checkFile(dir.path().string());
    EXPECT_EQ(folder.code, 1);
    EXPECT_NE(folder.err.find("not a file"), std::string::npos);
}

TEST_F(AdsCheckTest, TheShippedDocumentIsAccepted) {
    Result r = checkFile(std::string(TILTRIDE_SOURCE_DATA_DIR) +
                         "/VEXAAds/ManualXML/com.pembrook.tiltride.xml");
    EXPECT_EQ(r.code, 0) << r.err;
    // Acceptance alone would let a misspelt name through with a remark, so the shipped document
    // must also come out without any notes.
    EXPECT_EQ(r.out.find("Notes:"), std::string::npos) << r.out;
}
