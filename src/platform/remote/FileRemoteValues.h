#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <string>

#include "platform/remote/IRemoteValues.h"

namespace shoal {

// Remote values from an optional JSON file (the data directory's remote.json): one flat object of
// key -> string, number or bool. The file is read on a worker thread started by the constructor;
// Poll (game thread) takes the result in. No file: fetched, no values, nothing logged. A file that
// is not a JSON object: fetched, no values, one log line. Members of another type (array, object,
// null) are left out, with one log line for the file.
class FileRemoteValues final : public IRemoteValues {
public:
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
    std::filesystem::path _file;
    std::future<Result> _pending;
    std::map<std::string, std::string, std::less<>> _values;
    bool _fetched = false;
};

}  // namespace shoal
