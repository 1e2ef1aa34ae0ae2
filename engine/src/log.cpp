/*
 * Passes each log line to every registered sink, which prints it, writes it to a file or keeps it
 * in memory for later queries. The sinks sit in one process-wide list, and each change to it ends
 * in recount(), which refreshes the cached sink count and lowest level. ScopedLogCapture keeps a
 * capturing sink in that list for its own lifetime.
 */
#include "engine/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/private_file.h"

namespace engine {
namespace {
// Built on first use, so a static initialiser elsewhere that logs finds a ready list.
std::vector<std::shared_ptr<LogSink>>& sinks() {
    static std::vector<std::shared_ptr<LogSink>> all;
    return all;
}
}  // namespace

void StderrSink::write(std::string_view line, LogLevel level) {
    if (level < least_) return;
    // A string_view need not end in a null, so its length bounds the print.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

FileSink::FileSink(const std::string& path, Links links) {
    file_ = PrivateFile::openStream(path, "w", links);
    if (!file_)
        std::fprintf(stderr, "tiltride: cannot open log file %s: %s\n", path.c_str(),
                     PrivateFile::reason(errno).c_str());
}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::write(std::string_view line, LogLevel) {
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    // Flushed at each line, so lines logged before a crash have already left the stream's buffer.
    std::fflush(file_);
}

bool CaptureSink::contains(std::string_view needle) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(needle) != std::string::npos; });
}

std::optional<LogLevel> CaptureSink::levelOf(std::string_view needle) const {
    // levels runs parallel to lines, and the first matching line decides.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) return levels[i];
    return std::nullopt;
}

int CaptureSink::count(std::string_view exact) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), exact));
}

void Log::recount() {
    const auto& all = sinks();
    sinkCount_ = static_cast<int>(all.size());
    // With no sinks this stays at Error; a sink with a lower level pulls it down.
    least_ = LogLevel::Error;
    for (const auto& sink : all) least_ = std::min(least_, sink->least());
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    sinks().push_back(std::move(sink));
    recount();
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    auto& all = sinks();
    all.erase(std::remove(all.begin(), all.end(), sink), all.end());
    recount();
}

void Log::clearSinks() {
    sinks().clear();
    recount();
}

void Log::write(std::string_view line, LogLevel level) {
    for (auto& sink : sinks()) sink->write(line, level);
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureSink>()) {
    Log::addSink(sink_);
}
ScopedLogCapture::~ScopedLogCapture() {
    Log::removeSink(sink_);
}

}  // namespace engine
