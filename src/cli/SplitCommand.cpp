#include "cli/Cli.h"
#include "cli/CliIo.h"
#include "platform/FileBatch.h"
#include "splitting/ProgramSplitter.h"

#include <QDir>

#include <ostream>

namespace prelvan::cli {

namespace {

const char* const kEmptyInputText =
    " Ошибка в редакторе: Возможно в поле редактирования пусто или одни пробелы";

// Writes each part as DIR/<number>.txt, whole or not at all, once commit() puts them in place;
// the first failure goes to io.err.
class DirectoryPartSink : public PartSink {
public:
    DirectoryPartSink(const QString& directory, Streams io) : directory_(directory), io_(io) {}

    bool writePart(int32_t number, std::string_view bytes) override
    {
        const QString path = QDir::toNativeSeparators(directory_.filePath(QString::number(number) + ".txt"));
        return report(files_.add(path, bytes));
    }
    bool commit() { return report(files_.commit()); }

private:
    bool report(const FileResult& result)
    {
        if (!result.ok)
            io_.err << "prelvan-cli: " << result.error.toStdString() << "\n";
        return result.ok;
    }

    QDir directory_;
    Streams io_;
    FileBatch files_;
};

int usageError(Streams io, const std::string& message)
{
    return cli::usageError(io, "split", message);
}

} // namespace

int runSplit(const std::vector<std::string>& args, Streams io)
{
    std::string sizeText;
    bool haveSize = false;
    std::string outputDir = ".";
    std::string inputPath;
    bool haveInput = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            io.out << usageText();
            return kExitOk;
        }
        if (arg == "--size" || arg == "--output-dir") {
            if (i + 1 == args.size())
                return usageError(io, "option " + arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--size") {
                sizeText = value;
                haveSize = true;
            } else {
                outputDir = value;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return usageError(io, "unknown option '" + arg + "'");
        } else if (haveInput) {
            return usageError(io, "more than one input file");
        } else {
            inputPath = arg;
            haveInput = true;
        }
    }
    if (!haveSize)
        return usageError(io, "--size KB is required");

    const PartSizeReading size = readPartSize(sizeText);
    if (size.status == PartSizeReading::NotAWholeNumber)
        return usageError(io, "part size '" + sizeText + "' is not a whole number of kilobytes");
    if (size.status == PartSizeReading::OutOfRange)
        return usageError(io, "part size " + sizeText + " is out of range: it must be from 0 to " +
                                  std::to_string(kMaxPartSizeKb) + " kilobytes");

    const auto input = readInput(inputPath, io);
    if (!input)
        return kExitUsage;

    DirectoryPartSink sink(QString::fromLocal8Bit(outputDir), io);
    const SplitResult result = splitProgram(*input, size.sizeKb, sink);
    // The parts written before a failure stand, as they would had each been put in place at once.
    const bool committed = sink.commit();
    switch (result.status) {
    case SplitResult::Done:
        return committed ? kExitOk : kExitRefused;
    case SplitResult::EmptyText:
        io.err << kEmptyInputText << "\n";
        return kExitRefused;
    case SplitResult::WriteFailed:
        return kExitRefused;
    case SplitResult::SizeOutOfRange: // refused above
        break;
    }
    return kExitUsage;
}

} // namespace prelvan::cli
