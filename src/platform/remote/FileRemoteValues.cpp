/*
 * Loads a JSON object of settings into a text map without holding up the game thread. The
 * constructor starts a worker that runs Read, which hands the bytes to Parse, and leaves the
 * Result in a Pending block shared by both sides. Poll moves that result into _values, where Value
 * looks keys up; until then Value returns empty text.
 */
#include "platform/remote/FileRemoteValues.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace shoal {

// The mutex guards ready and result. Both are set under one lock, so whoever sees ready as true
// finds a complete result.
struct FileRemoteValues::Pending {
    std::mutex mutex;
    std::condition_variable done;
    bool ready = false;
    Result result;
};

FileRemoteValues::FileRemoteValues(std::filesystem::path file)
    : _file(std::move(file)), _pending(std::make_shared<Pending>()) {
    // The worker holds its own reference: if the game leaves first, the state lives on until the
    // worker lets go of it.
    const auto work = [pending = _pending, path = _file] {
        // Read runs before the lock is taken, so Poll never waits for the disk, only for the short
        // hand-over.
        Result result = Read(path);
        std::lock_guard lock(pending->mutex);
        pending->result = std::move(result);
        pending->ready = true;
        pending->done.notify_all();
    };
    try {
        std::thread(work).detach();
    } catch (const std::system_error&) {
        work();  // no thread to be had: the capped read is quick enough to do here
    }
}

FileRemoteValues::~FileRemoteValues() {
    std::unique_lock lock(_pending->mutex);
    // The predicate ends the wait at once if the worker has already finished, and keeps a spurious
    // wake-up from ending it early.
    _pending->done.wait_for(lock, kExitWait, [this] { return _pending->ready; });
}

std::string FileRemoteValues::Value(std::string_view key) const {
    const auto it = _values.find(key);
    return it == _values.end() ? std::string() : it->second;
}

void FileRemoteValues::Poll() {
    // The result can be taken only once: a second pass would overwrite _values with what the move
    // left behind.
    if (_fetched) return;
    Result result;
    {
        std::lock_guard lock(_pending->mutex);
        if (!_pending->ready) return;
        result = std::move(_pending->result);
    }
    _values = std::move(result.values);
    _fetched = true;
    if (!result.problem.empty()) Log::Warning(result.problem);
}

FileRemoteValues::Result FileRemoteValues::Read(const std::filesystem::path& file) {
    FileContents contents = SafeFile::Read(file, FileKind::Settings);
    if (contents.missing) return {};
    if (!contents.ok()) {
        return {
            {},
            fmt::format("[remote] cannot read {}: {}; using the built-in defaults", file.string(), contents.problem)};
    }
    return Parse(contents.bytes, file.string());
}

FileRemoteValues::Result FileRemoteValues::Parse(const std::string& text, const std::string& name) {
    const auto parsed = Json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        return {{}, fmt::format("[remote] {} is not a JSON object; using the built-in defaults", name)};
    }
    Result result;
    std::vector<std::string> skipped;
    for (const auto& [key, value] : parsed->items()) {
        if (auto text = Json::As<std::string>(value)) {
            result.values.emplace(key, std::move(*text));
        } else if (value.is_boolean() || value.is_number()) {
            // The text a remote service would hand over: true, 12, 0.5.
            result.values.emplace(key, value.dump());
        } else {
            skipped.push_back(key);
        }
    }
    if (!skipped.empty()) {
        // Here the problem comes with the values that were kept: {"a": 1, "b": []} yields a as "1"
        // and one line naming b.
        result.problem = fmt::format("[remote] {}: values that are not a string, number or bool are ignored: {}", name,
                                     fmt::join(skipped, ", "));
    }
    return result;
}

}  // namespace shoal
