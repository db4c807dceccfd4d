// shoal --check-data: the designer's check of every built-in catalogue, layout and template, and of
// the configured mission catalogue in the player data directory's remote.json.
#include <iostream>

#include "app/Modes.h"
#include "flow/DataCheck.h"
#include "flow/PlayerData.h"
#include "platform/Log.h"
#include "platform/Services.h"

namespace shoal {

int RunCheckData(const LaunchOptions& options) {
    Log::SetEcho(false);
    DataCheck check;
    check.remoteFile = ResolvePlayerDataDirectory(options.dataDir) / "remote.json";
    const size_t problems = RunDataChecks(check, std::cout);
    Services::ResetAll();
    return problems == 0 ? 0 : 1;
}

}  // namespace shoal
