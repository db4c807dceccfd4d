#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/remote/IRemoteValues.h"

namespace shoal {

// Remote values from an optional JSON file (the data directory's remote.json): one flat object of
// key -> string, number or bool. The file is read on a worker thread started by the constructor;
// Poll (game thread) takes the result in. No file: fetched, no values, nothing logged. A file that
// is not a JSON object, or that SafeFile refuses (not a regular file, over 1 MB): fetched, no
// values, one log line. Members of another type (array, object, null) are left out, with one log
// line for the file. The game never waits long for the worker: the destructor gives it kExitWait,
// then leaves it to finish on its own.
class FileRemoteValues final : public IRemoteValues {
public:
    static constexpr std::chrono::milliseconds kExitWait{500};

    explicit FileRemoteValues(std::filesystem::path file);
    ~FileRemoteValues() override;
    FileRemoteValues(const FileRemoteValues&) = delete;
    FileRemoteValues& operator=(const FileRemoteValues&) = delete;

    std::string Value(std::string_view key) const override;
    bool Fetched() const override { return _fetched; }
    void Poll() override;

    // What the worker hands over; public so that the parse can be tested without a thread.
    struct Result {
        std::map<std::string, std::string, std::less<>> values;
        std::string problem;  // the one log line, empty when there is nothing to report
    };
    static Result Parse(const std::string& text, const std::string& name);
    static Result Read(const std::filesystem::path& file);

private:
    struct Pending;  // shared with the worker, which may outlive this object

    std::filesystem::path _file;
    std::shared_ptr<Pending> _pending;
    std::map<std::string, std::string, std::less<>> _values;
    bool _fetched = false;
};

}  // namespace shoal
