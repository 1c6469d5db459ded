// Files to distribute, and a way to compare what becomes of them.
#pragma once

#include <map>
#include <string>

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "testing/test_site.h"

namespace tamrel {

/// Makes a file, and its directory if need be.
inline void put(std::string_view path, std::string_view contents) {
    must(createDirectories(directoryOf(path)));
    must(writeFile(path, contents));
}

inline std::string contentsOf(std::string_view path) {
    return readTextFile(path).valueOr("<missing>");
}

/// By relative path: a file's contents, or "<dir>" or "<link>".
using Tree = std::map<std::string, std::string>;

/// With `exact`, each file's time and permissions follow its contents.
inline Tree treeOf(std::string_view directory, bool exact = false) {
    Tree tree;
    for (const FileInfo& entry : listDirectory(directory).valueOr({})) {
        const std::string path = joinPath(directory, entry.name);
        if (entry.isLink) {
            tree[entry.name] = "<link>";
        } else if (entry.isDirectory()) {
            tree[entry.name] = "<dir>";
            for (auto& [name, contents] : treeOf(path, exact))
                tree[joinPath(entry.name, name)] = std::move(contents);
        } else {
            tree[entry.name] = contentsOf(path);
            if (exact)
                tree[entry.name] += formatText("|%d.%d %x %d", entry.modified, entry.modifiedNanoseconds,
                                               entry.attributes, int{entry.isExecutable});
        }
    }
    return tree;
}

}  // namespace tamrel
