/*
 * Converts file names between the file layer and QString, and builds failure messages from an
 * action, a path and a reason. The kind of problem selects the reason, and the result's error
 * code, size or limit supplies the details where that kind has them.
 */
#include "widgets/FileNames.h"

#include "widgets/Dialogs.h"
#include "widgets/WindowTexts.h"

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

namespace {

std::string_view actionText(FileAction action)
{
    switch (action) {
    case FileAction::Open:
        return kCannotOpenFile;
    case FileAction::Read:
        return kCannotReadFile;
    // Write shares the final return, which also covers a value outside the enumerators; without a
    // default label, compilers can warn when a new action is not handled.
    case FileAction::Write:
        break;
    }
    return kCannotWriteFile;
}

// The common system reasons in Russian; the others keep the system's own text.
QString reasonText(const FileResult& result)
{
    switch (result.problem) {
    case FileProblem::System:
        if (const std::optional<std::string_view> russian = russianSystemReason(result.error))
            return messageText(*russian);
        // The system's text is in the locale's encoding, so it is not passed through
        // messageText(), which expects UTF-8.
        return QString::fromLocal8Bit(result.systemReason());
    case FileProblem::FileTooLarge:
        return messageText(fileTooLargeReason(result.size, result.limit));
    case FileProblem::DataTooLarge:
        return messageText(dataTooLargeReason(result.limit));
    case FileProblem::ReadOnly:
        return messageText(kReadOnlyFileReason);
    case FileProblem::NotARegularFile:
        return messageText(kNotARegularFileReason);
    case FileProblem::ChangedWhileRead:
        break;
    }
    return messageText(kFileChangedWhileReadReason);
}

} // namespace

QString fileMessage(const FileResult& result)
{
    const std::string_view action = actionText(result.action);
    return messageText(action) + QLatin1Char(' ') + nameForQt(result.path) + QStringLiteral(": ") +
           reasonText(result);
}

} // namespace prelvan
