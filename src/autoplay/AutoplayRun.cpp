/*
 * Runs the game headless under a bot or a recording and reports how fast it went and how much
 * memory it held. A recording header ties the parts together: it is either read from the replay,
 * whose settings then replace the given ones, or built from the options and the stored state
 * before the game starts. The same header sets the run's clock and opens any new recording. The
 * backend then feeds the frames, the level log reports each settled level, and the exit code is
 * worked out after the game has ended.
 */
#include "autoplay/AutoplayRun.h"

#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "autoplay/AutoplayBackend.h"
#include "flow/GameApp.h"
#include "flow/PlayerData.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"

namespace shoal {
namespace {

constexpr const char* kPrefsFile = "prefs.sqlite";
constexpr const char* kRemoteFile = "remote.json";

// The heap's bytes in use now, KiB: what the game holds, apart from what the allocator keeps.
long HeapInUseKib() {
    // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so the
    // sum needs both.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Resident memory now, KiB (0 where /proc cannot tell).
long ResidentKib() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    // statm counts in pages: with 4096-byte pages, 25600 resident pages give 102400 KiB.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long PeakResidentKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in KiB already. It is a high-water mark, so it does not fall when memory is
    // released.
    return usage.ru_maxrss;
}

// The header a new recording starts with: the settings, the clock, the stored state.
RecordingHeader HeaderFor(const LaunchOptions& o, const std::filesystem::path& dataDir) {
    RecordingHeader h;
    // The seed must be set by now; RunAutoplay draws one before it calls this.
    h.seed = *o.seed;
    h.ads = o.ads;
    h.autoplay = o.autoplay;
    h.levels = o.levels;
    h.frames = o.frames;
    h.fish = o.fish;
    h.lang = o.lang;
    h.drawEvery = DrawEvery(o);
    h.startUtcMillis = RunClock::NowUtcMillis();
    h.localOffsetSeconds = RunClock::SystemLocalOffset();
    // Read before the game runs, so the recording holds the state the run started from and not
    // what it wrote later.
    h.prefs = ReadStoredPrefs(dataDir / kPrefsFile);
    const FileWarning warning{"[autoplay]", "the recording holds no remote values"};
    h.remote = SafeFile::Load(dataDir / kRemoteFile, FileKind::Settings, warning);
    return h;
}

// A replay starts from the recorded state in a data directory of its own: it never writes over a
// player's store.
bool PrepareReplayDirectory(const std::filesystem::path& dir, const RecordingHeader& h, std::string& error) {
    std::error_code ec;
    // This test comes before anything is created or written, so a refused directory is left as it
    // was.
    if (std::filesystem::exists(dir / kPrefsFile, ec)) {
        error = fmt::format("a replay needs a --data-dir without a store; {} has one", dir.string());
        return false;
    }
    std::filesystem::create_directories(dir, ec);
    // The error code decides, not the return value: create_directories also returns false when the
    // directory already exists.
    if (ec) {
        error = fmt::format("cannot create {}: {}", dir.string(), ec.message());
        return false;
    }
    WriteStoredPrefs(dir / kPrefsFile, h.prefs);
    if (h.remote) {
        const std::string problem = SafeFile::Write(dir / kRemoteFile, *h.remote);
        if (!problem.empty()) {
            error = fmt::format("cannot write {}: {}", (dir / kRemoteFile).string(), problem);
            return false;
        }
    }
    return true;
}

}  // namespace

bool WantsAutoplayRun(const LaunchOptions& o) {
    // A level count of 0 is a request too; only a negative one means that none was given.
    return o.autoplay || o.levels >= 0 || !o.recordFile.empty() || !o.replayFile.empty();
}

int RunAutoplay(const LaunchOptions& given) {
    LaunchOptions options = given;
    options.headless = true;
    const std::filesystem::path dataDir = ResolvePlayerDataDirectory(options.dataDir);

    RecordingHeader header;
    RecordingReader reader;
    if (!options.replayFile.empty()) {
        std::string error;
        // The directory is prepared only once the recording has opened, since its stored state
        // comes from the header. Either failure leaves its reason in `error`.
        if (!reader.Open(options.replayFile, error) || !PrepareReplayDirectory(dataDir, reader.Header(), error)) {
            std::cerr << "shoal: --replay: " << error << '\n';
            return 2;
        }
        header = reader.Header();
        // The recorded settings win over those on the command line, because the recorded input
        // fits only a run set up the same way. The data directory and the file names stay as
        // given.
        options.seed = header.seed;
        options.ads = header.ads;
        options.autoplay = header.autoplay;
        options.levels = header.levels;
        options.frames = header.frames;
        options.fish = header.fish;
        options.lang = header.lang;
        options.drawEvery = header.drawEvery;
    } else {
        if (!options.seed) {
            // Without a given seed each run gets its own. It has to be stored in the options
            // before HeaderFor, which puts it in the recording; the bot is seeded from it as well.
            options.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
        header = HeaderFor(options, dataDir);
    }
    options.dataDir = dataDir.string();

    RecordingWriter writer;
    if (!options.recordFile.empty()) {
        std::string error;
        // During a replay this is the header just read, so a replay recorded again keeps the
        // original seed, start time and stored state.
        if (!writer.Open(options.recordFile, header, error)) {
            std::cerr << "shoal: --record: " << error << '\n';
            return 2;
        }
    }

    RunClock clock(header.startUtcMillis, header.localOffsetSeconds);
    // Game time starts at the header's moment, which for a replay is the recorded one. The speed
    // figures use steady_clock instead, as they measure the real time spent.
    Time::SetClock(&clock);
    const auto wallStart = std::chrono::steady_clock::now();

    LevelLog levels;
    long firstResident = 0;
    // Each level's game time (its menu and end screen included) against the wall clock it took.
    const AutoplayBackend* running = nullptr;
    int64_t framesBefore = 0;
    auto wallBefore = wallStart;
    // The callback holds references to locals here, among them `running`, which is still null at
    // this point: the backend needs the level log first and is made further down.
    levels.onSettled = [&](const LevelRecord& l) {
        const long resident = ResidentKib();
        // The first level's memory is the baseline that the closing line sets against the final
        // figure.
        if (l.index == 1) firstResident = resident;
        const auto now = std::chrono::steady_clock::now();
        const double wall = std::chrono::duration<double>(now - wallBefore).count();
        const int64_t frames = running != nullptr ? running->Frames() : 0;
        // A game second is 60 frames: 3600 frames since the last settled level are 60 s of game,
        // and if they took 2 s the line reports 30 x real time.
        const double game = static_cast<double>(frames - framesBefore) / 60.0;
        wallBefore = now;
        framesBefore = frames;
        Log::Message(
            fmt::format("[autoplay] level {} day {} {} {}: {:.1f} s, {} fish, {} sharks, {} coins, wallet {}, "
                        "upgrades {}/{}/{}, frame p50 {:.2f} ms p99 {:.2f} ms, rss {} KiB, heap {} KiB, "
                        "{:.1f} s of game in {:.2f} s ({:.0f} x real time)",
                        l.index, l.mission + 1, l.kind, l.result, l.Seconds(), l.fish, l.sharks, l.CoinsEarned(),
                        l.walletAfter, l.upgrades[0], l.upgrades[1], l.upgrades[2], l.frameMsP50, l.frameMsP99,
                        resident, HeapInUseKib(), game, wall, wall > 0 ? game / wall : 0.0));
    };

    GameApp app(options);
    app.ExtendSummary([&](nlohmann::json& summary) {
        // The log is finished before it is written out, so the order of these two calls matters.
        levels.Finish();
        levels.WriteJson(summary);
    });
    HeadlessBackend headless;
    AutoplayBackend backend(headless, clock, levels);
    running = &backend;
    // A replayed run may have `autoplay` set from its header, yet it gets no bot: its input comes
    // from the recording.
    if (options.autoplay && options.replayFile.empty()) {
        BotSettings bot;
        bot.ads = options.ads;
        bot.seed = *options.seed;
        backend.UseBot(std::make_unique<Bot>(bot));
    }
    if (!options.replayFile.empty()) backend.UseReplay(&reader);
    if (writer.IsOpen()) backend.UseRecorder(&writer);
    backend.SetLevelLimit(options.levels);

    int code = app.Run(backend);
    // `clock` is a local of this function, so it is taken out of Time before the function returns.
    Time::SetClock(nullptr);

    std::string error;
    if (!writer.Close(error)) {
        std::cerr << "shoal: --record: " << error << '\n';
        // A failure found after the run changes the exit code only if it is still 0, so the game's
        // own code comes first, then a recording or replay problem (1), then a stuck bot (3).
        if (code == 0) code = 1;
    }
    if (!backend.ReplayProblem().empty() && code == 0) code = 1;
    if (backend.Faulted() && code == 0) code = 3;

    // Figures of this machine: outside the summary, which must replay byte for byte.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const int settled = levels.Settled();
    double playSeconds = 0;
    // Play time adds up the levels alone, while game time below counts every frame, menus and end
    // screens included.
    for (const LevelRecord& l : levels.Levels()) playSeconds += l.Seconds();
    const double gameSeconds = static_cast<double>(backend.Frames()) / 60.0;
    // The rate is per real minute: 30 levels settled in 90 s make 20.0 levels a minute. A wall
    // time of 0 prints 0 and avoids the division.
    std::cerr << fmt::format(
        "[autoplay] {} levels in {:.1f} s: {:.1f} levels a minute; {:.0f} s of game ({:.0f} s of play) at {:.1f} x "
        "real "
        "time; rss first level {} KiB, now {} KiB, peak {} KiB\n",
        settled, wall, wall > 0 ? settled * 60.0 / wall : 0.0, gameSeconds, playSeconds,
        wall > 0 ? gameSeconds / wall : 0.0, firstResident, ResidentKib(), PeakResidentKib());
    return code;
}

}  // namespace shoal
