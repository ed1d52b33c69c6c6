#pragma once

#include "files/TextFile.h"

#include <QString>

namespace prelvan {

// The file layer speaks bytes; the windows speak QString. File names cross through
// QFile::encodeName and decodeName, so a name in another encoding than the system's reaches the
// file unchanged both ways.
FilePath filePathFromQt(const QString& name);

// A file layer's failure as the windows show it: "<action> <path>: <reason>".
QString fileMessage(const FileResult& result);

} // namespace prelvan
