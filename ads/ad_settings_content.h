#pragma once
// What an ad settings document says, read and checked in full before any of it is applied, so
// that a document that must be rejected changes nothing. Reading writes no log lines; the ad
// settings holder applies the content (and logs), the ads-check tool prints it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "ads/advertisement_event.h"
#include "ads/advertisement_event_type.h"
#include "ads/advertisement_type.h"

struct AdSettingsContent {
    // The identifier overrides, in the order they are applied. Their values are identifiers
    // and keys of services: never printed, logged or dumped.
    enum Identifier {
        UnityAds,
        ChartboostAppID,
        ChartboostAppSignature,
        AdmobBanner,
        AdmobInterstitial,
        AdColonyApp,
        AdColonyZone,
        VungleApp,
        FlurryApi,
        IdentifierCount
    };
    struct IdentifierKey {
        const char* network;  // Name of the AdvertisementID, compared exactly
        const char* key;      // Name of the AdvertisementIDName, compared exactly
        const char* target;   // the setting it overrides
    };
    static const std::array<IdentifierKey, IdentifierCount>& identifierKeys();

    struct UpdateDialogue {
        bool found = false;  // some UpdateVersionDialogue has a LiveVersion
        std::int32_t skipCount = 0;
        std::string text;
        float liveVersion = 0;
    };

    std::string brandText;       // Value of the first ApplicationBrandName; empty: none
    std::string iOSAppIDText;    // Value of the first iOSAppID; read, not used
    std::string delayText;       // Value of the first AdShowDelay; empty: none
    std::optional<float> delay;  // delayText as a number

    std::vector<AdvertisementEvent> events;  // in document order, ranges not yet computed
    // One line per event whose SkipCount is missing or not an integer (it counts as 0).
    std::vector<std::string> skipCountProblems;
    // Things a document author would want to know that do not reject the document.
    std::vector<std::string> notes;

    std::size_t failureStackNodes = 0;            // children of all FailureStack elements together
    std::vector<AdvertisementType> failureStack;  // empty when there are no such children

    bool hasIdentifierTable = false;  // some AdvertisementIDs element exists
    std::array<std::optional<std::string>, IdentifierCount> identifiers;

    UpdateDialogue updateDialogue;

    // The failure stack that applies when a document has none.
    static const std::vector<AdvertisementType>& defaultFailureStack();

    // Parses text as the game does. False, with the place and the parser's reason, when the
    // text is not a well-formed XML 1.0 document (checked strictly: bytes that are not UTF-8
    // or UTF-16, forbidden characters or character references, "--" in a comment, "<" in an
    // attribute value, ...), or holds a document type declaration. UTF-16 documents are read.
    // Comments are kept, so that read() can refuse them where only elements belong.
    static bool parse(std::string_view text, pugi::xml_document& document, std::string& error);

    // Reads a parsed document. Empty, with `error` naming the offending element, when the
    // document holds none of the elements above, lacks a required part, holds text or comments
    // inside a container, or holds a non-number (or an out-of-range one) where a number belongs.
    // `source`, the parsed text, adds line numbers to the messages.
    static std::optional<AdSettingsContent> read(const pugi::xml_document& document,
                                                 std::string& error, std::string_view source = {});

    // The name tables: looked up by the lowercased text, so letter case does not matter.
    static AdvertisementEventType eventTypeFromName(std::string_view name);  // else Default
    static AdvertisementType adTypeFromName(std::string_view name);          // else Admob
    static bool isKnownEventName(std::string_view name);
    static bool isKnownAdName(std::string_view name);

    // Number formats of the document: integers are decimal with an optional sign, decimal
    // numbers use a point; both may have spaces before or after.
    static std::optional<std::int32_t> parseInteger(std::string_view text);
    static std::optional<float> parseDecimal(std::string_view text);

    // The text content of an element: all text below it, comments left out.
    static std::string textOf(const pugi::xml_node& node);
};
