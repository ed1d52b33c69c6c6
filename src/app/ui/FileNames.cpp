/*
 * Turns the windows' file names into the file layer's bytes, and a failed file operation into one
 * line of text for the user.
 */
#include "app/ui/FileNames.h"

#include "common/UserMessages.h"
#include "files/PathBytes.h"

#include <QFile>

#include <optional>

namespace prelvan {

FilePath filePathFromQt(const QString& name)
{
    return FilePath(QFile::encodeName(name).toStdString());
}

QString fileMessage(const FileResult& result)
{
    // An empty optional means there is no Russian text for this error: the system's own reason is
    // then shown, read in the locale's encoding.
    const std::optional<std::string_view> russian =
        result.systemReason ? russianSystemReason(result.error) : std::nullopt;
    const QString why = russian               ? QString::fromUtf8(russian->data(), qsizetype(russian->size()))
                        : result.systemReason ? QString::fromLocal8Bit(result.reason)
                                              : QString::fromUtf8(result.reason);
    return QString::fromUtf8(result.action) + QLatin1Char(' ') +
           QFile::decodeName(QByteArray::fromStdString(bytesOfPath(result.path))) + QStringLiteral(": ") +
           why;
}

} // namespace prelvan
