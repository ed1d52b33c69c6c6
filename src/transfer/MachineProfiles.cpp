#include "transfer/MachineProfiles.h"

namespace prelvan::transfer {

FilePath profilesFile()
{
    return {};
}

ProfilesRead parseProfiles(std::string_view)
{
    return {};
}

std::string formatProfiles(const std::vector<MachineProfile>&)
{
    return {};
}

ProfilesRead readProfiles(const FilePath&)
{
    return {};
}

FileResult writeProfiles(const FilePath&, const std::vector<MachineProfile>&)
{
    return {};
}

const MachineProfile* findProfile(const std::vector<MachineProfile>& profiles, std::string_view name)
{
    for (const MachineProfile& profile : profiles)
        if (profile.name == name)
            return &profile;
    return nullptr;
}

void storeProfile(std::vector<MachineProfile>& profiles, MachineProfile profile)
{
    for (MachineProfile& existing : profiles) {
        if (existing.name == profile.name) {
            existing = std::move(profile);
            return;
        }
    }
    profiles.push_back(std::move(profile));
}

} // namespace prelvan::transfer
