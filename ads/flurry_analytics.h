#pragma once
// The simulated analytics service: events, plain and timed, appended as JSON lines to
// "analytics.jsonl" in the persistent data folder, one object a line:
//   {"event": NAME, "params": {…}, "time": GAME_SECONDS}                         plain
//   {"event": NAME, "params": {…}, "time": …, "timed": "begin"}                  timed start
//   {"event": NAME, "params": {…}, "time": …, "timed": "end", "duration": SECS}  timed end
// Each line is flushed as it is written, so a crash loses at most the line being written.
// A file that cannot be written costs one log line; the game goes on without analytics.
// The file is kept to about kMaxFileBytes: past that it becomes "analytics.jsonl.1" (in place
// of the one before) and a new file begins.
#include <cstdio>
#include <map>
#include <string>

class FlurryAnalytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    using Parameters = std::map<std::string, std::string>;
    static constexpr long long kMaxFileBytes = 4 * 1024 * 1024;

    // Starts the session. The key is a secret of the service: it is checked, never logged.
    static void startSession(const std::string& apiKey);
    static bool sessionStarted();

    static bool logEvent(const std::string& name, const Parameters& parameters = {});
    // Begins a timed event; a second begin of a running one starts its clock again.
    static bool logTimedEvent(const std::string& name, const Parameters& parameters = {});
    // Ends a timed event, with its duration in game seconds. An event that is not running
    // writes nothing.
    static bool endTimedEvent(const std::string& name, const Parameters& parameters = {});

    // Tools that raise ad events by the thousand write nothing while muted.
    static void setMuted(bool on);

    // Back to a new process: the file is closed, timed events are forgotten.
    static void resetStaticState();

private:
    static bool append(const std::string& line);
};
