/*
 * Creates files and folders with access for their owner alone and writes text into them. Opening
 * goes through one routine that handles creation apart from opening an existing file; the stream,
 * write and replace functions build on it. Writing works on the target in place, while replacing
 * fills a sibling file and renames it over the target. Failures come back as a message, or as
 * errno where a descriptor or stream is returned.
 */
#include "engine/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

// Only the first letter and a '+' anywhere count, so "rb+" and "r+b" both give O_RDWR. -1 marks an
// unknown mode.
int flagsOf(const char* mode) {
    const bool plus = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
        case 'r':
            return plus ? O_RDWR : O_RDONLY;
        case 'w':
            return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        case 'a':
            return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        default:
            return -1;
    }
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            // A signal arrived before any byte was written, so the same text is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write() may take fewer bytes than asked; the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string PrivateFile::reason(int error) {
    // O_NOFOLLOW makes open() fail with ELOOP when the last part of the path is a link.
    if (error == ELOOP) return "it is a symbolic link, which the game does not write through";
    return std::strerror(error);
}

bool PrivateFile::makeFolders(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    if (dir.empty()) return true;
    fs::path built;
    for (const fs::path& part : fs::path(dir)) {
        // For "a/b/c" this makes a, then a/b, then a/b/c.
        built /= part;
        if (part.empty() || part == "/" || part == "." || part == "..") continue;
        if (::mkdir(built.c_str(), kFolderMode) == 0) {
            // The umask may have taken bits away; the owner needs all three.
            ::chmod(built.c_str(), kFolderMode);
            continue;
        }
        // A plain file of this name also gives EEXIST; the stat() after the loop tells the two
        // apart for the full path.
        if (errno == EEXIST) continue;
        if (error) *error = "cannot create the folder " + built.string() + ": " + reason(errno);
        return false;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = dir + " is not a folder";
        return false;
    }
    return true;
}

int PrivateFile::open(const std::string& path, int flags, Links links) {
    flags |= O_CLOEXEC;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    if (!(flags & O_CREAT)) return ::open(path.c_str(), flags);
    // Created apart from opened, so that only a file this call made gets its mode set.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int made = ::open(path.c_str(), flags | O_EXCL, kFileMode);
        if (made >= 0) {
            ::fchmod(made, kFileMode);
            return made;
        }
        // A caller that passed O_EXCL itself wants an existing file to be a failure.
        if (errno != EEXIST || (flags & O_EXCL)) return -1;
        // O_TRUNC stays in the flags, so an existing file is still emptied, but its mode is left
        // alone.
        const int existing = ::open(path.c_str(), flags & ~O_CREAT);
        if (existing >= 0 || errno != ENOENT) return existing;
        // Removed between the two opens: try again.
    }
    return -1;
}

std::FILE* PrivateFile::openStream(const std::string& path, const char* mode, Links links) {
    const int flags = flagsOf(mode);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = open(path, flags, links);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor, and fclose() closes it.
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        // close() may change errno, and the caller needs the reason fdopen() failed.
        const int e = errno;
        ::close(fd);
        errno = e;
    }
    return file;
}

bool PrivateFile::write(const std::string& path, std::string_view text, std::string& error,
                        Links links) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, links);
    if (fd < 0) {
        error = "cannot write " + path + ": " + reason(errno);
        return false;
    }
    const bool ok = writeAll(fd, text);
    const int e = errno;
    // close() comes first in the test so that it runs even after a failed write; it can also
    // report a write error of its own.
    if (::close(fd) != 0 || !ok) {
        error = "cannot write " + path + ": " + std::strerror(ok ? errno : e);
        return false;
    }
    return true;
}

bool PrivateFile::replace(const std::string& path, std::string_view text, std::string& error) {
    // Beside the target, because rename() cannot cross file systems.
    const std::string part = path + ".part";
    ::unlink(part.c_str());
    const int fd = open(part, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        error = "cannot write " + part + ": " + reason(errno);
        return false;
    }
    // On the disk before the rename, so that after a crash the file is the old one or the new.
    const bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    const int e = errno;
    if (::close(fd) != 0 || !ok) {
        error = "cannot write " + part + ": " + std::strerror(ok ? errno : e);
        ::unlink(part.c_str());
        return false;
    }
    // rename() replaces a symbolic link at `path` itself, never what it points to.
    if (::rename(part.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
