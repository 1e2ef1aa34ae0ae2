#pragma once
// The files the game writes hold the player's progress, logs and runs. They are opened without
// following a symbolic link at the last component (a link planted in the data folder would
// otherwise have the game write into whatever it points to), and the folders and files the game
// creates are for the owner alone (0700 and 0600), whatever the umask, as the XDG base directory
// rules ask. Files and folders that already exist keep their modes.
//
// A path the person names on the command line (--log, --dump, --stats, --record, --json) is
// theirs to point where they like, /dev/stdout included: those are opened with Links::Follow.
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Whether a symbolic link at the last component is refused (the game's own files) or followed
// (a path the person named).
enum class Links { Refuse, Follow };

class PrivateFile {
public:
    // Creates `dir` and the folders above it that are missing, each 0700. False, with the
    // reason, when it cannot; an existing folder is fine.
    static bool makeFolders(const std::string& dir, std::string* error = nullptr);

    // open(2) with O_NOFOLLOW and O_CLOEXEC added; a file it creates (O_CREAT) is 0600.
    // -1 with errno set on failure (ELOOP when `path` is a symbolic link).
    static int open(const std::string& path, int flags, Links links = Links::Refuse);

    // A stdio stream over open(): "r", "w", "a", "r+", "w+", "a+", optionally with "b".
    static std::FILE* openStream(const std::string& path, const char* mode,
                                 Links links = Links::Refuse);

    // Writes `text` as the whole file (truncating what it held).
    static bool write(const std::string& path, std::string_view text, std::string& error,
                      Links links = Links::Refuse);

    // Writes `text` beside `path` and moves it over `path` once it is on the disk, so that a
    // cut-off write leaves the old file.
    static bool replace(const std::string& path, std::string_view text, std::string& error);

    // errno's message, saying plainly when the cause was a symbolic link.
    static std::string reason(int error);
};

}  // namespace engine
