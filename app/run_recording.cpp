/*
 * Turns a recorded run into line-based text and back. Writing goes from save() through write(),
 * which prints the header, one line per event, then the end and result. Reading goes from load()
 * through parse(), a single pass whose Part state moves from Magic to Header, Events, End and
 * Done, so each kind of line is accepted only in its place. text() pairs with number() and
 * argJson() with argFrom(), so a change to one side, or to a line's word order, needs the matching
 * change on the other.
 */
#include "app/run_recording.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/private_file.h"
#include "engine/scene.h"

namespace app {
namespace {

constexpr const char* kMagic = "tiltride-recording";
constexpr float kMaxTilt = 16.0f;  // g, as the input script allows
constexpr float kMaxScreenSide = 16384.0f;
constexpr std::int64_t kMaxFrame = 1'000'000'000'000LL;
// 604800 seconds. The limit in frames depends on the step: at 60 fps it is 36288000.
constexpr double kMaxRunSeconds = 7 * 24 * 3600.0;

// Floats are written shortest-exact and read back as floats, so a replay feeds the bits the
// game saw, not a decimal near them.
std::string text(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : "0";
}

std::string text(double v) {
    char buf[40];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : "0";
}

// Reads the whole word as one T or gives nothing. For an unsigned T from_chars takes no minus
// sign, so -1 is refused.
template <class T>
std::optional<T> number(const std::string& s) {
    T v{};
    if (s.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // An overflow shows in ec: 4294967296 does not fit a uint32_t. A tail shows in p: for 12x it
    // stops at the x, short of the end.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    // from_chars accepts the words inf and nan for floating types, and range checks written as v <
    // low || v > high would let a nan through.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Key names as the input sources give them: lower-case letters and digits.
bool plausibleKey(const std::string& k) {
    // Names go into the event line without quotes and words() splits it at white space, so a name
    // with a space would come back as two words.
    if (k.empty() || k.size() > 16) return false;
    for (char c : k)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Keeps the argument's type visible in the text: no argument becomes null, and a float 2.0 is
// printed as 2.0 rather than 2, so argFrom() does not take it for an int.
nlohmann::json argJson(const engine::Arg& a) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return v;
        },
        a);
}

// The JSON type picks the Arg type, so 5 gives an int and 5.0 a float. A null is a valid, empty
// argument, while nullopt means refused, as for arrays and objects.
std::optional<engine::Arg> argFrom(const nlohmann::json& j) {
    if (j.is_null()) return engine::Arg{};
    if (j.is_boolean()) return engine::Arg{j.get<bool>()};
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return engine::Arg{static_cast<int>(v)};
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 3.4e38 lies just under the largest float, about 3.4028e38, so the narrowing below cannot
        // overflow to infinity.
        if (!std::isfinite(d) || std::abs(d) > 3.4e38) return std::nullopt;
        return engine::Arg{static_cast<float>(d)};
    }
    if (j.is_string()) return engine::Arg{j.get<std::string>()};
    return std::nullopt;
}

// Indent -1 keeps the JSON on one line, with line breaks inside texts escaped, as the format
// needs. Bytes that are not valid UTF-8 become the replacement character, where the default
// handler would throw.
std::string dumpJson(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Must print the words in the order parse() indexes them: frame, verb, then arguments. A tilt at
// frame 12 with value (0.25, 0, 0) gives 12 tilt 0.25 0 0, five words, the count that coords(2, 3)
// expects.
std::string eventLine(const RecordedEvent& e) {
    std::string out = std::to_string(e.frame) + " ";
    using K = RecordedEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
            return out + "key down " + e.name;
        case K::KeyUp:
            return out + "key up " + e.name;
        case K::PointerDown:
            return out + "pointer down " + text(e.value.x) + " " + text(e.value.y);
        case K::PointerMove:
            return out + "pointer move " + text(e.value.x) + " " + text(e.value.y);
        case K::PointerUp:
            return out + "pointer up " + text(e.value.x) + " " + text(e.value.y);
        case K::Tilt:
            return out + "tilt " + text(e.value.x) + " " + text(e.value.y) + " " + text(e.value.z);
        case K::ReleaseAll:
            return out + "release all";
        case K::FocusLost:
            return out + "focus lost";
        case K::Screen:
            return out + "screen " + text(e.value.x) + " " + text(e.value.y);
        case K::ScreenAtDraw:
            return out + "screen-at-draw " + text(e.value.x) + " " + text(e.value.y);
        case K::Call:
            return out + "call " + e.name + "." + e.operation + " " + dumpJson(argJson(e.arg));
        // The seed is written only when the event has one, so that a seed of 0 and no seed remain
        // different.
        case K::Scene:
            return out + "scene " + e.name + (e.seed ? " " + std::to_string(*e.seed) : "");
    }
    return out;
}

// Serves for counting and picking words. Quoted text is cut at its spaces here, so JSON, the clock
// and the ad fill are taken with restAfter().
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Also drops the \r that getline leaves at the end of a CRLF line. A blank string is tested for
// first, because npos as a start would make substr throw.
std::string trim(const std::string& s) {
    constexpr const char* kSpace = " \t\r\f\v";
    const auto b = s.find_first_not_of(kSpace);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}

// What follows the first `count` words of the line.
std::string restAfter(const std::string& line, std::size_t count) {
    // Each turn skips the blanks before a word and then the word. For pref ["A b", 1] and a count
    // of 1, at goes from 0 to 4 and the result is ["A b", 1], its inner space kept. With nothing
    // after those words the result is empty.
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos) return {};
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    return trim(line.substr(at));
}

}  // namespace

// The order matters to parse(): magic line, header lines, events, end, result. clock, adfill and
// result are left out when not set, and parse() does not ask for them.
std::string RunRecording::write() const {
    std::ostringstream out;
    out << kMagic << " " << kFormat << "\n";
    out << "# seed, step and input of one run; `tiltride --headless --replay FILE` plays it\n";
    out << "version " << version << "\n";
    out << "seed " << seed << "\n";
    out << "fps " << text(fps) << "\n";
    out << "scene " << scene << "\n";
    out << "screen " << text(screen.x) << " " << text(screen.y) << "\n";
    if (clock) out << "clock " << clock->text() << "\n";
    if (!adFill.empty()) out << "adfill " << adFill << "\n";
    // The map yields keys in sorted order, so equal stores give equal text.
    for (const auto& [key, value] : prefs) {
        nlohmann::json entry = nlohmann::json::array({key});
        // The type must survive the trip: an int is printed as 2 and a float as 2.0. Widening a
        // float to double loses nothing, so narrowing it again in parse() gives the same bits.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            entry.push_back(*i);
        else if (const auto* f = std::get_if<float>(&value))
            entry.push_back(static_cast<double>(*f));
        else
            entry.push_back(std::get<std::string>(value));
        out << "pref " << dumpJson(entry) << "\n";
    }
    out << "events\n";
    for (const RecordedEvent& e : events) out << eventLine(e) << "\n";
    out << "end " << endFrame << "\n";
    if (!result.empty()) out << "result " << result << "\n";
    return out.str();
}

bool RunRecording::save(const std::string& path, std::string& error, engine::Links links) const {
    std::string why;
    if (!engine::PrivateFile::write(path, write(), why, links)) {
        error = "cannot write the recording: " + why;
        return false;
    }
    return true;
}

std::optional<RunRecording> RunRecording::parse(const std::string& textIn,
                                                const std::string& fileName,
                                                const engine::SceneRegistry& scenes,
                                                std::string& error) {
    RunRecording r;
    // A byte-order mark that an editor put in front says nothing about the text: passed over.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(
        textIn.rfind(kByteOrderMark, 0) == 0 ? textIn.substr(kByteOrderMark.size()) : textIn);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) -> std::optional<RunRecording> {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    enum class Part { Magic, Header, Events, End, Done } part = Part::Magic;
    // Several fields have usable defaults, such as seed 1 and fps 60, so a missing line could not
    // be told from the values; these flags record that it was there.
    bool hasVersion = false, hasSeed = false, hasFps = false, hasScene = false, hasScreen = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;  // white space of other kinds (form feeds, vertical tabs)
        if (part == Part::Magic) {
            if (w.size() != 2 || w[0] != kMagic)
                return fail("not a tiltride recording: its first line is not \"" +
                            std::string(kMagic) + " " + std::to_string(kFormat) + "\"");
            if (w[1] != std::to_string(kFormat))
                return fail("recording format " + w[1] + ", this build reads format " +
                            std::to_string(kFormat));
            part = Part::Header;
            continue;
        }
        // Header lines may come in any order, and a repeated one replaces the value before it.
        // Only a lone events word leaves this part.
        if (part == Part::Header) {
            const std::string& key = w[0];
            if (key == "version") {
                if (w.size() != 2) return fail("expected \"version V\"");
                if (w[1] != TILTRIDE_VERSION)
                    return fail("recorded by tiltride " + w[1] + ", this is tiltride " +
                                TILTRIDE_VERSION +
                                ": a run replays only on the build that recorded it");
                r.version = w[1];
                hasVersion = true;
            } else if (key == "seed") {
                auto v = w.size() == 2 ? number<std::uint32_t>(w[1]) : std::nullopt;
                if (!v) return fail("expected \"seed N\", N a whole number from 0 to 4294967295");
                r.seed = *v;
                hasSeed = true;
            } else if (key == "fps") {
                auto v = w.size() == 2 ? number<double>(w[1]) : std::nullopt;
                if (!v || *v < 1 || *v > 1000) return fail("expected \"fps F\", F from 1 to 1000");
                r.fps = *v;
                hasFps = true;
            } else if (key == "scene") {
                if (w.size() != 2) return fail("expected \"scene NAME\"");
                if (!scenes.find(w[1])) return fail("no scene named \"" + w[1] + "\"");
                r.scene = w[1];
                hasScene = true;
            } else if (key == "screen") {
                auto x = w.size() == 3 ? number<float>(w[1]) : std::nullopt;
                auto y = w.size() == 3 ? number<float>(w[2]) : std::nullopt;
                if (!x || !y || *x < 1 || *y < 1 || *x > kMaxScreenSide || *y > kMaxScreenSide)
                    return fail("expected \"screen W H\" in pixels, 1 to 16384");
                r.screen = {*x, *y};
                hasScreen = true;
            } else if (key == "clock") {
                const auto at = engine::LocalDateTime::parse(restAfter(line, 1));
                if (!at)
                    return fail("expected \"clock MM/DD/YYYY HH:MM:SS\", a date on the calendar");
                r.clock = *at;
            } else if (key == "adfill") {
                r.adFill = restAfter(line, 1);
            } else if (key == "pref") {
                const nlohmann::json entry =
                    nlohmann::json::parse(restAfter(line, 1), nullptr, /*allow_exceptions=*/false);
                if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string())
                    return fail("expected \"pref [\\\"KEY\\\", VALUE]\"");
                const std::string k = entry[0].get<std::string>();
                const nlohmann::json& v = entry[1];
                // nlohmann decides by spelling: 1200 is an integer, 1200.0 and 1.2e3 are floats,
                // and the stored type follows. true, false, null and nested values reach the
                // refusal at the end.
                if (v.is_number_integer()) {
                    const auto i = v.get<std::int64_t>();
                    if (i < INT32_MIN || i > INT32_MAX)
                        return fail("store entry \"" + k + "\" is outside a 32-bit whole number");
                    r.prefs[k] = static_cast<std::int32_t>(i);
                } else if (v.is_number_float()) {
                    const double d = v.get<double>();
                    if (!std::isfinite(d) || std::abs(d) > 3.4e38)
                        return fail("store entry \"" + k + "\" is not a finite float");
                    r.prefs[k] = static_cast<float>(d);
                } else if (v.is_string()) {
                    r.prefs[k] = v.get<std::string>();
                } else {
                    return fail("store entry \"" + k + "\" is not a whole number, float or text");
                }
            } else if (key == "events" && w.size() == 1) {
                // Names the first absent line in this fixed order, or stays null when the five are
                // there.
                const char* missing = !hasVersion  ? "version"
                                      : !hasSeed   ? "seed"
                                      : !hasFps    ? "fps"
                                      : !hasScene  ? "scene"
                                      : !hasScreen ? "screen"
                                                   : nullptr;
                if (missing)
                    return fail(std::string("the header has no \"") + missing +
                                "\" line before \"events\"");
                part = Part::Events;
            } else {
                return fail("unknown header line \"" + key + "\"");
            }
            continue;
        }
        if (part == Part::Events && w[0] == "end") {
            auto v = w.size() == 2 ? number<std::int64_t>(w[1]) : std::nullopt;
            if (!v || *v < 1 || *v > kMaxFrame) return fail("expected \"end FRAMES\", FRAMES >= 1");
            // No run the game keeps is that long; replaying one would seem to hang.
            const double limit = r.fps * kMaxRunSeconds;
            if (static_cast<double>(*v) > limit)
                return fail("the run ends at frame " + w[1] + ", more than a week of riding at " +
                            text(r.fps) + " frames a second: no run is that long");
            // Frames run from 0 to end - 1, because the replayer counts the run as ended once
            // frameCount reaches endFrame. With end 3600 the last event may be at 3599; one at
            // 3600 is refused.
            if (!r.events.empty() && r.events.back().frame >= *v)
                return fail("the run ends at frame " + w[1] + ", before its last event");
            r.endFrame = *v;
            part = Part::End;
            continue;
        }
        // Accepted once, directly after end, since the part then becomes Done. Dumping the parsed
        // object again evens out spacing and sorts the keys; mismatch() compares this string with
        // the replay's.
        if (part == Part::End && w[0] == "result") {
            const nlohmann::json j =
                nlohmann::json::parse(restAfter(line, 1), nullptr, /*allow_exceptions=*/false);
            if (!j.is_object()) return fail("expected \"result {JSON object}\"");
            r.result = dumpJson(j);
            part = Part::Done;
            continue;
        }
        if (part != Part::Events)
            return fail("nothing may follow the \"end\" and \"result\" lines");

        // FRAME VERB ARGS
        RecordedEvent e;
        auto frame = number<std::int64_t>(w[0]);
        if (!frame || *frame < 0 || *frame > kMaxFrame)
            return fail("\"" + w[0] + "\" is not a frame number");
        // Equal frames are allowed, as several events can reach one frame, but going back is not:
        // the replayer walks the list once with a single index.
        if (!r.events.empty() && *frame < r.events.back().frame)
            return fail("frame " + w[0] + " comes before the frame of the line above");
        e.frame = *frame;
        e.line = lineNo;
        if (w.size() < 2) return fail("a frame needs an event after it");
        const std::string& verb = w[1];
        using K = RecordedEvent::Kind;
        // Reads exactly count numbers, starting at word first, into e.value; extra words are
        // refused as well as missing ones. Components beyond count stay 0, so a pointer event has
        // z 0.
        auto coords = [&](std::size_t first, std::size_t count) {
            if (w.size() != first + count) return false;
            for (std::size_t i = 0; i < count; ++i) {
                auto v = number<float>(w[first + i]);
                if (!v) return false;
                e.value[static_cast<int>(i)] = *v;
            }
            return true;
        };
        if (verb == "key") {
            if (w.size() != 4 || (w[2] != "down" && w[2] != "up") || !plausibleKey(w[3]))
                return fail("expected \"key down NAME\" or \"key up NAME\"");
            e.kind = w[2] == "down" ? K::KeyDown : K::KeyUp;
            e.name = w[3];
        } else if (verb == "pointer") {
            if (w.size() < 3 || (w[2] != "down" && w[2] != "move" && w[2] != "up") || !coords(3, 2))
                return fail("expected \"pointer down|move|up X Y\" with finite numbers");
            e.kind = w[2] == "down"   ? K::PointerDown
                     : w[2] == "move" ? K::PointerMove
                                      : K::PointerUp;
        } else if (verb == "tilt") {
            if (!coords(2, 3)) return fail("expected \"tilt X Y Z\" with finite numbers");
            if (glm::any(glm::greaterThan(glm::abs(e.value), glm::vec3(kMaxTilt))))
                return fail("tilt is outside -16 to 16 g");
            e.kind = K::Tilt;
        } else if (verb == "release") {
            if (w.size() != 3 || w[2] != "all") return fail("expected \"release all\"");
            e.kind = K::ReleaseAll;
        } else if (verb == "focus") {
            if (w.size() != 3 || w[2] != "lost") return fail("expected \"focus lost\"");
            e.kind = K::FocusLost;
        } else if (verb == "screen" || verb == "screen-at-draw") {
            if (!coords(2, 2) || e.value.x < 1 || e.value.y < 1 || e.value.x > kMaxScreenSide ||
                e.value.y > kMaxScreenSide)
                return fail("expected \"" + verb + " W H\" in pixels, 1 to 16384");
            e.kind = verb == "screen" ? K::Screen : K::ScreenAtDraw;
        } else if (verb == "call") {
            const std::string target = w.size() >= 3 ? w[2] : std::string();
            // The split is at the first dot: A.b.c gives class A and operation b.c. The targets .b
            // and A. would leave one half empty and are refused.
            const auto dot = target.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
                return fail("expected \"call CLASS.OPERATION ARG\"");
            // The argument starts after three words and may hold spaces. A line without one gives
            // an empty string, which is no JSON, so a call without an argument has to say null.
            const nlohmann::json j =
                nlohmann::json::parse(restAfter(line, 3), nullptr, /*allow_exceptions=*/false);
            auto arg = j.is_discarded() ? std::nullopt : argFrom(j);
            if (!arg)
                return fail(
                    "a call's argument is null, a 32-bit whole number, a float, true, "
                    "false or a quoted text");
            e.kind = K::Call;
            e.name = target.substr(0, dot);
            e.operation = target.substr(dot + 1);
            e.arg = *arg;
        } else if (verb == "scene") {
            if (w.size() != 3 && w.size() != 4) return fail("expected \"scene NAME [SEED]\"");
            if (!scenes.find(w[2])) return fail("no scene named \"" + w[2] + "\"");
            e.kind = K::Scene;
            e.name = w[2];
            // Without a fourth word e.seed stays empty, and the replayer then leaves the seed
            // alone.
            if (w.size() == 4) {
                auto s = number<std::uint32_t>(w[3]);
                if (!s) return fail("a scene's seed is a whole number from 0 to 4294967295");
                e.seed = *s;
            }
        } else {
            return fail(
                "unknown event \"" + verb +
                "\" (key, pointer, tilt, release, focus, screen, screen-at-draw, call, scene)");
        }
        r.events.push_back(std::move(e));
    }
    // Points one past the last line read, where the missing line would belong: for a file of three
    // lines the message says 4.
    ++lineNo;
    if (part == Part::Magic) return fail("the file is empty: not a tiltride recording");
    if (part == Part::Header) return fail("the recording has no \"events\" line");
    if (part == Part::Events)
        return fail("the recording has no \"end\" line (cut short, or its run never finished)");
    return r;
}

std::optional<RunRecording> RunRecording::load(const std::string& path,
                                               const engine::SceneRegistry& scenes,
                                               std::string& error) {
    std::error_code ec;
    // The error_code overload does not throw; a path that does not exist gives false and fails at
    // the open below. On some platforms a stream opens a folder without an error.
    if (std::filesystem::is_directory(path, ec)) {
        error =
            path + " is a folder, not a recording (the window's runs are the " + "files inside it)";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the recording " + path;
        return std::nullopt;
    }
    std::stringstream content;
    content << file.rdbuf();
    return parse(content.str(), path, scenes, error);
}

}  // namespace app
