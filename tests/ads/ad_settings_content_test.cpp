/*
 * Exercises the path from an XML settings text to an AdSettingsContent value and pins which texts
 * are refused on the way. A text first goes through parse, which fills a pugixml document or gives
 * a reason; read then turns that document into events, failure stack, identifiers, brand, delay
 * and update dialogue, or gives a reason of its own. The helpers accept and refusal run both steps
 * in that order, and the tests differ mainly in the text they feed in. A few tests call the name
 * tables, number parsers and node lookups directly. Tests share no state, since each parse fills a
 * document local to the helper or test.
 */
#include "ads/ad_settings_content.h"

#include <gtest/gtest.h>

#include "ads/advertisement_handler.h"

namespace {

using A = AdvertisementType;
using E = AdvertisementEventType;

// Parses and reads; fails the test when the document is not accepted.
AdSettingsContent accept(const std::string& text) {
    // The document dies when this function returns while the content lives on in the test, so
    // whatever read stores must not point into the tree.
    pugi::xml_document doc;
    std::string why;
    EXPECT_TRUE(AdSettingsContent::parse(text, doc, why)) << why;
    auto content = AdSettingsContent::read(doc, why, text);
    EXPECT_TRUE(content.has_value()) << why;
    // The checks above are not fatal, so a refused text still reaches this line and yields a
    // default content. That is why tests assert the size of events before indexing into it.
    return content.value_or(AdSettingsContent{});
}

// The reason a document is refused (by the parser or the reader); empty when accepted.
std::string refusal(const std::string& text) {
    // The prefix added to the reason records which step refused the text, so a test can tell a
    // text that is not acceptable XML from a well-formed document with wrong settings. An empty
    // result stands for acceptance, and the prefixes keep a refusal from ever being empty.
    pugi::xml_document doc;
    std::string why;
    if (!AdSettingsContent::parse(text, doc, why)) return "parse: " + why;
    if (!AdSettingsContent::read(doc, why, text)) return "read: " + why;
    return {};
}

std::string root(const std::string& inner) {
    return "<Pembrook_SERVER>" + inner + "</Pembrook_SERVER>";
}

}  // namespace

// Ties the document built into the handler to the values it must yield, so an edit to that text
// has to be matched here. It also shows what absent optional parts look like: zero failure stack
// nodes, no identifier table, empty brand text, no delay and no dialogue.
TEST(AdSettingsContent, TheBuiltInDocumentReadsAsItsTable) {
    AdSettingsContent c = accept(AdvertisementHandler::GetFileXMLData());
    ASSERT_EQ(c.events.size(), 4u);
    EXPECT_EQ(c.events[0].DefinedName, E::GameComplete);
    EXPECT_EQ(c.events[0].SkipCount, 0);
    ASSERT_EQ(c.events[0].Advertisements.size(), 2u);
    EXPECT_EQ(c.events[0].Advertisements[0].Type, A::UnityAd);
    EXPECT_EQ(c.events[0].Advertisements[0].Percentage, 50);
    EXPECT_EQ(c.events[1].DefinedName, E::GameFail);
    EXPECT_EQ(c.events[2].DefinedName, E::PlayButtonPress);
    ASSERT_EQ(c.events[2].Advertisements.size(), 1u);
    EXPECT_EQ(c.events[2].Advertisements[0].Type, A::Chartboost);
    EXPECT_EQ(c.events[2].Advertisements[0].Percentage, 100);
    EXPECT_EQ(c.events[3].DefinedName, E::GameplayHome);
    // A missing SkipCount does not refuse the document; it leaves one line per event in this list.
    EXPECT_EQ(c.skipCountProblems.size(), 3u) << "three events have no SkipCount";
    EXPECT_EQ(c.failureStackNodes, 0u);
    EXPECT_FALSE(c.hasIdentifierTable);
    EXPECT_EQ(c.brandText, "");
    EXPECT_FALSE(c.delay);
    EXPECT_FALSE(c.updateDialogue.found);
    // The built-in text has to stay on a single line.
    EXPECT_EQ(AdvertisementHandler::GetFileXMLData().find('\n'), std::string::npos);
    // Calling rfind with position 0 can only match at the very start, so this is a prefix test.
    // The blank before the closing bracket of the tag belongs to the pinned text.
    EXPECT_EQ(AdvertisementHandler::GetFileXMLData().rfind(
                  "<Pembrook_SERVER><Advertisement Name=\"GameComplete\" >", 0),
              0u);
}

// Event and network names are compared without regard to case, while RawName and RawType keep the
// spelling of the document. An unknown name is not an error: the event falls back to Default and
// the network to Admob.
TEST(AdSettingsContent, NamesAreMatchedInAnyLetterCase) {
    AdSettingsContent c = accept(root(
        R"(<Advertisement Name="GAMEFAIL"><AdvertisementType Name="UnityAD"><Percentage>1</Percentage></AdvertisementType></Advertisement>)"
        R"(<Advertisement Name="mainMenuExitDialogue"><AdvertisementType Name="APPLOVIN"><Percentage>1</Percentage></AdvertisementType></Advertisement>)"
        R"(<Advertisement Name="Bonus"><AdvertisementType Name="Facebook"><Percentage>1</Percentage></AdvertisementType></Advertisement>)"
        R"(<Advertisement Name="gameplayhome"><AdvertisementType Name="none"><Percentage>1</Percentage></AdvertisementType></Advertisement>)"));
    ASSERT_EQ(c.events.size(), 4u);
    EXPECT_EQ(c.events[0].DefinedName, E::GameFail);
    EXPECT_EQ(c.events[0].RawName, "GAMEFAIL");
    EXPECT_EQ(c.events[0].Advertisements[0].Type, A::UnityAd);
    EXPECT_EQ(c.events[0].Advertisements[0].RawType, "UnityAD");
    EXPECT_EQ(c.events[1].DefinedName, E::MainMenuExitDialogue);
    EXPECT_EQ(c.events[1].Advertisements[0].Type, A::AppLovin);
    EXPECT_EQ(c.events[2].DefinedName, E::Default) << "unknown event name";
    EXPECT_EQ(c.events[2].Advertisements[0].Type, A::Admob) << "unknown network name";
    EXPECT_EQ(c.events[3].Advertisements[0].Type, A::NONE);
    // Two names here are unknown, Bonus and Facebook, which matches the two notes. The network
    // name "none" is a known one with its own value, so it must not add a third.
    EXPECT_EQ(c.notes.size(), 2u);
}

TEST(AdSettingsContent, NameTables) {
    EXPECT_EQ(AdvertisementHandler::GetAdEventType("GameStart"), E::GameStart);
    EXPECT_EQ(AdvertisementHandler::GetAdEventType("PLAYBUTTONPRESS"), E::PlayButtonPress);
    EXPECT_EQ(AdvertisementHandler::GetAdEventType("selectionscene"), E::SelectionScene);
    EXPECT_EQ(AdvertisementHandler::GetAdEventType("GameplayStart"), E::GameplayStart);
    EXPECT_EQ(AdvertisementHandler::GetAdEventType("GamePause"), E::GamePause);
    EXPECT_EQ(AdvertisementHandler::GetAdEventType("GameComplete"), E::GameComplete);
    EXPECT_EQ(AdvertisementHandler::GetAdEventType("GameplayExitDialogue"),
              E::GameplayExitDialogue);
    EXPECT_EQ(AdvertisementHandler::GetAdEventType("Default"), E::Default);
    // Names are not trimmed, unlike numbers: the leading blank makes this an unknown event,
    // although GameFail itself is known.
    EXPECT_EQ(AdvertisementHandler::GetAdEventType(" GameFail"), E::Default);
    EXPECT_EQ(AdvertisementHandler::GetAdType("Chartboost"), A::Chartboost);
    EXPECT_EQ(AdvertisementHandler::GetAdType("adcolony"), A::AdColony);
    EXPECT_EQ(AdvertisementHandler::GetAdType("VUNGLE"), A::Vungle);
    EXPECT_EQ(AdvertisementHandler::GetAdType("Admob"), A::Admob);
    EXPECT_EQ(AdvertisementHandler::GetAdType("NONE"), A::NONE);
    // An empty network name takes the same fallback as an unknown one and gives Admob, not NONE.
    EXPECT_EQ(AdvertisementHandler::GetAdType(""), A::Admob);
}

// Contrasts a tolerated bad number with accepted odd ones. White space around a number, line
// breaks included, is ignored, and a leading plus is allowed, so " +2 " gives 2. A negative
// Percentage such as -5 is kept as it stands, with no clamping to a range of 0 to 100.
TEST(AdSettingsContent, SkipCountAndPercentageNumbers) {
    AdSettingsContent c = accept(root(
        R"(<Advertisement Name="GamePause"><SkipCount> +2 </SkipCount><AdvertisementType Name="Vungle"><Percentage>
             70 </Percentage></AdvertisementType></Advertisement>)"
        R"(<Advertisement Name="GameFail"><SkipCount>two</SkipCount><AdvertisementType Name="Vungle"><Percentage>-5</Percentage></AdvertisementType></Advertisement>)"
        R"(<Advertisement Name="GameComplete"><SkipCount>99999999999</SkipCount></Advertisement>)"));
    ASSERT_EQ(c.events.size(), 3u);
    EXPECT_EQ(c.events[0].SkipCount, 2);
    EXPECT_EQ(c.events[0].Advertisements[0].Percentage, 70);
    // A SkipCount that is not an integer counts as 0, with a line; the event is read on.
    EXPECT_EQ(c.events[1].SkipCount, 0);
    EXPECT_EQ(c.events[1].Advertisements[0].Percentage, -5);
    // 99999999999 is made of digits only but lies beyond the int maximum of 2147483647, so it is
    // treated like "two": the count becomes 0 and a problem is recorded, rather than a wrapped or
    // clipped value being used.
    EXPECT_EQ(c.events[2].SkipCount, 0);
    // An event without any AdvertisementType is accepted and simply has an empty list.
    EXPECT_TRUE(c.events[2].Advertisements.empty());
    ASSERT_EQ(c.skipCountProblems.size(), 2u);
    // The problem line quotes the offending text, and problems keep the order of the events, so
    // the first one belongs to GameFail.
    EXPECT_NE(c.skipCountProblems[0].find("\"two\""), std::string::npos);
}

// Both parsers return an empty optional unless the whole text, apart from surrounding white space,
// is one number. A partial match such as the 1 in "1.5" for the integer parser, or the 1.2 in
// "1.2.3" for the decimal one, must not get through.
TEST(AdSettingsContent, NumberFormats) {
    using C = AdSettingsContent;
    EXPECT_EQ(C::parseInteger("42"), 42);
    EXPECT_EQ(C::parseInteger(" -7\t"), -7);
    EXPECT_EQ(C::parseInteger("+3"), 3);
    EXPECT_EQ(C::parseInteger("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // in front would have a wider type. Together with the line above it covers both ends of the
    // int range.
    EXPECT_EQ(C::parseInteger("-2147483648"), -2147483647 - 1);
    for (const char* bad :
         {"", " ", "2147483648", "1.5", "1e3", "0x10", "4 2", "+-1", "--1", "+", "ten"})
        EXPECT_EQ(C::parseInteger(bad), std::nullopt) << bad;
    EXPECT_FLOAT_EQ(*C::parseDecimal("1.4"), 1.4f);
    EXPECT_FLOAT_EQ(*C::parseDecimal(" 45 "), 45.0f);
    EXPECT_FLOAT_EQ(*C::parseDecimal("-0.5"), -0.5f);
    EXPECT_FLOAT_EQ(*C::parseDecimal("+.5"), 0.5f);
    EXPECT_FLOAT_EQ(*C::parseDecimal("2."), 2.0f);
    EXPECT_FLOAT_EQ(*C::parseDecimal("1e2"), 100.0f);
    // Several of these are forms that strtof would take in whole or in part: "inf", "nan", the
    // hexadecimal "0x1p3", and "1e", of which it would read the 1. "1e999" is well formed but too
    // large for a float, and "1,5" shows that a comma is no decimal separator.
    for (const char* bad :
         {"", ".", "1,5", "1.2.3", "inf", "nan", "0x1p3", "1e", "1e999", "abc", "- 1"})
        EXPECT_EQ(C::parseDecimal(bad), std::nullopt) << bad;
}

// The stack is gathered from all FailureStack elements of the document in order, at any depth. In
// the last case one stack sits directly under the root and another inside Other, and their entries
// end up in one list; the unknown name Nobody becomes Admob there.
TEST(AdSettingsContent, FailureStacks) {
    struct Case {
        std::string inner;
        std::vector<A> stack;  // empty: none in the document
    };
    // In the second case four child elements give four slots, but only the three AdvertisementType
    // children fill them, from the front. The slot left over stays NONE at the end instead of
    // marking where Spare stood.
    const Case cases[] = {
        {R"(<FailureStack><AdvertisementType Name="Vungle"/><AdvertisementType Name="AppLovin"/><AdvertisementType Name="AdColony"/></FailureStack>)",
         {A::Vungle, A::AppLovin, A::AdColony}},
        // A child of another name counts, and leaves NONE at the end.
        {R"(<FailureStack><AdvertisementType Name="Vungle"/><Spare/><AdvertisementType Name="AppLovin"/><AdvertisementType Name="AdColony"/></FailureStack>)",
         {A::Vungle, A::AppLovin, A::AdColony, A::NONE}},
        {R"(<FailureStack></FailureStack>)", {}},
        {R"(<FailureStack/>)", {}},
        {R"(<FailureStack><AdvertisementType Name="chartBOOST"/></FailureStack><Other><FailureStack><AdvertisementType Name="Nobody"/></FailureStack></Other>)",
         {A::Chartboost, A::Admob}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        AdSettingsContent content = accept(root(c.inner));
        EXPECT_EQ(content.failureStack, c.stack);
        // The node count includes children of other names, so it equals the length of the stack
        // with its trailing NONE: 4 in the second case, not 3.
        EXPECT_EQ(content.failureStackNodes, c.stack.size());
    }
    // The default order is offered by a separate function. Reading a document without stack
    // entries leaves failureStack empty, as the third and fourth cases show, and does not fill in
    // this list.
    EXPECT_EQ(AdSettingsContent::defaultFailureStack(),
              (std::vector<A>{A::Vungle, A::UnityAd, A::AppLovin, A::AdColony, A::Admob}));
}

// Identifier names are matched with exact case, unlike event and network names, so the entry
// called admob has no effect on the Admob slots. All AdvertisementIDs elements are looked at, not
// just the first: the AdColony and Flurry values come from the second one.
TEST(AdSettingsContent, IdentifierOverrides) {
    using C = AdSettingsContent;
    AdSettingsContent c = accept(root(R"(
      <AdvertisementIDs>
        <AdvertisementID Name="UnityAd"><AdvertisementIDName Name="UnityAds"><Value>u-1</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="Chartboost">
          <AdvertisementIDName Name="AppID"><Value>cb-app</Value></AdvertisementIDName>
          <AdvertisementIDName Name="AppSignature"><Value>cb-secret</Value></AdvertisementIDName>
        </AdvertisementID>
        <AdvertisementID Name="admob"><AdvertisementIDName Name="AdmobAdUnitBannerID"><Value>lower</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="Admob">
          <AdvertisementIDName Name="AdmobAdUnitBannerID"><Value>banner-1</Value></AdvertisementIDName>
          <AdvertisementIDName Name="AdmobAdUnitBannerID"><Value>banner-2</Value></AdvertisementIDName>
          <AdvertisementIDName Name="AdmobAdUnitInterstetialID"><Value></Value></AdvertisementIDName>
        </AdvertisementID>
        <AdvertisementID Name="Vungle"><AdvertisementIDName Name="VungleAppIDs"><Value>v-old</Value></AdvertisementIDName></AdvertisementID>
      </AdvertisementIDs>
      <AdvertisementIDs>
        <AdvertisementID Name="Vungle"><AdvertisementIDName Name="Other"><Value>x</Value></AdvertisementIDName></AdvertisementID>
        <AdvertisementID Name="AdColony">
          <AdvertisementIDName Name="AdColonyAppID"><Value>ac-app</Value></AdvertisementIDName>
          <AdvertisementIDName Name="AdColonyAppZoneID"><Value>ac-zone</Value></AdvertisementIDName>
        </AdvertisementID>
        <AdvertisementID Name="Flurry"><AdvertisementIDName Name="FlurryAPI"><Value>fl-secret</Value></AdvertisementIDName></AdvertisementID>
      </AdvertisementIDs>)"));
    EXPECT_TRUE(c.hasIdentifierTable);
    EXPECT_EQ(c.identifiers[C::UnityAds], "u-1");
    EXPECT_EQ(c.identifiers[C::ChartboostAppID], "cb-app");
    EXPECT_EQ(c.identifiers[C::ChartboostAppSignature], "cb-secret");
    EXPECT_EQ(c.identifiers[C::AdmobBanner], "banner-1")
        << "first matching entry; admob is ignored";
    // An empty Value is an override with an empty string. It differs from an identifier that the
    // document does not set, which stays an empty optional as for VungleApp below.
    EXPECT_EQ(c.identifiers[C::AdmobInterstitial], "");
    EXPECT_EQ(c.identifiers[C::AdColonyApp], "ac-app");
    EXPECT_EQ(c.identifiers[C::AdColonyZone], "ac-zone");
    // The later Vungle entry replaces the earlier one as a whole. It holds only an identifier
    // called Other, so "v-old" from the first table is dropped and not kept as a fallback.
    EXPECT_EQ(c.identifiers[C::VungleApp], std::nullopt) << "the last Vungle entry decides";
    EXPECT_EQ(c.identifiers[C::FlurryApi], "fl-secret");
}

// Repeated elements are resolved in opposite ways: the first ApplicationBrandName wins, but the
// last UpdateVersionDialogue does, hence skip count 3 and version 1.4 rather than 1 and 1.3.
TEST(AdSettingsContent, BrandDelayAndUpdateDialogue) {
    AdSettingsContent c = accept(root(R"(
      <ApplicationBrandName Value="TiltWorks"/><ApplicationBrandName Value="Second"/>
      <iOSAppID Value="123"/>
      <AdShowDelay Value="45"/>
      <UpdateVersionDialogue><SkipCount>1</SkipCount><Text>first</Text><LiveVersion Value="1.3"/></UpdateVersionDialogue>
      <UpdateVersionDialogue><SkipCount>3</SkipCount><Text>Update &amp; ride</Text><LiveVersion Value="1.4"/></UpdateVersionDialogue>)"));
    EXPECT_EQ(c.brandText, "TiltWorks");
    EXPECT_EQ(c.iOSAppIDText, "123");
    // The fallback of -1 differs from the expected delay, so a missing value shows up as an
    // ordinary failed comparison.
    EXPECT_FLOAT_EQ(c.delay.value_or(-1), 45.0f);
    EXPECT_TRUE(c.updateDialogue.found);
    EXPECT_EQ(c.updateDialogue.skipCount, 3);
    EXPECT_EQ(c.updateDialogue.text, "Update & ride");
    EXPECT_FLOAT_EQ(c.updateDialogue.liveVersion, 1.4f);

    // An AdShowDelay with an empty Value is accepted and means no delay, while one lacking the
    // attribute is refused. A dialogue without LiveVersion is likewise accepted but counts as not
    // found, even though its SkipCount and Text are present.
    AdSettingsContent empty = accept(root(R"(<ApplicationBrandName Value=""/><AdShowDelay Value=""/>
      <UpdateVersionDialogue><SkipCount>2</SkipCount><Text>no version</Text></UpdateVersionDialogue>)"));
    EXPECT_EQ(empty.brandText, "");
    EXPECT_FALSE(empty.delay);
    EXPECT_FALSE(empty.updateDialogue.found);
}

// Events and AdShowDelay are found at any depth below the root, but SkipCount and
// AdvertisementType belong to an event only as its direct children. Here the 5 and the Admob entry
// sit inside Wrapper, so the event has skip count 0 and one network. The Wrapper elements
// themselves do no harm.
TEST(AdSettingsContent, ElementsAreFoundAnywhereButChildrenOnlyDirectly) {
    AdSettingsContent c = accept(root(R"(
      <Group><Deeper><Advertisement Name="GamePause"><Wrapper><SkipCount>5</SkipCount></Wrapper>
        <AdvertisementType Name="Vungle"><Percentage>10</Percentage></AdvertisementType>
        <Wrapper><AdvertisementType Name="Admob"><Percentage>10</Percentage></AdvertisementType></Wrapper>
      </Advertisement></Deeper><AdShowDelay Value="7"/></Group>)"));
    ASSERT_EQ(c.events.size(), 1u);
    EXPECT_EQ(c.events[0].SkipCount, 0) << "a nested SkipCount is not the event's";
    ASSERT_EQ(c.events[0].Advertisements.size(), 1u);
    EXPECT_FLOAT_EQ(c.delay.value_or(-1), 7.0f);
}

// Lists faults that refuse the whole document instead of falling back to a default. Percentage is
// strict where the SkipCount of an event is lenient, and the SkipCount of an UpdateVersionDialogue
// is strict too. Text, comments and CDATA are refused inside containers that should hold only
// elements. Attribute names are case-sensitive, so value in lower case does not count as Value.
TEST(AdSettingsContent, RejectsDocumentsThatLackAPartOrHoldTheWrongThing) {
    struct Case {
        std::string inner;
        const char* names;  // a part of the reason: the element it names
    };
    const std::string pct = "<Percentage>1</Percentage>";
    // In the case with two percentages of 2000000000 each number fits an int, but their sum of
    // 4000000000 is above 2147483647. The total is therefore checked as well as the single values.
    const Case cases[] = {
        {"<Advertisement><AdvertisementType Name=\"Admob\">" + pct +
             "</AdvertisementType></Advertisement>",
         "<Advertisement> (line 1) has no Name"},
        {"<Advertisement Name=\"GameFail\"><AdvertisementType>" + pct +
             "</AdvertisementType></Advertisement>",
         "<AdvertisementType> (line 1) in <Advertisement Name=\"GameFail\">"},
        {R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"/></Advertisement>)",
         "has no Percentage"},
        {R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>half</Percentage></AdvertisementType></Advertisement>)",
         "Percentage \"half\" is not an integer"},
        {R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage></Percentage></AdvertisementType></Advertisement>)",
         "Percentage \"\" is not an integer"},
        {R"(<Advertisement Name="GameFail"><AdvertisementType Name="Admob"><Percentage>2000000000</Percentage></AdvertisementType><AdvertisementType Name="Admob"><Percentage>2000000000</Percentage></AdvertisementType></Advertisement>)",
         "add up to more"},
        {R"(<Advertisement Name="GameFail">stray text</Advertisement>)",
         "text \"stray text\" inside <Advertisement"},
        {R"(<Advertisement Name="GameFail"><!-- off for now --></Advertisement>)",
         "a comment inside <Advertisement"},
        {R"(<Advertisement Name="GameFail"><![CDATA[x]]></Advertisement>)",
         "inside <Advertisement"},
        {R"(<FailureStack>Vungle</FailureStack>)", "inside <FailureStack>"},
        {R"(<FailureStack><AdvertisementType/></FailureStack>)",
         "<AdvertisementType> (line 1) in <FailureStack>"},
        {R"(<AdvertisementIDs><!-- x --></AdvertisementIDs>)", "inside <AdvertisementIDs>"},
        {R"(<AdvertisementIDs><AdvertisementID Name="Vungle">v</AdvertisementID></AdvertisementIDs>)",
         "inside <AdvertisementID Name=\"Vungle\">"},
        {R"(<AdvertisementIDs><AdvertisementID><AdvertisementIDName Name="VungleAppIDs"><Value>v</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>)",
         "<AdvertisementID> (line 1) has no Name"},
        {R"(<AdvertisementIDs><AdvertisementID Name="Vungle"><AdvertisementIDName><Value>v</Value></AdvertisementIDName></AdvertisementID></AdvertisementIDs>)",
         "<AdvertisementIDName> (line 1) in <AdvertisementID Name=\"Vungle\"> (line 1) has no "
         "Name"},
        {R"(<AdvertisementIDs><AdvertisementID Name="Vungle"><AdvertisementIDName Name="VungleAppIDs"/></AdvertisementID></AdvertisementIDs>)",
         "has no Value"},
        {R"(<UpdateVersionDialogue><Text>t</Text><LiveVersion Value="1.4"/></UpdateVersionDialogue>)",
         "<UpdateVersionDialogue> (line 1) has no SkipCount"},
        {R"(<UpdateVersionDialogue><SkipCount>1</SkipCount><LiveVersion Value="1.4"/></UpdateVersionDialogue>)",
         "has no Text"},
        {R"(<UpdateVersionDialogue><SkipCount>often</SkipCount><Text>t</Text></UpdateVersionDialogue>)",
         "SkipCount \"often\" is not an integer"},
        {R"(<UpdateVersionDialogue><SkipCount>1</SkipCount><Text>t</Text><LiveVersion/></UpdateVersionDialogue>)",
         "<LiveVersion> (line 1) in <UpdateVersionDialogue> (line 1) has no Value"},
        {R"(<UpdateVersionDialogue><SkipCount>1</SkipCount><Text>t</Text><LiveVersion Value="1.4b"/></UpdateVersionDialogue>)",
         "Value \"1.4b\" is not a decimal number"},
        {R"(<UpdateVersionDialogue>new!<SkipCount>1</SkipCount><Text>t</Text></UpdateVersionDialogue>)",
         "inside <UpdateVersionDialogue>"},
        {R"(<ApplicationBrandName/>)", "<ApplicationBrandName> (line 1) has no Value"},
        {R"(<iOSAppID value="1"/>)", "<iOSAppID> (line 1) has no Value"},
        {R"(<AdShowDelay/>)", "<AdShowDelay> (line 1) has no Value"},
        {R"(<AdShowDelay Value="soon"/>)", "Value \"soon\" is not a decimal number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        const std::string why = refusal(root(c.inner));
        // Requiring the "read: " prefix proves that the text was well formed and that the reader
        // refused it. Without it, a typing slip in a test document could pass as the expected
        // refusal.
        EXPECT_EQ(why.rfind("read: ", 0), 0u) << why;
        EXPECT_NE(why.find(c.names), std::string::npos) << why;
    }
}

// Goes with the rule that the first element wins: a later one is not used, so its missing Value
// does not refuse the document.
TEST(AdSettingsContent, OnlyTheFirstBrandDelayAndIOSElementsMustHaveAValue) {
    AdSettingsContent c = accept(root(
        R"(<AdShowDelay Value="3"/><AdShowDelay/><ApplicationBrandName Value="x"/><ApplicationBrandName/>)"));
    EXPECT_FLOAT_EQ(c.delay.value_or(-1), 3.0f);
}

TEST(AdSettingsContent, RefusesTextThatIsNotOneWellFormedDocument) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // The page asking to sign in is refused because its html element is never closed, not because
    // of its name. Other tests have roots called Root and doc accepted, so the name of the root is
    // not checked.
    const Case cases[] = {
        {"", "no root element"},
        {"   \n", "no root element"},
        {"<!-- only a comment -->", "no root element"},
        {"<a/><b/>", "more than one root element"},
        {"<a/>trailing", "text outside the root element"},
        {"leading<a/>", "text outside the root element"},
        {"<a><b></a>", "line 1, column"},
        {"<a>\n<b>\n</c></a>", "line 3"},
        {"<a x=\"1\" x=\"2\"/>", "attribute x repeated"},
        {"<Pembrook_SERVER><Advertisement Name=\"GameFail\"", "not well-formed"},
        {"\xff\xfe<\0a\0/\0>\0", "not well-formed"},
        {"<html><body>Sign in to the Wi-Fi</body>", "not well-formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string why = refusal(c.text);
        EXPECT_EQ(why.rfind("parse: ", 0), 0u) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(AdSettingsContent, RefusesEveryDocumentThatIsNotWellFormedXml) {
    // Each breaks one well-formedness rule of XML 1.0 and would otherwise be read: the event
    // around it is valid, so only the strict check stands between it and the game.
    const std::string event =
        "<Advertisement Name=\"GameFail\"><AdvertisementType "
        "Name=\"Admob\"><Percentage>1</Percentage>"
        "</AdvertisementType></Advertisement>";
    // Some cases sit right at a limit: the bytes ed a0 80 would decode to D800, the first
    // surrogate, and 110000 is one past 10FFFF, the last code point. In c3 28 the second byte is
    // not a continuation byte, which would have to lie between 80 and BF. In the case with two
    // processing instructions it is XmL that breaks the rule, since that target is reserved in any
    // letter case.
    const std::string cases[] = {
        "<doc a1=\"<foo>\">" + event + "</doc>",                     // "<" in an attribute value
        "<doc>]]>" + event + "</doc>",                               // "]]>" in text
        "<doc><!-- a -- b -->" + event + "</doc>",                   // "--" inside a comment
        "<doc><!-- a --->" + event + "</doc>",                       // a comment ending in "--->"
        "<!DOCTYPE doc [<!ENTITY e \"x>]><doc>" + event + "</doc>",  // broken entity declaration
        "<doc a=\"\xff\">" + event + "</doc>",                       // a byte that is not UTF-8
        "<doc a=\"\xc3\x28\">" + event + "</doc>",                   // a broken UTF-8 sequence
        "<doc a=\"\xed\xa0\x80\">" + event + "</doc>",               // an encoded surrogate
        "<doc a=\"&#x110000;\">" + event + "</doc>",                 // past the last character
        "<doc>&#0;" + event + "</doc>",                              // NUL by reference
        "<doc>&#x1;" + event + "</doc>",                     // a control character by reference
        "<doc>&#xD800;" + event + "</doc>",                  // a surrogate by reference
        std::string("<doc>\x01") + event + "</doc>",         // a raw control character
        "<doc>&undefined;" + event + "</doc>",               // an undeclared entity
        "<doc>& " + event + "</doc>",                        // a bare ampersand
        "<doc a=1>" + event + "</doc>",                      // an unquoted attribute value
        "<doc a>" + event + "</doc>",                        // an attribute without value
        "<doc><1bad/>" + event + "</doc>",                   // a name starting with a digit
        "<doc>" + event + "<![CDATA[x</doc>",                // an unclosed CDATA section
        "<doc><?xml version=\"1.0\"?>" + event + "</doc>",   // a declaration not at the start
        " <?xml version=\"1.0\"?><doc>" + event + "</doc>",  // ... not even after a space
        "<?xml version=\"1.0\" encoding=\"UTF-8\" version=\"1.0\"?><doc>" + event + "</doc>",
        "<?xml encoding=\"UTF-8\" version=\"1.0\"?><doc>" + event + "</doc>",  // order
        "<doc><?xml-stylesheet?>" + event + "<?XmL x?></doc>",                 // reserved PI target
        "<doc>" + event + "</doc ><!-- x -- y -->",                            // after the root
        "<doc b=\"1\"c=\"2\">" + event + "</doc>",  // no space between attributes
        "<doc><a></A>" + event + "</doc>",          // names are case-sensitive
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const std::string why = refusal(text);
        // The full prefix is required here, so a refusal for another reason does not count. This
        // matters for the broken entity declaration: it must be reported as malformed XML and not
        // as a document type declaration, which the next test covers.
        EXPECT_EQ(why.rfind("parse: not well-formed XML", 0), 0u) << why;
    }
}

// A document type declaration is refused even when well formed, because it can supply content that
// the elements do not show. In the first case the event name would come from an entity, in the
// second from a default attribute value, and the third refers to an external file.
TEST(AdSettingsContent, RefusesADocumentTypeDeclarationAndEncodingsOtherThanUtf) {
    for (const char* text :
         {"<!DOCTYPE doc [<!ENTITY e \"GameFail\">]><doc><Advertisement Name=\"&e;\"/></doc>",
          "<!DOCTYPE doc [<!ATTLIST Advertisement Name CDATA "
          "\"GameFail\">]><doc><Advertisement/></doc>",
          "<!DOCTYPE doc SYSTEM \"http://example.com/x.dtd\"><doc><FailureStack/></doc>"}) {
        EXPECT_NE(refusal(text).find("document type declaration"), std::string::npos) << text;
    }
    // The byte e9 is a letter in ISO-8859-1 but not valid UTF-8 at this place. The expected reason
    // names the declared encoding, so that check must not be hidden by a complaint about the byte.
    EXPECT_NE(
        refusal(
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><doc a=\"\xe9\"><FailureStack/></doc>")
            .find("encoding ISO-8859-1 is not read"),
        std::string::npos);
}

TEST(AdSettingsContent, ReadsUtf16DocumentsWithAByteOrderMark) {
    // Kept in UTF-8 and converted in the loop below, so both byte orders are tested with the same
    // content. The declaration already says UTF-16 to agree with the converted text.
    const std::string utf8 =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Root><AdShowDelay Value=\"4.5\"/>"
        "<Advertisement Name=\"GameFail\"><AdvertisementType Name=\"Vungle\">"
        "<Percentage>7</Percentage></AdvertisementType></Advertisement>"
        "<ApplicationBrandName Value=\"R\xc3\xa9seau\"/></Root>";
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "UTF-16LE" : "UTF-16BE");
        // ASCII, and the two bytes of U+00E9 folded back into one 16-bit unit.
        std::string text = little ? "\xff\xfe" : "\xfe\xff";
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            // The cast to unsigned char prevents sign extension where char is signed; otherwise
            // the byte c3 would become ffc3 and the comparison below would miss it.
            char16_t unit = static_cast<unsigned char>(utf8[i]);
            // Handles only the lead byte c3, which covers U+00C0 to U+00FF. For c3 a9 the low six
            // bits of a9 are 29, and c0 combined with 29 gives e9. A character outside that range
            // and ASCII would need a fuller conversion.
            if (unit == 0xc3)
                unit = char16_t(0xc0 | (static_cast<unsigned char>(utf8[++i]) & 0x3f));
            const char lo = char(unit & 0xff), hi = char(unit >> 8);
            // The braces build a string of exactly two characters, so the zero byte that goes with
            // each ASCII character is kept.
            text += little ? std::string{lo, hi} : std::string{hi, lo};
        }
        AdSettingsContent c = accept(text);
        ASSERT_EQ(c.events.size(), 1u);
        EXPECT_EQ(c.events[0].Advertisements[0].Type, A::Vungle);
        EXPECT_EQ(c.events[0].Advertisements[0].Percentage, 7);
        EXPECT_FLOAT_EQ(c.delay.value_or(-1), 4.5f);
        // Strings come out as UTF-8 whatever the encoding of the input was.
        EXPECT_EQ(c.brandText, "R\xc3\xa9seau");
        // A broken one names no line (offsets are not the text's) but is refused.
        EXPECT_NE(refusal(text.substr(0, text.size() - 4)).find("not well-formed"),
                  std::string::npos);
    }
}

// Shows the tolerated side of the comment rule: comments may stand before the root, directly under
// it and inside a value, where "1" followed by a comment still reads as 1. The line breaks and
// indentation inside the Advertisement element are not taken for stray text.
TEST(AdSettingsContent, AcceptsADeclarationCommentsOutsideContainersAndAByteOrderMark) {
    AdSettingsContent c = accept(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- top -->\n<Root>\n  <!-- here "
        "is fine -->\n"
        "  <Advertisement Name=\"GameFail\">\n    <AdvertisementType "
        "Name=\"Admob\"><Percentage>1<!-- in a value --></Percentage></AdvertisementType>\n"
        "  </Advertisement>\n</Root>\n");
    ASSERT_EQ(c.events.size(), 1u);
    EXPECT_EQ(c.events[0].Advertisements[0].Percentage, 1);
}

// Runs 50000 nested events through both parse and read, so neither may use one call frame with
// each level. Every level counts as an event of its own, and each has a Name because the reader
// refuses an event without one.
TEST(AdSettingsContent, ADeeplyNestedDocumentDoesNotExhaustTheStack) {
    constexpr int kDepth = 50000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<Advertisement Name=\"GameFail\">";
    for (int i = 0; i < kDepth; ++i) text += "</Advertisement>";
    AdSettingsContent c = accept(text);
    EXPECT_EQ(c.events.size(), std::size_t(kDepth));
}

// Calls the lookup functions on a parsed tree directly, without read.
TEST(AdSettingsContent, Helpers) {
    pugi::xml_document doc;
    std::string why;
    // A fatal check, because the nodes used below are handles into this document and mean nothing
    // unless it was parsed. The document must also stay alive as long as they are used.
    ASSERT_TRUE(AdSettingsContent::parse(root(R"(<AdvertisementID Name="Vungle">
        <AdvertisementIDName Name="VungleAppIDs"><Value>v-1</Value></AdvertisementIDName>
        <AdvertisementType Name="a"/><AdvertisementType Name="b"/><Other/></AdvertisementID>)"),
                                         doc, why));
    const pugi::xml_node id = doc.document_element().child("AdvertisementID");
    EXPECT_EQ(AdvertisementHandler::GetNamedTagFromNodeList({}, "Value"), "");
    // The value comes from the first node of the list; the root, which comes second, has no Name.
    // An empty list and an attribute that is not there both give an empty string, with no way to
    // tell them apart.
    EXPECT_EQ(AdvertisementHandler::GetNamedTagFromNodeList({id, doc.document_element()}, "Name"),
              "Vungle");
    EXPECT_EQ(AdvertisementHandler::GetNamedTagFromNodeList({id}, "Missing"), "");
    EXPECT_EQ(AdvertisementHandler::GetValueFromInnerNode(id, "VungleAppIDs"), "v-1");
    // The identifier name must match in exact case, and a miss gives an empty optional, so it can
    // be told apart from an empty value.
    EXPECT_EQ(AdvertisementHandler::GetValueFromInnerNode(id, "vungleappids"), std::nullopt);
    // Only the two AdvertisementType children are counted; Other and AdvertisementIDName are left
    // out.
    EXPECT_EQ(AdvertisementHandler::GetAdvertisementTypeNodesCountInNodes(id), 2);
    // The text is found although it lies several levels below the root, and the white space
    // between the elements does not appear in the result.
    EXPECT_EQ(AdSettingsContent::textOf(doc.document_element()), "v-1");
}
