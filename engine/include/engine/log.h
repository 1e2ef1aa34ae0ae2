#pragma once
// The debug log: lines as the code wrote them, to any number of sinks.
// Nothing in the game depends on what is logged; tests read it through a capture sink.
//
// Each line has a level. The game's own diagnostics are debug lines, written every frame if the
// game says so; notices are the facts of a start (the window, the sound device); errors are
// failures someone should hear of (progress that cannot be saved). A player's terminal shows
// notices and errors only, the log file everything.
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/private_file.h"

namespace engine {

enum class LogLevel { Debug, Notice, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view line, LogLevel level) = 0;
    // The lowest level this sink writes: lines below every sink's are not even composed.
    virtual LogLevel least() const { return LogLevel::Debug; }
};

// Writes the lines of at least `least` to standard error.
class StderrSink final : public LogSink {
public:
    explicit StderrSink(LogLevel least = LogLevel::Debug) : least_(least) {}
    void write(std::string_view line, LogLevel level) override;
    LogLevel least() const override { return least_; }

private:
    LogLevel least_;
};

// Appends one line per message; a file that cannot be opened is reported on stderr once.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path, Links links = Links::Refuse);
    ~FileSink() override;
    bool ok() const { return file_ != nullptr; }
    void write(std::string_view line, LogLevel level) override;

private:
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory, for tests.
class CaptureSink final : public LogSink {
public:
    void write(std::string_view line, LogLevel level) override {
        lines.emplace_back(line);
        levels.push_back(level);
    }
    bool contains(std::string_view needle) const;
    int count(std::string_view exact) const;
    // The level of the first line holding `needle`; none when no line does.
    std::optional<LogLevel> levelOf(std::string_view needle) const;
    std::vector<std::string> lines;
    std::vector<LogLevel> levels;  // one per line
};

class Log {
public:
    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();
    static void write(std::string_view line, LogLevel level = LogLevel::Debug);

    // Log::line("Bike Speed", 120) writes the debug line "Bike Speed120": parts are joined
    // without separators, the way the game's messages are composed.
    // Some of the game's debug lines are written every frame (a speed at its cap); composing
    // one costs a stream and a number's formatting, so nothing is composed that no sink takes.
    template <class... Parts>
    static void line(const Parts&... parts) {
        if (wanted(LogLevel::Debug)) write(join(parts...), LogLevel::Debug);
    }
    // A fact of the start that a player's terminal shows.
    template <class... Parts>
    static void notice(const Parts&... parts) {
        if (wanted(LogLevel::Notice)) write(join(parts...), LogLevel::Notice);
    }
    template <class... Parts>
    static void error(const Parts&... parts) {
        if (wanted(LogLevel::Error)) write(join(parts...), LogLevel::Error);
    }
    // Whether some sink writes lines of this level.
    static bool wanted(LogLevel level) { return sinkCount_ > 0 && level >= least_; }

private:
    static void recount();
    static inline int sinkCount_ = 0;
    static inline LogLevel least_ = LogLevel::Debug;  // the lowest of the sinks'

    template <class... Parts>
    static std::string join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

// Installs a capture sink for the lifetime of the object.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    const CaptureSink& sink() const { return *sink_; }
    const std::vector<std::string>& lines() const { return sink_->lines; }
    bool contains(std::string_view needle) const { return sink_->contains(needle); }
    int count(std::string_view exact) const { return sink_->count(exact); }
    std::optional<LogLevel> levelOf(std::string_view needle) const {
        return sink_->levelOf(needle);
    }

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
