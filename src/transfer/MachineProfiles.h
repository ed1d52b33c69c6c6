#pragma once

#include "files/TextFile.h"
#include "transfer/Framing.h"
#include "transfer/PortSettings.h"
#include "transfer/ReceiveJob.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan::transfer {

// A named set of all the transfer settings of one machine (named as the user likes, in UTF-8).
struct MachineProfile {
    std::string name; // UTF-8
    PortSettings port;
    Framing framing;
    ReceiveOptions receive;

    bool operator==(const MachineProfile&) const = default;
};

// An entry of the file that was skipped, or a line of it that was.
struct ProfileProblem {
    enum class Kind {
        Duplicate,  // an entry of a name read before: skipped
        BadHeading, // a heading that is not "[name]" in UTF-8: the entry skipped
        BadLine,    // a line that is not "key = value": skipped
        UnknownKey, // a key no setting has: the line skipped
        BadValue,   // a value the key does not take: the entry skipped
    };
    Kind kind = Kind::BadLine;
    std::int64_t line = 0; // 1-based line of the file
    std::string profile{}; // the entry's name, "" before the first entry
    std::string key{};     // with UnknownKey and BadValue, as written
    std::string value{};   // with BadValue, as written
};

struct ProfilesRead {
    std::vector<MachineProfile> profiles;
    std::vector<ProfileProblem> problems;
    FileResult file; // a failure to read the file (none when it does not exist)
};

// The profiles' file: Prelvan/machines.ini in the user's settings folder ($XDG_CONFIG_HOME,
// ~/.config, %APPDATA% on Windows).
FilePath profilesFile();

// The file's text: "[name]" then "key = value" lines, "#" comments.
ProfilesRead parseProfiles(std::string_view text);
std::string formatProfiles(const std::vector<MachineProfile>& profiles);

// A file that does not exist reads as no profiles.
ProfilesRead readProfiles(const FilePath& path);
// Writes the whole file (its folder made when missing): a complete file, or the old one
// untouched.
FileResult writeProfiles(const FilePath& path, const std::vector<MachineProfile>& profiles);

// The profile of that name, or nothing.
const MachineProfile* findProfile(const std::vector<MachineProfile>& profiles, std::string_view name);
// Puts the profile in place of the one of the same name, or after the others.
void storeProfile(std::vector<MachineProfile>& profiles, MachineProfile profile);

} // namespace prelvan::transfer
