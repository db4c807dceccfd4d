#include "platform/SafeFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

namespace shoal {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

const char* WhatItIs(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a plain file";
}

std::string NotRegularProblem(mode_t mode) {
    return fmt::format("{}, not a regular file", WhatItIs(mode));
}

std::string TooLarge(size_t cap) {
    return fmt::format("larger than the {} MB allowed", cap / kMiB);
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

size_t SafeFile::MaxBytes(FileKind kind) {
    switch (kind) {
        case FileKind::Settings:
        case FileKind::Catalogue: return 1 * kMiB;
        case FileKind::Layout: return 4 * kMiB;
        case FileKind::Geodata: return 16 * kMiB;
        case FileKind::Picture:
        case FileKind::Font: return 32 * kMiB;
    }
    return 1 * kMiB;
}

std::string SafeFile::NotRegular(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    return S_ISREG(info.st_mode) ? std::string() : NotRegularProblem(info.st_mode);
}

FileContents SafeFile::Read(const std::filesystem::path& file, FileKind kind) {
    FileContents out;
    const size_t cap = MaxBytes(kind);
    // Checked before opening: opening some devices has effects of its own.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        out.missing = errno == ENOENT || errno == ENOTDIR;
        out.problem = out.missing ? "no such file" : std::strerror(errno);
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.problem = NotRegularProblem(info.st_mode);
        return out;
    }
    if (static_cast<unsigned long long>(info.st_size) > cap) {
        out.problem = TooLarge(cap);
        return out;
    }
    Descriptor d;
    d.fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (d.fd < 0) {
        out.problem = std::strerror(errno);
        return out;
    }
    // The path may have been swapped since the check: what counts is what was opened.
    if (::fstat(d.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        out.problem = NotRegularProblem(info.st_mode);
        return out;
    }
    // Read to the cap plus one byte whatever the size said: a file can grow while it is read.
    std::string bytes;
    bytes.resize(std::min(cap + 1, static_cast<size_t>(info.st_size) + 1));
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (bytes.size() > cap) break;
            bytes.resize(std::min(cap + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(d.fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.problem = std::strerror(errno);
            return out;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    if (used > cap) {
        out.problem = TooLarge(cap);
        return out;
    }
    bytes.resize(used);
    out.bytes = std::move(bytes);
    return out;
}

std::string SafeFile::Write(const std::filesystem::path& file, std::string_view bytes) {
    // Non-blocking open: a FIFO nobody reads fails at once instead of holding the game.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    // Then blocking writes: a pipe that is read slowly still gets everything.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::string problem;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = n < 0 ? std::strerror(errno) : "nothing written";
            break;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    // A network or full file system may only say so at close.
    if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    return problem;
}

std::optional<std::string> SafeFile::Load(const std::filesystem::path& file, FileKind kind,
                                          const FileWarning& warning) {
    FileContents contents = Read(file, kind);
    if (contents.ok()) return std::move(contents.bytes);
    if (!contents.missing || warning.warnIfMissing) {
        Log::Warning(fmt::format("{} cannot read {}: {}{}{}", warning.tag, file.string(), contents.problem,
                                 warning.fallback.empty() ? "" : "; ", warning.fallback));
    }
    return std::nullopt;
}

}  // namespace shoal
