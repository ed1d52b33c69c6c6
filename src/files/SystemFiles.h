#pragma once

#include "files/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace prelvan::system {

// The calls the file layer makes to the system, one implementation per system (SystemFilesPosix.cpp,
// SystemFilesWindows.cpp). Descriptors are the C library's; a failure gives -1 with errno set, or
// the errno itself where a function returns int status, so that one set of messages serves both.

int openToRead(const FilePath& path);
// An existing file written into rather than replaced (a FIFO, a device).
int openToWriteInto(const FilePath& path);
// A new file, never an existing one; mode where the system has one.
int createNew(const FilePath& path, mode_t mode);
// 0 or the errno.
int replaceWith(const FilePath& from, const FilePath& to);
int removeFile(const FilePath& path);
// What the system says of the file a name leads to (links followed), or of an open file; 0 or
// the errno.
int statusOf(const FilePath& path, struct stat& st);
int statusOf(int fd, struct stat& st);
// 0 when this user may write the file, else the errno.
int mayWrite(const FilePath& path);
// Gives a new file the mode and owner of the one it replaces; 0 or the errno.
int keepModeAndOwner(int fd, const struct stat& existing);
// Flushes the file to disk, with or without what only describes it; 0 or the errno.
int flushFile(int fd);
int flushFileData(int fd);
// Asks the system to start writing a range of the file (length 0: to its end) now. Only a hint.
void startWriteBack(int fd, std::size_t offset, std::size_t length);
// Flushes each file system that holds one of the folders, once; 0, or the errno and the folder
// that failed. Nothing where the system has no such flush (each file is then flushed on its own).
int flushFileSystems(const std::vector<FilePath>& folders, FilePath& failed);
// Makes the renames done in the folder last; 0 or the errno.
int flushFolder(const FilePath& folder);

// Memory the process may use, in bytes.
std::uint64_t usableMemory();

long currentProcess();
// Only a process known to be gone counts as ended.
bool processEnded(long process);

} // namespace prelvan::system
