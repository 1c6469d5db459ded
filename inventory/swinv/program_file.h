// What a program file suggests for the fields of the application editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "apprec/application_database.h"
#include "base/file_system.h"

namespace tamrel::swinv {

struct ProgramFacts {
    std::string title;  ///< ANSI; never empty.
    std::uint8_t platform = appdb::kUnknownPlatform;
    std::uint32_t checksum = 0;
    std::optional<FileVersionInfo> versionInfo;

    /// The best rule that these facts allow.
    AppMatchKind matchKind() const;
};

/// From the file's name and contents, which may be anything.
ProgramFacts examineProgram(std::string_view name, ByteView contents);

/// Also asks the PIF or DVP file beside a DOS program. A file that cannot be read is judged by its name.
ProgramFacts examineProgramFile(const std::string& path, const FileInfo& file);

}  // namespace tamrel::swinv
