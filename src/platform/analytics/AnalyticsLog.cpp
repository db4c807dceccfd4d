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
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif
#include <mutex>
#include <random>
#include <vector>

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
        AppendQuoted(out, std::get<std::string_view>(value));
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

namespace {

// Report times as the game thread takes them: the processor's tick counter where there is one
// (a third of the cost of reading the clock, which a burst of reports would notice), otherwise
// the wall clock in nanoseconds. The writer turns ticks into wall time.
#if defined(__x86_64__) || defined(__i386__)
int64_t Ticks() {
    return static_cast<int64_t>(__rdtsc());
}
#else
int64_t Ticks() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
#endif

// Pairs of (ticks, wall time) read together; a report's ticks between two of them map to the
// wall time in between in proportion, so the error is bounded by the pair's own spread.
struct TimeAnchor {
    int64_t ticks = 0;
    std::chrono::system_clock::time_point wall;
    static TimeAnchor Now() {
        TimeAnchor anchor;
        anchor.ticks = Ticks();
        anchor.wall = std::chrono::system_clock::now();
        return anchor;
    }
};

std::chrono::system_clock::time_point WallTime(int64_t ticks, const TimeAnchor& from, const TimeAnchor& to) {
    if (ticks >= to.ticks || to.ticks <= from.ticks) return to.wall;
    if (ticks <= from.ticks) return from.wall;
    const double share = static_cast<double>(ticks - from.ticks) / static_cast<double>(to.ticks - from.ticks);
    const auto span = to.wall - from.wall;
    return from.wall + std::chrono::duration_cast<std::chrono::system_clock::duration>(span * share);
}

// A queued report, packed: u32 record length, i64 time (ticks), text event, u32
// parameter count, then per parameter u8 type, text name and the value (i32, f32 or text). A
// text is a u32 length and its bytes.
enum class ParamType : uint8_t { Int = 0, Float = 1, Text = 2 };

size_t TextBytes(std::string_view text) {
    return sizeof(uint32_t) + text.size();
}

size_t ParamBytes(const AnalyticsParam& param) {
    const auto* text = std::get_if<std::string_view>(&param.value);
    return 1 + TextBytes(param.name) + (text ? TextBytes(*text) : 4);
}

// Writes at `at` and moves past: the room was made in one resize, so a report is a few copies.
template <class T>
void Put(char*& at, T value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

void PutText(char*& at, std::string_view text) {
    Put(at, static_cast<uint32_t>(text.size()));
    std::memcpy(at, text.data(), text.size());
    at += text.size();
}

void PutParam(char*& at, const AnalyticsParam& param) {
    PutText(at, param.name);
    if (const auto* i = std::get_if<int32_t>(&param.value)) {
        Put(at, ParamType::Int);
        Put(at, *i);
    } else if (const auto* f = std::get_if<float>(&param.value)) {
        Put(at, ParamType::Float);
        Put(at, *f);
    } else {
        Put(at, ParamType::Text);
        PutText(at, std::get<std::string_view>(param.value));
    }
}

template <class T>
T Get(const char*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

std::string_view GetText(const char*& at) {
    const auto size = Get<uint32_t>(at);
    const std::string_view text(at, size);
    at += size;
    return text;
}

// A byte buffer that grows without zero-filling what is about to be written anyway.
class Bytes {
public:
    const char* data() const { return _data.get(); }
    size_t size() const { return _size; }
    size_t capacity() const { return _capacity; }
    void clear() { _size = 0; }
    void swap(Bytes& other) noexcept {
        std::swap(_data, other._data);
        std::swap(_size, other._size);
        std::swap(_capacity, other._capacity);
    }
    void reserve(size_t capacity) {
        if (capacity <= _capacity) return;
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (_size > 0) std::memcpy(grown.get(), _data.get(), _size);
        _data = std::move(grown);
        _capacity = capacity;
    }
    // Touches every page now, so that the first burst of reports does not take the page faults.
    void Prefault() {
        if (_capacity > 0) std::memset(_data.get(), 0, _capacity);
    }
    // Room for `bytes` more at the end.
    char* Extend(size_t bytes) {
        if (_size + bytes > _capacity) reserve(std::max(_capacity * 2, _size + bytes));
        char* at = _data.get() + _size;
        _size += bytes;
        return at;
    }
    void EraseFront(size_t bytes) {
        std::memmove(_data.get(), _data.get() + bytes, _size - bytes);
        _size -= bytes;
    }

private:
    std::unique_ptr<char[]> _data;
    size_t _size = 0;
    size_t _capacity = 0;
};

}  // namespace

struct AnalyticsLog::Shared {
    std::mutex mutex;
    std::condition_variable wake;  // the writer waits here
    std::condition_variable done;  // Flush and Shutdown wait here
    // Packed reports from pendingStart on; the ones before it were dropped.
    Bytes pending;
    size_t pendingStart = 0;
    size_t pendingCount = 0;
    // The writer's buffer, swapped with `pending` for each batch and cleared after it.
    Bytes batch;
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

    size_t capacity = 1;
    size_t maxBytes = 0;
    TimeAnchor started = TimeAnchor::Now();
    std::chrono::milliseconds batchWindow{0};
    std::string session;
    std::unique_ptr<AnalyticsLineWriter> writer;

    static void Run(const std::shared_ptr<Shared>& self);
    void DropOldest();
    // Every report of the batch was queued between the two anchors.
    void WriteBatch(size_t start, size_t count, const TimeAnchor& from, const TimeAnchor& to);
};

void AnalyticsLog::Shared::DropOldest() {
    const char* at = pending.data() + pendingStart;
    pendingStart += Get<uint32_t>(at);
    --pendingCount;
    ++dropped;
    ++dropsToLog;
    ++handled;
}

void AnalyticsLog::Shared::WriteBatch(size_t start, size_t count, const TimeAnchor& from, const TimeAnchor& to) {
    std::vector<AnalyticsParam> params;
    const char* at = batch.data() + start;
    for (size_t i = 0; i < count; ++i) {
        Get<uint32_t>(at);
        const auto time = WallTime(Get<int64_t>(at), from, to);
        const std::string_view event = GetText(at);
        const auto paramCount = Get<uint32_t>(at);
        params.clear();
        for (uint32_t p = 0; p < paramCount; ++p) {
            AnalyticsParam param{GetText(at), int32_t{0}};
            switch (Get<ParamType>(at)) {
                case ParamType::Int: param.value = Get<int32_t>(at); break;
                case ParamType::Float: param.value = Get<float>(at); break;
                case ParamType::Text: param.value = GetText(at); break;
            }
            params.push_back(param);
        }
        const std::string line = FormatAnalyticsLine(time, session, event, params.data(), params.size());
        if (!writer->Write(line) && !abandoned) {
            Log::Message(fmt::format("[events] {}", std::string_view(line).substr(0, line.size() - 1)));
        }
    }
}

void AnalyticsLog::Shared::Run(const std::shared_ptr<Shared>& self) {
    Shared& s = *self;
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastDropLog = Clock::now() - std::chrono::seconds(1);
    TimeAnchor from = s.started;
    const auto logDrops = [&](uint64_t count) {
        if (count > 0 && !s.abandoned) {
            Log::Warning(fmt::format("[events] analytics queue full: {} reports dropped", count));
        }
    };

    std::unique_lock lock(s.mutex);
    for (;;) {
        const auto ready = [&] { return s.stop || s.flushNow || s.pendingCount > 0; };
        s.writerIdle = true;
        if (s.dropsToLog > 0) {
            s.wake.wait_until(lock, lastDropLog + std::chrono::seconds(1), ready);
        } else {
            s.wake.wait(lock, ready);
        }
        s.writerIdle = false;
        // Let a burst gather: the game thread then queues without waking anyone.
        if (!s.stop && !s.flushNow) {
            s.wake.wait_for(lock, s.batchWindow, [&] {
                return s.stop || s.flushNow || s.pendingCount >= s.capacity / 2 ||
                       s.pending.size() - s.pendingStart >= s.maxBytes / 2;
            });
        }
        s.flushNow = false;
        s.batch.swap(s.pending);
        const TimeAnchor to = TimeAnchor::Now();
        const size_t start = s.pendingStart;
        const size_t count = s.pendingCount;
        s.pendingStart = 0;
        s.pendingCount = 0;
        uint64_t drops = 0;
        if (s.dropsToLog > 0 && Clock::now() - lastDropLog >= std::chrono::seconds(1)) {
            drops = s.dropsToLog;
            s.dropsToLog = 0;
            lastDropLog = Clock::now();
        }
        lock.unlock();

        logDrops(drops);
        s.WriteBatch(start, count, from, to);
        from = to;
        s.batch.clear();  // keeps its capacity for the next swap

        lock.lock();
        s.handled += count;
        s.done.notify_all();
        if (s.stop && s.pendingCount == 0) break;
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
    Shared& s = *_shared;
    s.capacity = std::max<size_t>(settings.queueCapacity, 1);
    s.maxBytes = settings.queueBytes;
    s.batchWindow = settings.batchWindow;
    s.session = std::move(settings.sessionId);
    s.writer = std::move(writer);
    // Room for a large burst from the start, so the game thread does not grow the buffers.
    const size_t reserve = std::min<size_t>(s.maxBytes, size_t{1} << 20);
    s.pending.reserve(reserve);
    s.batch.reserve(reserve);
    s.pending.Prefault();
    s.batch.Prefault();
    // The thread holds the shared state itself, so an exit may leave a stuck writer behind safely.
    _thread = std::thread([shared = _shared] { Shared::Run(shared); });
}

AnalyticsLog::~AnalyticsLog() {
    Shutdown(_exitDeadline);
}

void AnalyticsLog::Enqueue(std::string_view event, const AnalyticsParam* first, AnalyticsParams params) {
    const int64_t time = Ticks();
    size_t length = sizeof(uint32_t) + sizeof(int64_t) + TextBytes(event) + sizeof(uint32_t);
    if (first) length += ParamBytes(*first);
    for (const AnalyticsParam& param : params) length += ParamBytes(param);

    Shared& s = *_shared;
    bool wake = false;
    {
        std::lock_guard lock(s.mutex);
        if (s.stop) return;
        while (s.pendingCount > 0 &&
               (s.pendingCount >= s.capacity || s.pending.size() - s.pendingStart + length > s.maxBytes)) {
            s.DropOldest();
        }
        // Dropped reports' room is taken back before the buffer would have to grow, once it is at
        // least half the buffer: the copy then stays a small cost per report.
        if (s.pendingStart > 0 && s.pendingStart >= s.pending.size() / 2 &&
            s.pending.size() + length > s.pending.capacity()) {
            s.pending.EraseFront(s.pendingStart);
            s.pendingStart = 0;
        }
        char* out = s.pending.Extend(length);
        Put(out, static_cast<uint32_t>(length));
        Put(out, time);
        PutText(out, event);
        Put(out, static_cast<uint32_t>(params.size() + (first ? 1 : 0)));
        if (first) PutParam(out, *first);
        for (const AnalyticsParam& param : params) PutParam(out, param);
        ++s.pendingCount;
        ++s.queued;
        wake = (s.writerIdle && s.pendingCount == 1) || s.pendingCount == s.capacity / 2;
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
    Enqueue(name, nullptr, params);
}
void AnalyticsLog::MissionStarted(int mission, AnalyticsParams params) {
    const AnalyticsParam number{"mission", int32_t{mission}};
    Enqueue("missionStarted", &number, params);
}
void AnalyticsLog::MissionCompleted(int mission, AnalyticsParams params) {
    const AnalyticsParam number{"mission", int32_t{mission}};
    Enqueue("missionCompleted", &number, params);
}
void AnalyticsLog::MissionFailed(int mission, AnalyticsParams params) {
    const AnalyticsParam number{"mission", int32_t{mission}};
    Enqueue("missionFailed", &number, params);
}
void AnalyticsLog::StartLevel(std::string_view level) {
    Enqueue("levelStart", nullptr, {{"level", level}});
}
void AnalyticsLog::FinishLevel(std::string_view level, std::string_view text) {
    Enqueue("levelFinish", nullptr, {{"level", level}, {"text", text}});
}
void AnalyticsLog::FailLevel(std::string_view level, std::string_view text) {
    Enqueue("levelFail", nullptr, {{"level", level}, {"text", text}});
}

// ---- lines ----

std::string FormatAnalyticsLine(std::chrono::system_clock::time_point time, std::string_view session,
                                std::string_view event, AnalyticsParams params) {
    return FormatAnalyticsLine(time, session, event, params.begin(), params.size());
}

std::string FormatAnalyticsLine(std::chrono::system_clock::time_point time, std::string_view session,
                                std::string_view event, const AnalyticsParam* params, size_t count) {
    std::string out = "{\"time\":\"";
    out += UtcTime(time);
    out += "\",\"session\":";
    AppendQuoted(out, session);
    out += ",\"event\":";
    AppendQuoted(out, event);
    out += ",\"params\":{";
    bool first = true;
    for (size_t i = 0; i < count; ++i) {
        if (!first) out += ',';
        first = false;
        AppendQuoted(out, params[i].name);
        out += ':';
        AppendValue(out, params[i].value);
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
