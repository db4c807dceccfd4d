#include "platform/analytics/AnalyticsLog.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <random>

#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace shoal {
namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

void AppendQuoted(std::string& out, std::string_view text) {
    // Replacing broken UTF-8 keeps the line readable JSON whatever a caller passed.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendValue(std::string& out, const AnalyticsValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
        out += fmt::format("{}", *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        if (!std::isfinite(*f)) {
            out += "null";  // JSON has no infinities
            return;
        }
        std::string number = fmt::format("{}", *f);
        // A float stays a float for the reader: 3 is written 3.0.
        if (number.find_first_of(".e") == std::string::npos) number += ".0";
        out += number;
    } else {
        AppendQuoted(out, std::get<std::string>(value));
    }
}

std::string UtcTime(std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
}

AnalyticsParams With(std::string name, AnalyticsValue value, AnalyticsParams rest) {
    AnalyticsParams params;
    params.reserve(rest.size() + 1);
    params.emplace_back(std::move(name), std::move(value));
    for (auto& param : rest) params.push_back(std::move(param));
    return params;
}

void LogRefusal(const std::filesystem::path& path, std::string_view problem) {
    Log::Warning(
        fmt::format("[events] cannot write analytics to {}: {}; reports go to the log only", path.string(), problem));
}

}  // namespace

// ---- the file ----

AnalyticsFile::AnalyticsFile(std::filesystem::path path, size_t maxBytes)
    : _path(std::move(path)), _maxBytes(maxBytes) {
    Open();
}

AnalyticsFile::~AnalyticsFile() {
    Close();
}

void AnalyticsFile::Open() {
    // Non-blocking so that a FIFO put in the file's place fails at once instead of holding the writer;
    // no-follow so that a planted link cannot send the reports elsewhere.
    const int fd =
        ::open(_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        const int error = errno;
        LogRefusal(_path, error == ELOOP   ? "a symbolic link"
                          : error == ENXIO ? "not a regular file"
                                           : ErrnoText(error));
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        LogRefusal(_path, "not a regular file");
        return;
    }
    _fd = fd;
    _size = static_cast<size_t>(info.st_size);
    // A line torn by an earlier crash must not run into the next one (this is why the file is
    // opened for reading too).
    char last = '\n';
    if (_size > 0 && ::pread(_fd, &last, 1, static_cast<off_t>(_size - 1)) == 1 && last != '\n') Write("\n");
}

void AnalyticsFile::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _size = 0;
}

void AnalyticsFile::Rotate() {
    Close();
    std::filesystem::path old = _path;
    old += ".1";
    if (::rename(_path.c_str(), old.c_str()) != 0) {
        Log::Warning(fmt::format("[events] cannot rotate {}: {}", _path.string(), ErrnoText(errno)));
    }
    Open();
}

bool AnalyticsFile::Write(std::string_view line) {
    if (_fd >= 0 && _size > 0 && _size + line.size() > _maxBytes) Rotate();
    if (_fd < 0) return false;
    size_t done = 0;
    while (done < line.size()) {
        // One write() for the whole line; only a short write (a full disk) takes a second.
        const ssize_t n = ::write(_fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!_writeErrorLogged) {
                _writeErrorLogged = true;
                Log::Warning(fmt::format("[events] cannot write {}: {}", _path.string(),
                                         n < 0 ? ErrnoText(errno) : std::string("nothing written")));
            }
            _size += done;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    _size += done;
    return true;
}

// ---- the queue and its writer ----

struct AnalyticsLog::Shared {
    struct Record {
        std::chrono::system_clock::time_point time;
        std::string event;
        AnalyticsParams params;
    };

    std::mutex mutex;
    std::condition_variable wake;  // the writer waits here
    std::condition_variable done;  // Flush and Shutdown wait here
    std::deque<Record> queue;
    uint64_t queued = 0;   // every report ever queued
    uint64_t handled = 0;  // written, logged or dropped
    uint64_t dropped = 0;
    uint64_t dropsToLog = 0;
    bool writerIdle = false;
    bool flushNow = false;
    bool stop = false;
    bool finished = false;
    // Set when an exit gave up on the writer: from then on it must not touch the log either.
    std::atomic<bool> abandoned{false};

    size_t capacity;
    std::chrono::milliseconds batchWindow;
    std::string session;
    std::unique_ptr<AnalyticsLineWriter> writer;

    static void Run(const std::shared_ptr<Shared>& self);
    void WriteBatch(std::deque<Record>& batch);
};

void AnalyticsLog::Shared::WriteBatch(std::deque<Record>& batch) {
    for (const Record& record : batch) {
        const std::string line = FormatAnalyticsLine(record.time, session, record.event, record.params);
        if (!writer->Write(line) && !abandoned) {
            Log::Message(fmt::format("[events] {}", std::string_view(line).substr(0, line.size() - 1)));
        }
    }
}

void AnalyticsLog::Shared::Run(const std::shared_ptr<Shared>& self) {
    Shared& s = *self;
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastDropLog = Clock::now() - std::chrono::seconds(1);
    const auto logDrops = [&](uint64_t count) {
        if (count > 0 && !s.abandoned) {
            Log::Warning(fmt::format("[events] analytics queue full: {} reports dropped", count));
        }
    };

    std::unique_lock lock(s.mutex);
    for (;;) {
        const auto ready = [&] { return s.stop || s.flushNow || !s.queue.empty(); };
        s.writerIdle = true;
        if (s.dropsToLog > 0) {
            s.wake.wait_until(lock, lastDropLog + std::chrono::seconds(1), ready);
        } else {
            s.wake.wait(lock, ready);
        }
        s.writerIdle = false;
        // Let a burst gather: the game thread then queues without waking anyone.
        if (!s.stop && !s.flushNow) {
            s.wake.wait_for(lock, s.batchWindow,
                            [&] { return s.stop || s.flushNow || s.queue.size() >= s.capacity / 2; });
        }
        s.flushNow = false;
        std::deque<Record> batch;
        batch.swap(s.queue);
        uint64_t drops = 0;
        if (s.dropsToLog > 0 && Clock::now() - lastDropLog >= std::chrono::seconds(1)) {
            drops = s.dropsToLog;
            s.dropsToLog = 0;
            lastDropLog = Clock::now();
        }
        lock.unlock();

        logDrops(drops);
        s.WriteBatch(batch);

        lock.lock();
        s.handled += batch.size();
        s.done.notify_all();
        if (s.stop && s.queue.empty()) break;
    }
    const uint64_t drops = s.dropsToLog;
    s.dropsToLog = 0;
    lock.unlock();
    logDrops(drops);
    lock.lock();
    s.finished = true;
    s.done.notify_all();
}

AnalyticsLog::AnalyticsLog(std::unique_ptr<AnalyticsLineWriter> writer, AnalyticsLogSettings settings)
    : _shared(std::make_shared<Shared>()),
      _exitDeadline(settings.exitDeadline),
      _rewardedAdReady(settings.rewardedAdReady) {
    _shared->capacity = std::max<size_t>(settings.queueCapacity, 1);
    _shared->batchWindow = settings.batchWindow;
    _shared->session = std::move(settings.sessionId);
    _shared->writer = std::move(writer);
    // The thread holds the shared state itself, so an exit may leave a stuck writer behind safely.
    _thread = std::thread([shared = _shared] { Shared::Run(shared); });
}

AnalyticsLog::~AnalyticsLog() {
    Shutdown(_exitDeadline);
}

void AnalyticsLog::Enqueue(std::string_view event, AnalyticsParams params) {
    Shared& s = *_shared;
    Shared::Record record{std::chrono::system_clock::now(), std::string(event), std::move(params)};
    bool wake = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.stop) return;
        if (s.queue.size() >= s.capacity) {
            s.queue.pop_front();
            ++s.dropped;
            ++s.dropsToLog;
            ++s.handled;
        }
        s.queue.push_back(std::move(record));
        ++s.queued;
        wake = (s.writerIdle && s.queue.size() == 1) || s.queue.size() == s.capacity / 2;
    }
    if (wake) s.wake.notify_one();
}

bool AnalyticsLog::Flush(std::chrono::milliseconds timeout) {
    Shared& s = *_shared;
    std::unique_lock lock(s.mutex);
    const uint64_t target = s.queued;
    s.flushNow = true;
    s.wake.notify_one();
    return s.done.wait_for(lock, timeout, [&] { return s.handled >= target || s.finished; }) && s.handled >= target;
}

bool AnalyticsLog::Shutdown(std::chrono::milliseconds timeout) {
    if (!_thread.joinable()) return true;
    Shared& s = *_shared;
    std::unique_lock lock(s.mutex);
    s.stop = true;
    s.wake.notify_one();
    const bool finished = s.done.wait_for(lock, timeout, [&] { return s.finished; });
    const uint64_t lost = s.queued - s.handled;
    if (!finished) s.abandoned = true;
    lock.unlock();
    if (finished) {
        _thread.join();
        return true;
    }
    _thread.detach();
    Log::Warning(fmt::format("[events] analytics writer stuck at exit: {} reports may be lost", lost));
    return false;
}

uint64_t AnalyticsLog::Dropped() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->dropped;
}

void AnalyticsLog::LogEvent(std::string_view name, AnalyticsParams params) {
    Enqueue(name, std::move(params));
}
void AnalyticsLog::MissionStarted(int mission, AnalyticsParams params) {
    Enqueue("missionStarted", With("mission", mission, std::move(params)));
}
void AnalyticsLog::MissionCompleted(int mission, AnalyticsParams params) {
    Enqueue("missionCompleted", With("mission", mission, std::move(params)));
}
void AnalyticsLog::MissionFailed(int mission, AnalyticsParams params) {
    Enqueue("missionFailed", With("mission", mission, std::move(params)));
}
void AnalyticsLog::StartLevel(std::string_view level) {
    Enqueue("levelStart", {{"level", std::string(level)}});
}
void AnalyticsLog::FinishLevel(std::string_view level, std::string_view text) {
    Enqueue("levelFinish", {{"level", std::string(level)}, {"text", std::string(text)}});
}
void AnalyticsLog::FailLevel(std::string_view level, std::string_view text) {
    Enqueue("levelFail", {{"level", std::string(level)}, {"text", std::string(text)}});
}

// ---- lines ----

std::string FormatAnalyticsLine(std::chrono::system_clock::time_point time, std::string_view session,
                                std::string_view event, const AnalyticsParams& params) {
    std::string out = "{\"time\":\"";
    out += UtcTime(time);
    out += "\",\"session\":";
    AppendQuoted(out, session);
    out += ",\"event\":";
    AppendQuoted(out, event);
    out += ",\"params\":{";
    bool first = true;
    for (const auto& [name, value] : params) {
        if (!first) out += ',';
        first = false;
        AppendQuoted(out, name);
        out += ':';
        AppendValue(out, value);
    }
    out += "}}\n";
    return out;
}

std::string MakeAnalyticsSessionId(std::optional<uint64_t> seed) {
    uint64_t value = 0;
    if (seed) {
        // splitmix64: neighbouring seeds give unrelated ids.
        value = *seed + 0x9E3779B97F4A7C15ull;
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
        value ^= value >> 31;
    } else {
        std::random_device device;
        value = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    return fmt::format("{:016x}", value);
}

AnalyticsLines ReadAnalyticsLines(const std::filesystem::path& file) {
    AnalyticsLines out;
    // The largest cap SafeFile has; an analytics file stays under 10 MB plus one line.
    FileContents contents = SafeFile::Read(file, FileKind::Picture);
    if (!contents.ok()) {
        if (!contents.missing) out.problem = contents.problem;
        return out;
    }
    std::string_view rest = contents.bytes;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            out.tornLastLine = true;
            ++out.skipped;
            break;
        }
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (line.empty()) continue;
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_discarded() || !record.is_object()) {
            ++out.skipped;
            continue;
        }
        out.records.push_back(std::move(record));
    }
    return out;
}

}  // namespace shoal
