#include "base/file.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
#include "steps.h"

namespace tamrel::site {
namespace {

// A type that is not listed goes to the default viewer, which finds a document's format by itself.
constexpr std::string_view kViewerSettings = R"([Viewer-FileMap]
DOC=VELDOC7.PRS
INV=VELTDB7.PRS
LIC=VELTDB7.PRS
SAM=VELDOC7.PRS
SIT=VELTDB7.PRS
TDB=VELTDB7.PRS VELSCAL7.PRS
TDQ=VELTDB7.PRS
TXT=VELDOC7.PRS
WP=VELDOC7.PRS
WRI=VELDOC7.PRS

[Viewer-Parsers]
VELDOC7.PRS=Documents and plain text
VELSCAL7.PRS=Database views, with fields, query and sort
VELTDB7.PRS=Database tables as stored

[Defaults]
DefaultViewer=VELDOC7.PRS

[Viewer-Default Extensions]
PBrush=.bmp
WordDocument=.doc
)";

}  // namespace

Status createViewerSettings() {
    const std::string path = joinPath(Site::programDirectory(), "VELVWR7.INI");
    return createIfMissing(path, [&] { return writeFile(path, replaceAll(kViewerSettings, "\n", "\r\n")); });
}

}  // namespace tamrel::site
