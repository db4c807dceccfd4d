/*
 * Answers a single position query as one line of JSON. The land file is read and parsed, an index
 * is built for this one question, and the sea details are added on request. Failures go to the
 * error stream before anything is written to the output.
 */
#include "world/WhereTool.h"

#include <nlohmann/json.hpp>

#include "platform/SafeFile.h"
#include "world/GlobeGeometry.h"
#include "world/LandFile.h"
#include "world/LandIndex.h"
#include "world/OpenOcean.h"

namespace shoal {

int RunWhereMode(double latitude, double longitude, const std::filesystem::path& landFile, std::ostream& out,
                 std::ostream& err, const std::vector<SeaArea>* seas) {
    const FileContents file = SafeFile::Read(landFile, FileKind::Geodata);
    // A read failure is put into the same result shape as a parse failure, so one check below
    // reports both.
    LandFile::Result read = file.ok() ? LandFile::Parse(file.bytes) : LandFile::Result{{}, file.problem};
    // The game would play on an all-sea globe; a tool that answered "sea" would mislead.
    if (read.problem.empty() && read.polygons.empty()) read.problem = "no land polygons";
    if (!read.problem.empty()) {
        err << "shoal: --where: cannot use " << landFile.string() << ": " << read.problem << "\n";
        return 1;
    }
    const std::vector<GlobePolygons>& polygons = read.polygons;
    const LandIndex land(polygons);
    const float lat = static_cast<float>(latitude);
    const float lon = static_cast<float>(longitude);
    // Only the land test gets the wrapped longitude; the sea lookup wraps for itself, and the
    // open-ocean bands also cover values past 180.
    const bool onLand = land.InsideLand({lat, GlobeGeometry::WrapLongitude(lon)});
    nlohmann::json answer = {{"latitude", latitude}, {"longitude", longitude}, {"surface", onLand ? "land" : "sea"}};
    if (seas) {
        const SeaArea* area = SeaAreas::Find(*seas, lat, lon);
        // Outside every area the keys stay present with null; without a seas list they are absent.
        answer["sea"] = area ? nlohmann::json(area->name) : nlohmann::json();
        answer["sea_en"] = area ? nlohmann::json(area->nameEn) : nlohmann::json();
        answer["open_ocean"] = IsOpenOcean(lat, lon);
    }
    out << answer.dump() << "\n";
    return 0;
}

}  // namespace shoal
