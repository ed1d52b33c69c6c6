/*
 * Moves whole program files between disk and memory as raw bytes, reporting failure through the
 * returned result, and separately rewrites line breaks in memory; neither reading nor writing
 * converts them.
 */
#include "platform/TextFile.h"

#include "common/ProgramLines.h"
#include "platform/LargeBuffer.h"

#include <QFile>
#include <QSaveFile>

namespace prelvan {

FileResult readBytes(const QString& path, std::string& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString())};
    const qint64 size = file.size();
    bytes.clear();
    bytes.reserve(size > 0 ? std::size_t(size) : 0);
    // Advised between reserve and resize, because resize zero-fills the buffer and so touches its
    // memory first.
    adviseLargeBuffer(bytes.data(), bytes.capacity());
    bytes.resize(size > 0 ? std::size_t(size) : 0);
    qint64 done = 0;
    while (done < size) {
        const qint64 got = file.read(bytes.data() + done, size - done);
        if (got <= 0)
            break;
        done += got;
    }
    // A file that shrank since its size was taken ends up here, and the caller gets no partial
    // text.
    if (done != size || file.error() != QFileDevice::NoError) {
        bytes.clear();
        return {false, QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, file.errorString())};
    }
    // Files whose size the system does not know in advance (pipes, /proc) are read to their end.
    if (size == 0) {
        const QByteArray rest = file.readAll();
        bytes.assign(rest.constData(), std::size_t(rest.size()));
    }
    return {true, {}};
}

FileResult writeBytes(const QString& path, std::string_view bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) &&
        file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit())
        return {true, {}};
    // Copied first, since cancelWriting sets an error text of its own.
    const QString reason = file.errorString();
    file.cancelWriting();
    return {false, QStringLiteral("Не удалось записать файл %1: %2").arg(path, reason)};
}

std::string normalizeLineBreaks(std::string_view bytes)
{
    std::string out;
    // A lone CR or LF grows by one byte: 3200 bytes get room for 100 such breaks, and more merely
    // reallocate.
    out.reserve(bytes.size() + bytes.size() / 32);
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t brk = findLineBreak(bytes, start);
        out.append(bytes.substr(start, brk - start));
        // A last line without a break gets none: "G1\nG2" becomes "G1\r\nG2".
        if (brk == bytes.size())
            break;
        out += "\r\n";
        start = afterLineBreak(bytes, brk);
    }
    return out;
}

} // namespace prelvan
