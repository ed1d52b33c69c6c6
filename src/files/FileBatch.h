#pragma once

#include "files/TemporaryFiles.h"
#include "files/TextFile.h"

#include <memory>
#include <string_view>
#include <vector>

namespace prelvan {

// Writes a set of files (the parts of a split) as a set of FileReplacements, so that after a crash
// or power loss each of them holds either what it held before or its whole new content, for the
// price of one flush to disk for the whole set instead of one per file: each file is written to
// its temporary file, and commit() flushes the file system once, renames the temporaries into
// place and flushes their folders. A target that is no regular file is written into (or refused)
// by writeBytes at once. Where the system has no such flush each file is flushed on its own.
class FileBatch {
public:
    FileBatch() = default;
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;
    // Temporaries of files never committed are removed; the files they were meant for stay as
    // they were.
    ~FileBatch();

    // Writes the bytes that `path` is to hold. A failure names `path`.
    FileResult add(const FilePath& path, std::string_view bytes, SpecialTarget special);
    // Puts every file added so far in place. On a failure the files before the one named stand.
    // `cancelled` is asked while the files go to the disk (the flush then ends on its own) and
    // before the first is put in place: Cancelled leaves every target as it was (the destructor
    // removes the temporaries).
    FileResult commit(const CancelCheck& cancelled = {});

private:
    std::vector<std::unique_ptr<FileReplacement>> pending_;
    StaleTemporaries stale_; // one listing per folder
};

} // namespace prelvan
