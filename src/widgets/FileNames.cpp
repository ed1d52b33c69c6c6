#include "widgets/FileNames.h"

#include "common/UserMessages.h"

#include <QFile>

#include <optional>

namespace prelvan {

namespace {

QString nameForQt(const FilePath& path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

} // namespace

FilePath filePathFromQt(const QString& name)
{
#ifdef Q_OS_WIN
    return FilePath(name.toStdWString());
#else
    return FilePath(QFile::encodeName(name).toStdString());
#endif
}

QString fileMessage(const FileResult& result)
{
    const std::optional<std::string_view> russian =
        result.systemReason ? russianSystemReason(result.error) : std::nullopt;
    const QString why = russian               ? QString::fromUtf8(russian->data(), qsizetype(russian->size()))
                        : result.systemReason ? QString::fromLocal8Bit(result.reason)
                                              : QString::fromUtf8(result.reason);
    return QString::fromUtf8(result.action) + QLatin1Char(' ') + nameForQt(result.path) +
           QStringLiteral(": ") + why;
}

} // namespace prelvan
