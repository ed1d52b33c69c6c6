#pragma once

#include "platform/TextFile.h"

#include <QString>

#include <string_view>
#include <vector>

namespace prelvan {

// Writes a set of files (the parts of a split) so that after a crash or power loss each of them
// holds either what it held before or its whole new content, for the price of one flush to disk
// for the whole set instead of one per file: every file is written to a temporary file next to
// it, commit() flushes the file system once, renames the temporaries into place and flushes their
// folder. Where the system has no such flush each file is written and flushed on its own (as
// writeBytes does) and commit() has nothing left to do.
class FileBatch {
public:
    FileBatch() = default;
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;
    // Temporaries of files never committed are removed; the files they were meant for stay as
    // they were.
    ~FileBatch();

    // Writes the bytes that `path` is to hold. A failure names `path`.
    FileResult add(const QString& path, std::string_view bytes);
    // Puts every file added so far in place. On a failure the files before the one named stand.
    FileResult commit();

private:
    struct Pending {
        QString path;
        QString temporary;
    };
    std::vector<Pending> pending_;
};

} // namespace prelvan
