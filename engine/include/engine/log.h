#pragma once
// The debug log: lines as the code wrote them, to any number of sinks.
// Nothing in the game depends on what is logged; tests read it through a capture sink.
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(std::string_view line) = 0;
};

class StderrSink final : public LogSink {
public:
    void write(std::string_view line) override;
};

// Appends one line per message; a file that cannot be opened is reported on stderr once.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool ok() const { return file_ != nullptr; }
    void write(std::string_view line) override;

private:
    std::FILE* file_ = nullptr;
};

// Keeps every line in memory, for tests.
class CaptureSink final : public LogSink {
public:
    void write(std::string_view line) override { lines.emplace_back(line); }
    bool contains(std::string_view needle) const;
    int count(std::string_view exact) const;
    std::vector<std::string> lines;
};

class Log {
public:
    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();
    static void write(std::string_view line);

    // Log::line("Bike Speed", 120) writes "Bike Speed120": parts are joined without separators,
    // the way the game's messages are composed.
    template <class... Parts>
    static void line(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        write(out.str());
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

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
