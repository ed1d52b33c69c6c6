#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

namespace prelvan {

// The temporary files through which files are replaced (files/TextFile.h), one rule for all of
// them. The temporary file for "prog.nc" is ".prog.nc.<pid>.<n>.tmp" in the same folder. The
// process keeps a list of those it holds, so that a stop by a signal can remove them
// (files/StopSignals.h); one that a killed process left behind carries a pid that no longer runs,
// and the next replacement of the same file removes it (StaleTemporaries).

// Creates a fresh temporary file for target with mode (the umask applies), open for writing, and
// lists it. Returns the descriptor and sets name, or -1 with errno set.
int createTemporary(const std::filesystem::path& target, mode_t mode, std::filesystem::path& name);
// Renames a listed temporary file over its target and unlists it. Returns 0 or the errno.
int renameTemporary(const std::filesystem::path& name, const std::filesystem::path& target);
// Removes a listed temporary file and unlists it.
void removeTemporary(const std::filesystem::path& name);

// Removes every listed temporary file, and keeps any more from being created or renamed until the
// process ends. For the end of a process that was told to stop; never returns the list's lock.
void removeTemporariesForStop();

// Temporary files whose process no longer runs, by the file each was meant for. Names that only
// look like ours are left alone unless the file they would be meant for is replaced.
class StaleTemporaries {
public:
    // Removes those meant for target; returns how many. The first call for a folder lists it,
    // later ones for the same folder use that listing (a split asks once per part).
    std::size_t removeFor(const std::filesystem::path& target);

private:
    using ByTarget = std::unordered_map<std::string, std::vector<std::string>>;
    std::map<std::filesystem::path, ByTarget> folders_;
};

} // namespace prelvan
