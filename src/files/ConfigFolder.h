#pragma once

#include "files/TextFile.h"

namespace prelvan {

// The folder where the user's settings files live: $XDG_CONFIG_HOME when it is an absolute path
// (on every system, so that a check can point it elsewhere), else ~/.config on POSIX and
// %APPDATA% on Windows; ".config" in the working folder when neither is known.
FilePath userConfigFolder();

} // namespace prelvan
