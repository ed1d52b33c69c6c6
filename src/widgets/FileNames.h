#pragma once

#include "files/TextFile.h"

#include <QString>

namespace prelvan {

// The file layer speaks bytes; the windows speak QString. On POSIX file names cross through
// QFile::encodeName and decodeName, so a name in another encoding than the system's reaches the
// file unchanged both ways; on Windows they go as the wide names the system keeps (encodeName
// would give the ANSI code page there, which cannot hold every name).
FilePath filePathFromQt(const QString& name);

// A file layer's failure as the windows show it: "<action> <path>: <reason>".
QString fileMessage(const FileResult& result);

} // namespace prelvan
