#include "request.h"

#include "base/file_system.h"
#include "viewer/ini_file.h"
#include "viewer/schema_file.h"
#include "viewer/table_records.h"

namespace tamrel::view {

namespace {

// Without any settings nothing lists the parsers of a database, and the default one would show its bytes.
ATOM tableParserUnlessListed() {
    for (const std::string& path : viewer::iniFileCandidates())
        if (fileExists(path)) return 0;
    static const ATOM tableParser = GlobalAddAtom("VELTDB7.PRS");
    return tableParser;
}

}  // namespace

VWRREQUEST requestFor(std::string_view path) {
    // With this the user may also switch to VELSCAL7.
    static constexpr SCALVIEW kAnyView;
    if (!viewer::isSchemaFile(path)) return {.name = GlobalAddAtom(path)};
    return {.flags = kViewMarkIndexes,
            .name = GlobalAddAtom(path),
            .type = GlobalAddAtom(viewer::kSchemaFileType),
            .parser = tableParserUnlessListed(),
            .data = &kAnyView};
}

}  // namespace tamrel::view
