#include "request.h"

#include "viewer/schema_file.h"
#include "viewer/table_records.h"

namespace tamrel::view {

VWRREQUEST requestFor(std::string_view path) {
    // With this the user may also switch to VELSCAL7.
    static constexpr SCALVIEW kAnyView;
    if (!viewer::isSchemaFile(path)) return {.name = GlobalAddAtom(path)};
    return {.flags = kViewMarkIndexes,
            .name = GlobalAddAtom(path),
            .type = GlobalAddAtom(viewer::kSchemaFileType),
            .data = &kAnyView};
}

}  // namespace tamrel::view
