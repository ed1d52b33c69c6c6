#pragma once

#include "files/TextFile.h"

#include <QString>

#include <string_view>
#include <vector>

namespace prelvan {

// Writes a set of files (the parts of a split) by the rules of writeBytes, so that after a crash
// or power loss each of them holds either what it held before or its whole new content, for the
// price of one flush to disk for the whole set instead of one per file: every file is written to
// a temporary file next to the file it names (links followed), commit() flushes the file system
// once, renames the temporaries into place and flushes their folder. A special file, a read-only
// file or a link that names nothing is written (or refused) by writeBytes at once. Where the
// system has no such flush each file is written and flushed on its own and commit() has nothing
// left to do.
class FileBatch {
public:
    FileBatch() = default;
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;
    // Temporaries of files never committed are removed; the files they were meant for stay as
    // they were.
    ~FileBatch();

    // Writes the bytes that `path` is to hold. A failure names `path`.
    FileResult add(const QString& path, std::string_view bytes, SpecialTarget special);
    FileResult add(const FilePath& path, std::string_view bytes, SpecialTarget special);
    // Puts every file added so far in place. On a failure the files before the one named stand.
    FileResult commit();

private:
    struct Pending {
        FilePath path;   // as given, for messages
        FilePath target; // the file it names, links followed
        FilePath temporary;
    };
    std::vector<Pending> pending_;
};

} // namespace prelvan
