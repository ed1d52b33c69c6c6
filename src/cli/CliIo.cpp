#include "cli/CliIo.h"

#include <QFile>
#include <QSaveFile>

#include <iostream>
#include <iterator>

namespace prelvan::cli {

std::optional<std::string> readInput(const std::string& path, Streams io)
{
    if (path.empty() || path == "-")
        return std::string(std::istreambuf_iterator<char>(io.in), std::istreambuf_iterator<char>());
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        io.err << "prelvan-cli: cannot read " << path << ": " << file.errorString().toStdString() << "\n";
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        io.err << "prelvan-cli: cannot read " << path << ": " << file.errorString().toStdString() << "\n";
        return std::nullopt;
    }
    return bytes.toStdString();
}

bool writeOutput(const std::string& path, const std::string& bytes, Streams io)
{
    if (path.empty() || path == "-") {
        io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        io.out.flush();
        return static_cast<bool>(io.out);
    }
    QSaveFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::WriteOnly) &&
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
        file.commit())
        return true;
    io.err << "prelvan-cli: cannot write " << path << ": " << file.errorString().toStdString() << "\n";
    file.cancelWriting();
    return false;
}

} // namespace prelvan::cli
