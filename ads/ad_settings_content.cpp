#include "ads/ad_settings_content.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <expat.h>

namespace {

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

std::string_view trim(std::string_view text) {
    auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Visits every element below `root` in document order, without recursion (a deeply nested
// document must not exhaust the stack). Stops when `visit` returns false.
template <class Visit>
void forEachElement(const pugi::xml_node& root, Visit visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && !visit(node)) return;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root) {
            if (node.next_sibling()) {
                node = node.next_sibling();
                break;
            }
            node = node.parent();
        }
        if (node == root) return;
    }
}

// Line and column (from 1) of a byte offset of the source text.
std::string placeOf(std::string_view source, std::ptrdiff_t offset) {
    if (source.empty() || offset < 0 || static_cast<std::size_t>(offset) > source.size()) return {};
    const std::string_view before = source.substr(0, static_cast<std::size_t>(offset));
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto lastBreak = before.rfind('\n');
    const auto column =
        lastBreak == std::string_view::npos ? offset + 1 : offset - std::ptrdiff_t(lastBreak);
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A document value quoted for a message, shortened when long.
std::string quoted(std::string_view text) {
    constexpr std::size_t kMax = 60;
    std::string out = "\"";
    out += text.size() > kMax ? std::string(text.substr(0, kMax)) + "..." : std::string(text);
    return out + "\"";
}

// Names an element for a message: <Advertisement Name="GameFail"> (line 3). The line breaks are
// indexed on the first message, so that naming many elements of a large document stays cheap.
class Describer {
public:
    explicit Describer(std::string_view source) : source_(source) {}
    std::string operator()(const pugi::xml_node& node) const {
        std::string out = "<" + std::string(node.name());
        if (pugi::xml_attribute name = node.attribute("Name"))
            out += " Name=" + quoted(name.value());
        out += ">";
        const std::ptrdiff_t offset = node.offset_debug();
        if (!source_.empty() && offset >= 0 && std::size_t(offset) <= source_.size()) {
            if (!indexed_) {
                for (std::size_t i = 0; i < source_.size(); ++i)
                    if (source_[i] == '\n') breaks_.push_back(i);
                indexed_ = true;
            }
            const auto line =
                std::lower_bound(breaks_.begin(), breaks_.end(), std::size_t(offset)) -
                breaks_.begin() + 1;
            out += " (line " + std::to_string(line) + ")";
        }
        return out;
    }

private:
    std::string_view source_;
    mutable bool indexed_ = false;
    mutable std::vector<std::size_t> breaks_;
};

// A document in UTF-16 (with its byte-order mark, or starting with "<" as a 16-bit unit).
bool looksUtf16(std::string_view text) {
    if (text.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
    return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || (b0 == '<' && b1 == 0) ||
           (b0 == 0 && b1 == '<');
}

// Whether the text is well-formed XML 1.0 by the standard's rules, as expat (a strict,
// non-validating parser) reads it: encodings, characters and character references,
// comments, markup in attribute values, CDATA ends, names. pugixml, which reads the document
// afterwards, is lenient by design and would take much of that. A document type declaration
// is refused too: its entities and attribute defaults would be expanded by an XML processor
// but not by pugixml, and the settings have no use for one.
bool wellFormedXml(std::string_view text, std::string& error) {
    struct Check {
        XML_Parser parser = nullptr;
        std::string refusal;
        void refuse(std::string why) {
            if (refusal.empty()) refusal = std::move(why);
            XML_StopParser(parser, XML_FALSE);
        }
    } check;
    check.parser = XML_ParserCreate(nullptr);
    if (!check.parser) {
        error = "the XML checker could not be set up";
        return false;
    }
    XML_SetUserData(check.parser, &check);
    XML_SetXmlDeclHandler(
        check.parser, [](void* data, const XML_Char*, const XML_Char* encoding, int) {
            if (!encoding) return;
            std::string name(encoding);
            for (char& ch : name)
                if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            if (name != "utf-8" && name != "utf-16" && name != "us-ascii")
                static_cast<Check*>(data)->refuse("the encoding " + std::string(encoding) +
                                                  " is not read (UTF-8 or UTF-16 only)");
        });
    XML_SetStartDoctypeDeclHandler(check.parser, [](void* data, const XML_Char*, const XML_Char*,
                                                    const XML_Char*, int) {
        static_cast<Check*>(data)->refuse("a document type declaration (<!DOCTYPE>) is not read");
    });

    // Fed in pieces: expat counts lengths in int.
    constexpr std::size_t kPiece = 1 << 20;
    XML_Status status = XML_STATUS_OK;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kPiece, text.size() - at);
        const bool last = at + n == text.size();
        status = XML_Parse(check.parser, text.data() + at, static_cast<int>(n), last);
        at += n;
    } while (status == XML_STATUS_OK && at < text.size());

    const bool ok = status == XML_STATUS_OK;
    if (!ok) {
        const XML_Error code = XML_GetErrorCode(check.parser);
        error = "not well-formed XML at line " +
                std::to_string(XML_GetCurrentLineNumber(check.parser)) + ", column " +
                std::to_string(XML_GetCurrentColumnNumber(check.parser) + 1) + ": " +
                (code == XML_ERROR_ABORTED && !check.refusal.empty()
                     ? check.refusal
                     : std::string(XML_ErrorString(code)));
    }
    XML_ParserFree(check.parser);
    return ok;
}

bool isContainer(std::string_view name) {
    return name == "Advertisement" || name == "FailureStack" || name == "AdvertisementIDs" ||
           name == "AdvertisementID" || name == "UpdateVersionDialogue";
}

constexpr std::array<const char*, 6> kIdentifierNetworks = {"UnityAd",  "Chartboost", "Admob",
                                                            "AdColony", "Vungle",     "Flurry"};

int networkIndex(std::string_view key) {
    for (std::size_t i = 0; i < kIdentifierNetworks.size(); ++i)
        if (key == kIdentifierNetworks[i]) return static_cast<int>(i);
    return -1;
}

const std::unordered_map<std::string, AdvertisementEventType>& eventNames() {
    using E = AdvertisementEventType;
    static const std::unordered_map<std::string, E> table = {
        {"gamestart", E::GameStart},
        {"playbuttonpress", E::PlayButtonPress},
        {"selectionscene", E::SelectionScene},
        {"gameplaystart", E::GameplayStart},
        {"gamepause", E::GamePause},
        {"gamecomplete", E::GameComplete},
        {"gamefail", E::GameFail},
        {"gameplayhome", E::GameplayHome},
        {"mainmenuexitdialogue", E::MainMenuExitDialogue},
        {"gameplayexitdialogue", E::GameplayExitDialogue},
    };
    return table;
}

const std::unordered_map<std::string, AdvertisementType>& adNames() {
    using A = AdvertisementType;
    static const std::unordered_map<std::string, A> table = {
        {"admob", A::Admob},       {"chartboost", A::Chartboost}, {"unityad", A::UnityAd},
        {"applovin", A::AppLovin}, {"adcolony", A::AdColony},     {"vungle", A::Vungle},
        {"none", A::NONE},
    };
    return table;
}

}  // namespace

const std::array<AdSettingsContent::IdentifierKey, AdSettingsContent::IdentifierCount>&
AdSettingsContent::identifierKeys() {
    static const std::array<IdentifierKey, IdentifierCount> keys = {{
        {"UnityAd", "UnityAds", "UNITY_ADS_ANDROID"},
        {"Chartboost", "AppID", "Chartboost Android app ID"},
        {"Chartboost", "AppSignature", "Chartboost Android app signature"},
        {"Admob", "AdmobAdUnitBannerID", "AD_UNIT_ID_ANDROID"},
        {"Admob", "AdmobAdUnitInterstetialID", "AD_UNIT_ID_INTERSTETIAL_ANDROID"},
        {"AdColony", "AdColonyAppID", "ADCOLONY_APP_ID_ANDROID"},
        {"AdColony", "AdColonyAppZoneID", "ADCOLONY_APP_ZONE_ID_ANDROID"},
        {"Vungle", "VungleAppIDs", "VUNGLE_APP_ID_ANDROID"},
        {"Flurry", "FlurryAPI", "FLURRY_API_ANDROID"},
    }};
    return keys;
}

const std::vector<AdvertisementType>& AdSettingsContent::defaultFailureStack() {
    using A = AdvertisementType;
    static const std::vector<A> stack = {A::Vungle, A::UnityAd, A::AppLovin, A::AdColony, A::Admob};
    return stack;
}

AdvertisementEventType AdSettingsContent::eventTypeFromName(std::string_view name) {
    auto it = eventNames().find(lowercase(name));
    return it == eventNames().end() ? AdvertisementEventType::Default : it->second;
}

AdvertisementType AdSettingsContent::adTypeFromName(std::string_view name) {
    auto it = adNames().find(lowercase(name));
    return it == adNames().end() ? AdvertisementType::Admob : it->second;
}

bool AdSettingsContent::isKnownEventName(std::string_view name) {
    return eventNames().count(lowercase(name)) > 0;
}

bool AdSettingsContent::isKnownAdName(std::string_view name) {
    return adNames().count(lowercase(name)) > 0;
}

std::optional<std::int32_t> AdSettingsContent::parseInteger(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    }
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> AdSettingsContent::parseDecimal(std::string_view text) {
    text = trim(text);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Digits with an optional point and fraction, then an optional exponent; no "inf" or "nan",
    // no hexadecimal.
    std::size_t i = 0, mantissaDigits = 0;
    while (i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])))
        ++i, ++mantissaDigits;
    if (i < digits.size() && digits[i] == '.') {
        ++i;
        while (i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])))
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < digits.size() && (digits[i] == 'e' || digits[i] == 'E')) {
        ++i;
        if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])))
            ++i, ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != digits.size()) return std::nullopt;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string AdSettingsContent::textOf(const pugi::xml_node& node) {
    std::string out;
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return node.value();
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node) {
            if (n.next_sibling()) {
                n = n.next_sibling();
                break;
            }
            n = n.parent();
        }
        if (n == node) break;
    }
    return out;
}

bool AdSettingsContent::parse(std::string_view text, pugi::xml_document& document,
                              std::string& error) {
    document.reset();
    // The fragment mode keeps text outside the root element, so that it can be refused.
    const unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_fragment;
    pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), flags,
                             looksUtf16(text) ? pugi::encoding_auto : pugi::encoding_utf8);
    if (!result) {
        const std::string place = placeOf(text, result.offset);
        error = std::string("not well-formed XML") + (place.empty() ? "" : " at " + place) + ": " +
                result.description();
        document.reset();
        return false;
    }
    int roots = 0;
    for (pugi::xml_node top : document.children()) {
        if (top.type() == pugi::node_element) ++roots;
        if (top.type() == pugi::node_pcdata || top.type() == pugi::node_cdata) {
            error = "not well-formed XML at " + placeOf(text, top.offset_debug()) +
                    ": text outside the root element";
            document.reset();
            return false;
        }
    }
    if (roots != 1) {
        error = roots == 0 ? "not well-formed XML: no root element"
                           : "not well-formed XML: more than one root element";
        document.reset();
        return false;
    }
    // The parser takes a repeated attribute; XML does not allow one, and Name="x" Name="y"
    // would be ambiguous.
    forEachElement(document, [&](const pugi::xml_node& node) {
        const pugi::xml_attribute first = node.first_attribute();
        if (!first || !first.next_attribute()) return true;  // nothing to repeat
        std::unordered_set<std::string_view> seen;
        for (pugi::xml_attribute a : node.attributes()) {
            if (!seen.insert(a.name()).second) {
                error = "not well-formed XML at " + placeOf(text, node.offset_debug()) +
                        ": attribute " + a.name() + " repeated in <" + node.name() + ">";
                return false;
            }
        }
        return true;
    });
    if (!error.empty() || !wellFormedXml(text, error)) {
        document.reset();
        return false;
    }
    return true;
}

std::optional<AdSettingsContent> AdSettingsContent::read(const pugi::xml_document& document,
                                                         std::string& error,
                                                         std::string_view source) {
    // Offsets into a UTF-16 text are not its bytes' offsets: such documents go without lines.
    const Describer describe(looksUtf16(source) ? std::string_view() : source);
    AdSettingsContent c;
    std::string failure;
    auto reject = [&](std::string why) {
        error = std::move(why);
        return std::nullopt;
    };

    // One pass: the elements found anywhere, and no text or comments inside a container.
    pugi::xml_node brandNode, iosNode, delayNode;
    std::vector<pugi::xml_node> adverts, stacks, idTables, dialogues;
    forEachElement(document, [&](const pugi::xml_node& node) {
        const std::string_view name = node.name();
        if (isContainer(name)) {
            for (pugi::xml_node child : node.children()) {
                if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                    // Text astray in an identifier table is likely an identifier or a key:
                    // it is not quoted.
                    const bool identifiers =
                        name == "AdvertisementIDs" || name == "AdvertisementID";
                    failure = "text " +
                              (identifiers ? std::string() : quoted(trim(child.value())) + " ") +
                              "inside " + describe(node) + ", where only elements belong";
                    return false;
                }
                if (child.type() == pugi::node_comment) {
                    failure = "a comment inside " + describe(node) + ", where only elements belong";
                    return false;
                }
            }
        }
        if (name == "ApplicationBrandName" && !brandNode)
            brandNode = node;
        else if (name == "iOSAppID" && !iosNode)
            iosNode = node;
        else if (name == "AdShowDelay" && !delayNode)
            delayNode = node;
        else if (name == "Advertisement")
            adverts.push_back(node);
        else if (name == "FailureStack")
            stacks.push_back(node);
        else if (name == "AdvertisementIDs")
            idTables.push_back(node);
        else if (name == "UpdateVersionDialogue")
            dialogues.push_back(node);
        return true;
    });
    if (!failure.empty()) return reject(failure);
    // A well-formed answer with none of the settings' elements (a maintenance page, an error
    // document) is not ad settings: applied, it would silently remove every ad event.
    if (!brandNode && !iosNode && !delayNode && adverts.empty() && stacks.empty() &&
        idTables.empty() && dialogues.empty())
        return reject(
            "none of the ad settings elements (Advertisement, FailureStack, "
            "AdvertisementIDs, UpdateVersionDialogue, ApplicationBrandName, AdShowDelay, "
            "iOSAppID) is in the document");

    // A present element whose Value attribute must be there (it may be empty).
    auto valueOf = [&](const pugi::xml_node& node, std::string& out) {
        if (!node) return true;
        pugi::xml_attribute value = node.attribute("Value");
        if (!value) {
            failure = describe(node) + " has no Value attribute";
            return false;
        }
        out = value.value();
        return true;
    };
    if (!valueOf(brandNode, c.brandText) || !valueOf(iosNode, c.iOSAppIDText) ||
        !valueOf(delayNode, c.delayText))
        return reject(failure);
    if (!c.delayText.empty()) {
        c.delay = parseDecimal(c.delayText);
        if (!c.delay)
            return reject(describe(delayNode) + " Value " + quoted(c.delayText) +
                          " is not a decimal number");
    }

    // Events.
    for (const pugi::xml_node& advert : adverts) {
        pugi::xml_attribute name = advert.attribute("Name");
        if (!name) return reject(describe(advert) + " has no Name attribute");
        AdvertisementEvent event;
        event.RawName = name.value();
        event.DefinedName = eventTypeFromName(event.RawName);
        if (!isKnownEventName(event.RawName))
            c.notes.push_back(describe(advert) +
                              ": unknown event name, read as Default (never shown)");

        if (pugi::xml_node skip = advert.child("SkipCount")) {
            if (auto n = parseInteger(textOf(skip)))
                event.SkipCount = *n;
            else
                c.skipCountProblems.push_back(describe(advert) + ": SkipCount " +
                                              quoted(textOf(skip)) +
                                              " is not an integer; no occurrence is skipped");
        } else {
            c.skipCountProblems.push_back(describe(advert) +
                                          ": no SkipCount; no occurrence is skipped");
        }

        std::int64_t total = 0;
        for (pugi::xml_node type : advert.children("AdvertisementType")) {
            pugi::xml_attribute typeName = type.attribute("Name");
            if (!typeName)
                return reject(describe(type) + " in " + describe(advert) +
                              " has no Name attribute");
            pugi::xml_node percentage = type.child("Percentage");
            if (!percentage)
                return reject(describe(type) + " in " + describe(advert) + " has no Percentage");
            const auto weight = parseInteger(textOf(percentage));
            if (!weight)
                return reject(describe(type) + " in " + describe(advert) + ": Percentage " +
                              quoted(textOf(percentage)) + " is not an integer");
            // The ranges are laid end to end in 32 bits.
            total += *weight;
            if (total > std::numeric_limits<std::int32_t>::max() ||
                total < std::numeric_limits<std::int32_t>::min())
                return reject("the percentages of " + describe(advert) +
                              " add up to more than 32-bit numbers hold");
            if (!isKnownAdName(typeName.value()))
                c.notes.push_back(describe(type) + " in " + describe(advert) +
                                  ": unknown network name, read as Admob");
            if (*weight < 0)
                c.notes.push_back(describe(type) + " in " + describe(advert) +
                                  ": a negative Percentage is never drawn");
            AdvertisementInfo info;
            info.Type = adTypeFromName(typeName.value());
            info.RawType = typeName.value();
            info.Percentage = *weight;
            event.Advertisements.push_back(std::move(info));
        }
        c.events.push_back(std::move(event));
    }

    // Failure stack: as many entries as the FailureStack elements have children, filled from
    // the front by their AdvertisementType children; other children leave NONE at the end.
    for (const pugi::xml_node& stack : stacks)
        for (pugi::xml_node child : stack.children()) {
            (void)child;
            ++c.failureStackNodes;
        }
    if (c.failureStackNodes > 0) {
        c.failureStack.assign(c.failureStackNodes, AdvertisementType::NONE);
        std::size_t next = 0;
        for (const pugi::xml_node& stack : stacks) {
            for (pugi::xml_node child : stack.children()) {
                if (std::string_view(child.name()) != "AdvertisementType") {
                    c.notes.push_back(describe(child) + " in " + describe(stack) +
                                      ": not an AdvertisementType; leaves a NONE entry at the end");
                    continue;
                }
                pugi::xml_attribute name = child.attribute("Name");
                if (!name)
                    return reject(describe(child) + " in " + describe(stack) +
                                  " has no Name attribute");
                if (!isKnownAdName(name.value()))
                    c.notes.push_back(describe(child) + " in " + describe(stack) +
                                      ": unknown network name, read as Admob");
                c.failureStack[next++] = adTypeFromName(name.value());
            }
        }
    }

    // Identifier overrides: for each network key, the last AdvertisementID of that key decides.
    c.hasIdentifierTable = !idTables.empty();
    std::array<pugi::xml_node, kIdentifierNetworks.size()> lastOfNetwork;
    for (const pugi::xml_node& table : idTables) {
        for (pugi::xml_node id : table.children("AdvertisementID")) {
            pugi::xml_attribute network = id.attribute("Name");
            if (!network) return reject(describe(id) + " has no Name attribute");
            for (pugi::xml_node entry : id.children("AdvertisementIDName")) {
                if (!entry.attribute("Name"))
                    return reject(describe(entry) + " in " + describe(id) +
                                  " has no Name attribute");
                if (!entry.child("Value"))
                    return reject(describe(entry) + " in " + describe(id) + " has no Value");
            }
            const int index = networkIndex(network.value());
            if (index >= 0)
                lastOfNetwork[std::size_t(index)] = id;
            else
                c.notes.push_back(
                    describe(id) +
                    ": not a network key (they are compared with letter case); ignored");
        }
    }
    for (std::size_t k = 0; k < IdentifierCount; ++k) {
        const IdentifierKey& key = identifierKeys()[k];
        const pugi::xml_node id = lastOfNetwork[std::size_t(networkIndex(key.network))];
        if (!id) continue;
        for (pugi::xml_node entry : id.children("AdvertisementIDName")) {
            if (std::string_view(entry.attribute("Name").value()) == key.key) {
                c.identifiers[k] = textOf(entry.child("Value"));
                break;
            }
        }
    }

    // Update dialogue: the last element's texts win.
    std::string skipText = "?", messageText = "?", liveText = "?";
    for (const pugi::xml_node& dialogue : dialogues) {
        pugi::xml_node skip = dialogue.child("SkipCount");
        if (!skip) return reject(describe(dialogue) + " has no SkipCount");
        if (!parseInteger(textOf(skip)))
            return reject(describe(dialogue) + ": SkipCount " + quoted(textOf(skip)) +
                          " is not an integer");
        pugi::xml_node message = dialogue.child("Text");
        if (!message) return reject(describe(dialogue) + " has no Text");
        skipText = textOf(skip);
        messageText = textOf(message);
        for (pugi::xml_node live : dialogue.children("LiveVersion")) {
            pugi::xml_attribute value = live.attribute("Value");
            if (!value)
                return reject(describe(live) + " in " + describe(dialogue) +
                              " has no Value attribute");
            if (!parseDecimal(value.value()))
                return reject(describe(live) + " in " + describe(dialogue) + ": Value " +
                              quoted(value.value()) + " is not a decimal number");
            liveText = value.value();
            c.updateDialogue.found = true;
        }
    }
    if (c.updateDialogue.found) {
        c.updateDialogue.skipCount = *parseInteger(skipText);
        c.updateDialogue.text = messageText;
        c.updateDialogue.liveVersion = *parseDecimal(liveText);
    }
    return c;
}
