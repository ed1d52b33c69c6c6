/*
 * Computes new lists of recent files from old ones, comparing entries by absolute path; the lists
 * passed in stay unchanged.
 */
#include "widgets/RecentFiles.h"

#include <QFileInfo>

namespace prelvan {

namespace {

QString canonicalName(const QString& path)
{
    // Symbolic links are not resolved, so a link and its target count as two files.
    return QFileInfo(path).absoluteFilePath();
}

bool sameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    return canonicalName(a).compare(canonicalName(b), kCase) == 0;
}

} // namespace

QStringList withoutRecentFile(const QStringList& files, const QString& path)
{
    QStringList kept;
    for (const QString& file : files)
        if (!sameFile(file, path))
            kept << file;
    return kept;
}

QStringList withRecentFile(const QStringList& files, const QString& path)
{
    // Removing the path first keeps it from appearing twice when it is put in front.
    QStringList result = withoutRecentFile(files, path);
    result.prepend(canonicalName(path));
    while (result.size() > kRecentFilesLimit)
        result.removeLast();
    return result;
}

} // namespace prelvan
