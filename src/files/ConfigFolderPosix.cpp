/*
 * Picks the folder from the environment at each call, skipping an XDG_CONFIG_HOME that is unset,
 * empty or relative; nothing is created.
 */
#include "files/ConfigFolder.h"

#include <cstdlib>

namespace prelvan {

FilePath userConfigFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
        return config;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return FilePath(home) / ".config";
    return ".config";
}

} // namespace prelvan
