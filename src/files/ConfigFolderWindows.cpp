#include "files/ConfigFolder.h"

#include <cstdlib>

namespace prelvan {

FilePath userConfigFolder()
{
    // The wide environment, so that a folder named outside the ANSI code page arrives whole.
    if (const wchar_t* config = ::_wgetenv(L"XDG_CONFIG_HOME");
        config != nullptr && FilePath(config).is_absolute())
        return config;
    if (const wchar_t* appData = ::_wgetenv(L"APPDATA"); appData != nullptr && *appData != L'\0')
        return appData;
    return ".config";
}

} // namespace prelvan
