/*
 * Dry-runs an ad settings document and prints what applying it would do, without applying
 * anything. Control goes from adsCheck, which loads the bytes, to adsCheckText, which parses and
 * then reads them into an AdSettingsContent. The print functions run only once both steps have
 * succeeded, so a rejected document yields a single message on err and nothing on out. They share
 * no state beyond that const content and the output stream. Both entry points return 0 for an
 * accepted document and 1 otherwise.
 */
#include "ads/ads_check.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "ads/ad_initializer.h"
#include "ads/ad_settings_content.h"
#include "common/vexa_settings.h"

namespace {

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of
// multi-byte characters stay as they are.
std::string lowercase(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

// std::quoted puts a backslash before inner quotes and backslashes, so the end of the document's
// text stays recognisable: a"b prints as "a\"b".
std::string quoted(const std::string& text) {
    std::ostringstream s;
    s << std::quoted(text);
    return s.str();
}

// Works in double, as integer division would drop the fraction: 1 of 3 gives 33.3%. The caller
// must pass a nonzero whole.
std::string percentOf(std::int64_t part, std::int64_t whole) {
    std::ostringstream percent;
    percent << std::fixed << std::setprecision(1) << 100.0 * double(part) / double(whole) << "%";
    return percent.str();
}

// The runs of draw values that choose one outcome, and their share of the draw.
std::string describeRuns(const std::vector<AdvertisementEvent::DrawRun>& runs, std::int64_t end) {
    // Returning here also keeps percentOf from being called for a candidate without draws.
    if (runs.empty()) return "never drawn";
    std::ostringstream out;
    std::int64_t count = 0;
    out << "draws ";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        out << (i ? ", " : "") << runs[i].first << " to " << runs[i].last;
        // Both ends of a run belong to it, hence the + 1: runs 0 to 24 and 50 to 74 count 25 each,
        // and with an end of 200 the share is 25.0%.
        count += runs[i].last - runs[i].first + 1;
    }
    out << " (" << percentOf(count, end) << ")";
    return out.str();
}

// Each event as the game will use it: the table is applied with the game's range computation,
// the event in effect for a type is the game's choice, and each draw value is followed
// through the game's candidate choice.
void printEvents(const AdSettingsContent& c, std::ostream& out) {
    out << "Events (" << c.events.size() << "):\n";
    if (c.events.empty()) out << "  none: every ad event shows no ad\n";
    // The ranges are computed on a copy because the content is const. All events are refreshed
    // before the loop below looks at any of them.
    std::vector<AdvertisementEvent> events = c.events;
    for (AdvertisementEvent& event : events) event.RefreshAdvertisementRandomRangeLimits();
    for (std::size_t index = 0; index < events.size(); ++index) {
        const AdvertisementEvent& event = events[index];
        out << "  " << event.DefinedName;
        if (event.RawName != toString(event.DefinedName))
            out << " (written " << quoted(event.RawName) << ")";
        if (event.DefinedName == AdvertisementEventType::Default) {
            out << ": not an ad event of the game; never raised\n";
            continue;
        }
        // inEffect answers with a pointer into this same vector, so comparing addresses tells
        // whether this entry is the one that counts among several of its type. The pointer also
        // gives the position printed below, counted from 1 over all listed events: an entry at
        // index 2 is shown as 3.
        const AdvertisementEvent* used = AdvertisementEvent::inEffect(events, event.DefinedName);
        if (used != &event) {
            out << ": not used; the " << event.DefinedName << " event listed "
                << (used - events.data()) + 1 << ". decides\n";
            continue;
        }
        out << ": skip count " << event.SkipCount;
        // With a skip count of 2, one occurrence in 3 is drawn. The sum is done in 64 bits so that
        // the largest 32-bit count does not overflow.
        if (event.SkipCount > 0)
            out << " (one occurrence in " << std::int64_t(event.SkipCount) + 1 << " is drawn)";
        // The maximum itself is not drawn: 100 gives draws 0 to 99. A sum of zero or less leaves 0
        // as the only draw.
        if (event.MaximumPercentage > 0)
            out << ", draw 0 to " << std::int64_t(event.MaximumPercentage) - 1 << "\n";
        else
            out << ", draw always 0 (the percentages add up to " << event.MaximumPercentage
                << ")\n";
        if (event.Advertisements.empty()) out << "    no candidates: never shows an ad\n";
        // Holds one list of runs per candidate, in candidate order, followed by a last list for
        // the draws that choose no ad.
        const auto outcomes = event.drawOutcomes();
        for (std::size_t i = 0; i < event.Advertisements.size(); ++i) {
            const AdvertisementInfo& info = event.Advertisements[i];
            // std::left stays set on the stream while setw lasts for one item, so std::right has
            // to restore the alignment.
            out << "    " << std::left << std::setw(10) << toString(info.Type) << std::right
                << " Percentage " << info.Percentage << ", "
                << describeRuns(outcomes[i], event.drawEnd());
            // An unknown ad name is read as Admob, so the written text is what reveals a
            // misspelling.
            if (info.RawType != toString(info.Type))
                out << " (written " << quoted(info.RawType) << ")";
            out << "\n";
        }
        if (!event.Advertisements.empty() && !outcomes.back().empty())
            out << "    no ad      " << describeRuns(outcomes.back(), event.drawEnd()) << "\n";
    }
}

void printFailureStack(const AdSettingsContent& c, std::ostream& out) {
    // Decided by the number of child elements, the same condition under which a document's own
    // stack replaces the default.
    const bool own = c.failureStackNodes > 0;
    const auto& stack = own ? c.failureStack : AdSettingsContent::defaultFailureStack();
    out << "Failure stack" << (own ? "" : " (none in the document; the default)") << ":";
    for (std::size_t i = 0; i < stack.size(); ++i) out << (i ? ", " : " ") << stack[i];
    out << "\n";
}

void printIdentifiers(const AdSettingsContent& c, std::ostream& out) {
    if (!c.hasIdentifierTable) {
        out << "Identifier overrides: none (no AdvertisementIDs element)\n";
        return;
    }
    out << "Identifier overrides:\n";
    const auto& keys = AdSettingsContent::identifierKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The Identifier enum numbers both arrays, so entry i of one belongs to entry i of the
        // other. The value is only tested here, since identifiers and keys must not reach the
        // output.
        const auto& value = c.identifiers[i];
        out << "  " << keys[i].network << "/" << keys[i].key << " -> " << keys[i].target << ": ";
        if (!value)
            out << "not given (unchanged)";
        else if (value->empty())
            out << "empty (unchanged)";
        else
            out << "******** (set, not shown)";
        out << "\n";
    }
}

void printBrandDelayDialogue(const AdSettingsContent& c, std::ostream& out) {
    out << "Brand: ";
    if (c.brandText.empty()) {
        out << "not given (unchanged)\n";
    } else {
        const Brand brand = AdInitializer::FindApplicationUploadBrandNameWithString(c.brandText);
        out << quoted(c.brandText) << " -> brand " << brand.number() << " (" << brand.name() << ")";
        // The lookup yields a brand even for a name it does not know, so a difference beyond
        // letter case is how such a name is noticed.
        if (lowercase(brand.name()) != lowercase(c.brandText)) out << ": no brand has this name";
        out << "\n";
    }
    out << "Ad show delay: ";
    // Tests whether a delay is present, not its value, so a delay of 0 is still printed as a
    // number.
    if (c.delay)
        out << *c.delay << " s\n";
    else
        out << "not given (unchanged)\n";
    out << "Update dialogue: ";
    if (c.updateDialogue.found)
        out << "live version " << c.updateDialogue.liveVersion << ", skip count "
            << c.updateDialogue.skipCount << ", text " << quoted(c.updateDialogue.text) << "\n";
    else
        out << "not announced (no LiveVersion; the values stay as they are)\n";
}

}  // namespace

int adsCheck(const std::string& path, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // The error_code overload reports failure by returning false instead of throwing, so a missing
    // path ends in a message and a return of 1.
    if (!std::filesystem::is_regular_file(path, ec)) {
        err << path << ": cannot be read: "
            << (std::filesystem::exists(path, ec) ? "not a file" : "no such file") << "\n";
        return 1;
    }
    // Binary mode keeps the bytes unchanged for the parser, which checks the encoding itself and
    // also accepts UTF-16.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    // For an empty file this sets the fail state of buffer, not of in, so the check below passes
    // and the empty text goes on to the parser.
    buffer << in.rdbuf();
    if (!in || in.bad()) {
        err << path << ": cannot be read\n";
        return 1;
    }
    return adsCheckText(path, buffer.str(), out, err);
}

int adsCheckText(const std::string& name, const std::string& text, std::ostream& out,
                 std::ostream& err) {
    const std::string& path = name;
    pugi::xml_document document;
    std::string why;
    if (!AdSettingsContent::parse(text, document, why)) {
        err << path << ": rejected: " << why << "\n";
        return 1;
    }
    // Passing the text along lets the messages in why carry line numbers.
    std::optional<AdSettingsContent> content = AdSettingsContent::read(document, why, text);
    if (!content) {
        err << path << ": rejected: " << why << "\n";
        return 1;
    }

    out << path << ": accepted\n";
    printEvents(*content, out);
    printFailureStack(*content, out);
    printIdentifiers(*content, out);
    printBrandDelayDialogue(*content, out);
    // Notes leave the result at 0, because they describe oddities in a document that is still
    // accepted.
    if (!content->skipCountProblems.empty() || !content->notes.empty()) {
        out << "Notes:\n";
        for (const std::string& line : content->skipCountProblems) out << "  " << line << "\n";
        for (const std::string& line : content->notes) out << "  " << line << "\n";
    }
    return 0;
}
