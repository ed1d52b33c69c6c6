#include "cli/CommandLine.h"

#include <ostream>

namespace prelvan::cli {

namespace {

QString fromBytes(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}
std::string toBytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

CommandLine::CommandLine(std::string command) : command_(std::move(command))
{
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser_.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    addFlag({"h", "help"});
}

void CommandLine::addFlag(const QStringList& names)
{
    parser_.addOption(QCommandLineOption(names));
}

// The help text is usageText(), so the options carry no descriptions of their own.
void CommandLine::addValue(const QStringList& names)
{
    parser_.addOption(QCommandLineOption(names, QString(), QStringLiteral("value")));
}

std::optional<int> CommandLine::parse(const std::vector<std::string>& args, Streams io)
{
    QStringList list{QStringLiteral("prelvan-cli")};
    for (const std::string& arg : args)
        list << fromBytes(arg);
    if (!parser_.parse(list))
        return usageError(io, toBytes(parser_.errorText()));
    if (parser_.isSet(QStringLiteral("help"))) {
        io.out << usageText();
        return kExitOk;
    }
    return std::nullopt;
}

std::string CommandLine::value(const QString& name) const
{
    return toBytes(parser_.value(name));
}

std::vector<std::string> CommandLine::positionals() const
{
    std::vector<std::string> out;
    for (const QString& arg : parser_.positionalArguments())
        out.push_back(toBytes(arg));
    return out;
}

int CommandLine::usageError(Streams io, std::string_view message) const
{
    return cli::usageError(io, command_, message);
}

} // namespace prelvan::cli
