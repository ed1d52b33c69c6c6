#include "app/ui/FileNames.h"

#include <QFile>

namespace prelvan {

FilePath filePathFromQt(const QString& name)
{
    return FilePath(QFile::encodeName(name).toStdString());
}

QString fileMessage(const FileResult& result)
{
    const QString why =
        result.systemReason ? QString::fromLocal8Bit(result.reason) : QString::fromUtf8(result.reason);
    return QString::fromUtf8(result.action) + QLatin1Char(' ') +
           QFile::decodeName(QByteArray::fromStdString(result.path.native())) + QStringLiteral(": ") + why;
}

} // namespace prelvan
