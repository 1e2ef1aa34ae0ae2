/*
 * Writes analytics events as JSON, one per line, to a file in the persistent folder. The event
 * functions build an object and pass its text to append, which alone opens, measures, moves aside
 * and writes the file. The stream stays open between lines and is reopened after a failure, a move
 * or a change of path. Starting a session sets a flag that append does not check.
 */
#include "ads/flurry_analytics.h"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/private_file.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"

namespace {

struct State {
    bool started = false;
    std::FILE* file = nullptr;
    std::string path;           // the file open (or last tried)
    long long size = 0;         // of the file open
    bool cannotRotate = false;  // moving it aside failed: it grows on
    bool reportedFailure = false;
    std::map<std::string, double> timedStarts;  // game time each running timed event began
    bool muted = false;
};

State& state() {
    static State value;
    return value;
}

double gameTime() {
    engine::World* world = engine::World::tryGet();
    return world ? world->time().time : 0.0;
}

nlohmann::json eventObject(const std::string& name, const FlurryAnalytics::Parameters& parameters) {
    nlohmann::json out;
    out["event"] = name;
    out["params"] = nlohmann::json::object();
    for (const auto& [key, value] : parameters) out["params"][key] = value;
    out["time"] = gameTime();
    return out;
}

}  // namespace

void FlurryAnalytics::startSession(const std::string& apiKey) {
    if (apiKey.empty()) {
        engine::Log::line("Flurry session not started: no API key");
        return;
    }
    state().started = true;
}

bool FlurryAnalytics::sessionStarted() {
    return state().started;
}

void FlurryAnalytics::setMuted(bool on) {
    state().muted = on;
}

bool FlurryAnalytics::append(const std::string& line) {
    State& s = state();
    // Muted lines count as written. Timed events still keep their start times meanwhile, since
    // those are stored outside append.
    if (s.muted) return true;
    const std::string path = engine::paths::persistent(FileName);
    if (s.file && s.path != path) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!s.file) {
        // A new path gets its own failure line and a new try at moving aside; reopening the same
        // path keeps both flags.
        if (s.path != path) s.reportedFailure = s.cannotRotate = false;
        s.path = path;
        s.file = engine::PrivateFile::openStream(path, "ab");
        if (s.file) {
            // The position of an append stream before its first write depends on the C library, so
            // seek to the end to learn the existing size.
            std::fseek(s.file, 0, SEEK_END);
            s.size = std::ftell(s.file);
        }
        if (!s.file) {
            if (!s.reportedFailure)
                engine::Log::line("Analytics file ", path,
                                  " cannot be written: ", engine::PrivateFile::reason(errno));
            s.reportedFailure = true;
            return false;
        }
    }
    // One write and a flush per line: the line reaches the system whole or not at all.
    const std::string whole = line + "\n";
    // A file grown past its bound is moved aside before the line, which begins the new one.
    if (!s.cannotRotate && s.size > 0 &&
        s.size + static_cast<long long>(whole.size()) > FlurryAnalytics::kMaxFileBytes) {
        // With a bound of 1000, 990 bytes plus a line of 10 and its newline make 1001, so the file
        // moves. Left open, the stream would follow the moved file.
        std::fclose(s.file);
        s.file = nullptr;
        const std::string older = path + ".1";
        if (std::rename(path.c_str(), older.c_str()) != 0) {
            engine::Log::line("Analytics file ", path, " cannot be moved to ", older, ": ",
                              std::strerror(errno), "; it grows on");
            s.cannotRotate = true;
        }
        // Recurses once at most: the new file has size 0, or cannotRotate is set, and either one
        // skips this block. A line longer than the bound therefore still goes into an empty file.
        return append(line);
    }
    const bool ok = std::fwrite(whole.data(), 1, whole.size(), s.file) == whole.size() &&
                    std::fflush(s.file) == 0;
    if (ok) s.size += static_cast<long long>(whole.size());
    if (!ok) {
        if (!s.reportedFailure)
            engine::Log::line("Analytics file ", path,
                              " cannot be written: ", std::strerror(errno));
        s.reportedFailure = true;
        // A failed write may leave part of the line behind, so the next call reopens the file and
        // measures it again.
        std::fclose(s.file);
        s.file = nullptr;
    }
    return ok;
}

// The dump escapes newlines, which keeps an event on one line, and replaces invalid UTF-8, where
// the default handler would throw.
bool FlurryAnalytics::logEvent(const std::string& name, const Parameters& parameters) {
    return append(eventObject(name, parameters)
                      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool FlurryAnalytics::logTimedEvent(const std::string& name, const Parameters& parameters) {
    nlohmann::json out = eventObject(name, parameters);
    out["timed"] = "begin";
    // Beginning a running name again restarts it: begun at 10 and again at 12, an end at 15 gives
    // a duration of 3.
    state().timedStarts[name] = gameTime();
    return append(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool FlurryAnalytics::endTimedEvent(const std::string& name, const Parameters& parameters) {
    auto& starts = state().timedStarts;
    auto it = starts.find(name);
    if (it == starts.end()) return false;
    nlohmann::json out = eventObject(name, parameters);
    out["timed"] = "end";
    out["duration"] = gameTime() - it->second;
    // Removed before the write, so the event has ended even if append fails.
    starts.erase(it);
    return append(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FlurryAnalytics::resetStaticState() {
    State& s = state();
    if (s.file) std::fclose(s.file);
    s = State{};
}
