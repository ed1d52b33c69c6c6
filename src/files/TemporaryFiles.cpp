/*
 * Creates, renames and removes the temporary files behind file replacements, and clears away those
 * left by ended processes. One locked list holds the names in use, and each change on disk happens
 * under the same lock as its change to the list. A stop takes that lock for good, so no file can
 * be created or renamed after the removal. StaleTemporaries works apart from the list: it reads
 * the target and pid back out of the names found in a folder and removes those whose process has
 * ended.
 */
#include "files/TemporaryFiles.h"

#include "files/PathBytes.h"
#include "files/SystemFiles.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_set>

#include <unistd.h>

namespace prelvan {

namespace {

constexpr std::string_view kSuffix = ".tmp";

// The temporary files this process holds. Creating, renaming and removing one happen under the
// lock, so a stop that takes it finds each of them either listed or gone.
struct Listed {
    std::mutex lock;
    std::unordered_set<FilePath::string_type> names;
};

Listed& listed()
{
    // Never destroyed: a stop may come while the process ends.
    static Listed* const instance = new Listed;
    return *instance;
}

std::string temporaryLeaf(const std::string& targetLeaf, long pid, unsigned number)
{
    std::string leaf = ".";
    leaf += targetLeaf;
    leaf += '.';
    leaf += std::to_string(pid);
    leaf += '.';
    leaf += std::to_string(number);
    leaf += kSuffix;
    return leaf;
}

bool allDigits(std::string_view text)
{
    // Refuses an empty text and any sign, so "-5" is never read as a pid.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The target leaf and the pid of a name made by temporaryLeaf; false for any other name.
bool readTemporaryLeaf(std::string_view leaf, std::string& target, long& pid)
{
    // The name must be longer than the dot and the suffix together, so the cut below leaves at
    // least one character.
    if (leaf.size() <= 1 + kSuffix.size() || leaf.front() != '.' || !leaf.ends_with(kSuffix))
        return false;
    leaf = leaf.substr(1, leaf.size() - 1 - kSuffix.size());
    // Read from the right, because the target's own name may contain dots: ".prog.nc.4711.0.tmp"
    // is cut to "prog.nc.4711.0", then gives number 0, pid 4711 and target "prog.nc".
    const std::size_t numberDot = leaf.rfind('.');
    if (numberDot == std::string_view::npos || !allDigits(leaf.substr(numberDot + 1)))
        return false;
    leaf = leaf.substr(0, numberDot);
    const std::size_t pidDot = leaf.rfind('.');
    if (pidDot == std::string_view::npos || pidDot == 0)
        return false;
    const std::string_view pidText = leaf.substr(pidDot + 1);
    if (!allDigits(pidText))
        return false;
    const auto read = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    // Digits too many for a long are refused here, and so is 0, which names no single process to
    // kill.
    if (read.ec != std::errc() || pid <= 0)
        return false;
    target.assign(leaf.substr(0, pidDot));
    return true;
}

} // namespace

int createTemporary(const std::filesystem::path& target, mode_t mode, std::filesystem::path& name)
{
    // Shared by all threads, so that two replacements of the same target at once get different
    // names.
    static std::atomic<unsigned> counter{0};
    // The same folder as the target keeps the later rename within one file system.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    Listed& list = listed();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder / pathFromBytes(temporaryLeaf(bytesOfPath(target.filename()), system::currentProcess(),
                                                    counter++));
        // Held from creation until the name is listed; a stop in between would otherwise miss the
        // file.
        const std::lock_guard guard(list.lock);
        const int fd = system::createNew(name, mode);
        if (fd >= 0) {
            try {
                // The insertion may run out of memory. An unlisted file would escape a stop, so it
                // is closed and removed before the exception goes on.
                list.names.insert(name.native());
            } catch (...) {
                ::close(fd);
                system::removeFile(name);
                throw;
            }
            return fd;
        }
        // Only a name already taken is worth another number; other errors would come again.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

int renameTemporary(const std::filesystem::path& name, const std::filesystem::path& target)
{
    Listed& list = listed();
    const std::lock_guard guard(list.lock);
    // After a failure the name stays listed, so FileReplacement::fail can still remove the file,
    // and so can a stop.
    if (const int error = system::replaceWith(name, target))
        return error;
    list.names.erase(name.native());
    return 0;
}

void removeTemporary(const std::filesystem::path& name)
{
    Listed& list = listed();
    const std::lock_guard guard(list.lock);
    // The result is ignored: a file that is already gone is unlisted just the same.
    system::removeFile(name);
    list.names.erase(name.native());
}

void removeTemporariesForStop()
{
    Listed& list = listed();
    // Deliberately no guard: the lock stays held after the return, and any later create, rename or
    // remove waits until the process ends. A second call would wait as well.
    list.lock.lock();
    for (const FilePath::string_type& name : list.names)
        system::removeFile(name);
    list.names.clear();
}

std::size_t StaleTemporaries::removeFor(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    auto listed = folders_.find(folder);
    if (listed == folders_.end()) {
        // Stored before the folder is read, so a folder that cannot be listed counts as empty and
        // is not tried again.
        listed = folders_.emplace(folder, ByTarget()).first;
        std::error_code ec;
        std::string meantFor;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string leaf = bytesOfPath(it->path().filename());
            long pid = 0;
            std::error_code typeError;
            // The name is checked first, as it needs no system call. symlink_status does not
            // follow links, so a link with such a name is left alone.
            if (readTemporaryLeaf(leaf, meantFor, pid) &&
                std::filesystem::is_regular_file(it->symlink_status(typeError)) && system::processEnded(pid))
                listed->second[meantFor].push_back(leaf);
        }
    }
    const auto found = listed->second.find(bytesOfPath(target.filename()));
    if (found == listed->second.end())
        return 0;
    std::size_t removed = 0;
    for (const std::string& stale : found->second)
        removed += system::removeFile(folder / pathFromBytes(stale)) == 0 ? 1 : 0;
    // Forgotten even where a removal failed, so a later call for the same target does not try
    // again.
    listed->second.erase(found);
    return removed;
}

} // namespace prelvan
