// The manual page (packaging/tiltride.6.in) documents every option and command the program's
// own --help lists, and nothing it does not: an option added to the command line without an
// entry in the manual, or one removed from it and left there, fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "support/run_binary.h"

using testing_support::runTiltride;

namespace {

using Names = std::set<std::string>;

// What one --help text lists: options (each spelling: "-h", "--help"), positionals, commands.
struct HelpListing {
    Names options, positionals, commands;
};

// CLI11's help: section headings ("Options:", ...) at the margin, and each item's names as the
// first word of a line indented by two spaces (its description follows on the line or below,
// indented further).
HelpListing readHelp(const std::string& text) {
    HelpListing listing;
    Names* section = nullptr;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line == "Options:")
            section = &listing.options;
        else if (line == "Positionals:")
            section = &listing.positionals;
        else if (line == "Subcommands:")
            section = &listing.commands;
        else if (!line.empty() && line[0] != ' ')
            section = nullptr;
        // An item's names: the first word of a line indented by exactly two spaces.
        if (!section || line.size() < 3 || line.compare(0, 2, "  ") != 0 ||
            std::isspace(static_cast<unsigned char>(line[2])))
            continue;
        const std::string names = line.substr(2, line.find_first_of(" \t", 2) - 2);
        std::size_t start = 0;
        while (start <= names.size()) {
            const std::size_t comma = names.find(',', start);
            const std::string name = names.substr(start, comma - start);
            if (!name.empty()) section->insert(name);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return listing;
}

// The manual's text with roff's escapes taken out: "\-" is a hyphen, "\fB" and the like change
// the font, quotes group a macro's arguments.
// (Plain string scanning rather than <regex>: GCC 12's regex headers warn under the sanitizers.)
std::string plainRoff(const std::string& line) {
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            plain += '-';
            ++i;
        } else if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f' &&
                   std::string_view("BIRP").find(line[i + 2]) != std::string_view::npos) {
            i += 2;
        } else {
            plain += line[i] == '"' ? ' ' : line[i];
        }
    }
    return plain;
}

bool isOptionChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

Names optionsIn(const std::string& tagLine) {
    Names names;
    // "-x" or "--name" at the start, or after a space or a comma.
    const std::string plain = plainRoff(tagLine);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] != '-') continue;
        if (i > 0 && !std::isspace(static_cast<unsigned char>(plain[i - 1])) && plain[i - 1] != ',')
            continue;
        std::size_t letter = i + 1;
        if (letter < plain.size() && plain[letter] == '-') ++letter;
        if (letter >= plain.size() || !std::isalpha(static_cast<unsigned char>(plain[letter])))
            continue;
        std::size_t end = letter;
        while (end < plain.size() && isOptionChar(plain[end])) ++end;
        names.insert(plain.substr(i, end - i));
        i = end - 1;
    }
    return names;
}

// What the manual documents: the program's options (the tags of the OPTIONS section's
// paragraphs, its subsections included), and for each command of the COMMANDS section (one
// subsection each, headed by its name and positionals) the options under it.
struct ManualListing {
    Names options;
    std::map<std::string, HelpListing> commands;
    std::string synopsis;
};

ManualListing readManual(const std::string& path) {
    ManualListing manual;
    std::ifstream in(path);
    std::string line, section;
    HelpListing* command = nullptr;
    bool tagNext = false;
    while (std::getline(in, line)) {
        if (line.rfind(".SH ", 0) == 0) {
            section = plainRoff(line.substr(4));
            section.erase(0, section.find_first_not_of(' '));
            section.erase(section.find_last_not_of(' ') + 1);
            command = nullptr;
            continue;
        }
        if (section == "SYNOPSIS") manual.synopsis += plainRoff(line) + "\n";
        if (section == "COMMANDS" && line.rfind(".SS ", 0) == 0) {
            std::istringstream words(plainRoff(line.substr(4)));
            std::string name, word;
            words >> name;
            command = &manual.commands[name];
            while (words >> word)
                if (std::all_of(word.begin(), word.end(),
                                [](unsigned char c) { return std::isupper(c); }))
                    command->positionals.insert(word);
            continue;
        }
        if (line == ".TP") {
            tagNext = true;
            continue;
        }
        if (!tagNext) continue;
        tagNext = false;
        if (section == "OPTIONS") {
            const Names tags = optionsIn(line);
            manual.options.insert(tags.begin(), tags.end());
        } else if (section == "COMMANDS" && command) {
            const Names tags = optionsIn(line);
            command->options.insert(tags.begin(), tags.end());
        }
    }
    return manual;
}

// Both directions, each name said: what the program has and the manual lacks, and the reverse.
void expectSameNames(const Names& program, const Names& manual, const std::string& what) {
    for (const auto& name : program)
        EXPECT_TRUE(manual.count(name))
            << what << ": " << name << " is in --help but has no entry in the manual page";
    for (const auto& name : manual)
        EXPECT_TRUE(program.count(name))
            << what << ": the manual page documents " << name << ", which --help does not list";
}

}  // namespace

TEST(ManualPage, DocumentsEveryOptionAndCommandOfTheHelp) {
    const ManualListing manual = readManual(TILTRIDE_MANUAL_PAGE);
    ASSERT_FALSE(manual.options.empty()) << "no options read from " << TILTRIDE_MANUAL_PAGE;

    const auto help = runTiltride({"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    const HelpListing program = readHelp(help.out);
    ASSERT_TRUE(program.options.count("--headless")) << "the help's layout was not understood";
    ASSERT_FALSE(program.commands.empty()) << "the help's layout was not understood";

    expectSameNames(program.options, manual.options, "tiltride");
    Names manualCommands;
    for (const auto& [name, listing] : manual.commands) manualCommands.insert(name);
    expectSameNames(program.commands, manualCommands, "commands");

    for (const auto& name : program.commands) {
        SCOPED_TRACE(name);
        EXPECT_NE(manual.synopsis.find("tiltride " + name), std::string::npos)
            << name << " is missing from the SYNOPSIS";
        const auto commandHelp = runTiltride({name, "--help"});
        ASSERT_EQ(commandHelp.exitCode, 0) << commandHelp.err;
        HelpListing own = readHelp(commandHelp.out);
        // Every command takes -h/--help; the manual says so once, among the program's options.
        own.options.erase("-h");
        own.options.erase("--help");
        const auto documented = manual.commands.find(name);
        if (documented == manual.commands.end()) continue;
        expectSameNames(own.options, documented->second.options, "tiltride " + name);
        expectSameNames(own.positionals, documented->second.positionals,
                        "tiltride " + name + " (positionals)");
    }
}

// The reader above must see what a person reading the help sees; a layout it misreads would
// let every comparison pass on empty sets.
TEST(ManualPage, HelpReaderTakesEveryNameOfAnItem) {
    const HelpListing listing = readHelp(
        "tiltride: a game\nUsage: tiltride [OPTIONS] [SUBCOMMAND]\n\n"
        "Positionals:\n  FILE TEXT REQUIRED          The XML document\n\n"
        "Options:\n  -h,--help                   Print this help message and exit\n"
        "  --scene TEXT Excludes: --replay\n"
        "                              Scene to start in\n"
        "  --no-vsync                  Window: do not wait -- for the display\n\n"
        "Subcommands:\n  ads-check                   Check an ad settings document\n"
        "  bot                         Ride headless runs\n");
    EXPECT_EQ(listing.options, (Names{"-h", "--help", "--scene", "--no-vsync"}));
    EXPECT_EQ(listing.positionals, (Names{"FILE"}));
    EXPECT_EQ(listing.commands, (Names{"ads-check", "bot"}));
    EXPECT_EQ(optionsIn(R"(.BR \-h ", " \-\-help)"), (Names{"-h", "--help"}));
    EXPECT_EQ(optionsIn(R"(.BI \-\-ad\-fill " NETWORK=P,...")"), (Names{"--ad-fill"}));
    EXPECT_EQ(optionsIn(R"(\fB\-\-fps\-cap\fR \fIF\fR)"), (Names{"--fps-cap"}));
}
