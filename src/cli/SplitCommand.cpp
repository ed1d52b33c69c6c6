#include "cli/Cli.h"
#include "cli/CliIo.h"
#include "cli/CliTexts.h"
#include "cli/CommandLine.h"
#include "common/ProgramTexts.h"
#include "files/FileBatch.h"
#include "files/PathBytes.h"
#include "files/TextFile.h"
#include "splitting/ProgramSplitter.h"

#include <optional>
#include <ostream>

#include <unistd.h>

namespace prelvan::cli {

namespace {

constexpr Operand kInput{"INPUT",
                         "program file (code page 1251 bytes); standard input when absent or \"-\"."};
constexpr const Operand kOperands[] = {kInput};

constexpr Value kSize{"size", "KB", "part size: a whole number from 0 to 2248673 (required)."};
constexpr Value kOutputDir{"output-dir", "DIR", "folder for the part files (required; it must exist)."};
constexpr const Option* kOptions[] = {&kSize, &kOutputDir};

FilePath partPath(const FilePath& folder, int64_t number)
{
    return folder / pathFromBytes(std::to_string(number) + ".txt");
}

// Writes each part as DIR/<number>.txt, whole or not at all, once commit() puts them in place;
// the first failure goes to io.err.
class FolderPartSink : public PartSink {
public:
    FolderPartSink(FilePath folder, Streams io) : folder_(std::move(folder)), io_(io) {}

    bool writePart(int64_t number, std::string_view bytes) override
    {
        const FileResult written = files_.add(partPath(folder_, number), bytes, SpecialTarget::WriteThrough);
        staleRemoved_ += written.staleRemoved;
        return report(written);
    }
    bool commit()
    {
        reportStaleRemoved(staleRemoved_, bytesOfPath(folder_), io_);
        return report(files_.commit());
    }

private:
    bool report(const FileResult& result)
    {
        if (!result.ok)
            io_.err << "prelvan-cli: " << fileFailureText(result) << "\n";
        return result.ok;
    }

    FilePath folder_;
    Streams io_;
    FileBatch files_;
    std::size_t staleRemoved_ = 0;
};

// Counts the parts a split would make, writing nothing.
struct CountingSink : PartSink {
    int64_t parts = 0;
    bool writePart(int64_t, std::string_view) override { return ++parts, true; }
};

// The part number a file name carries ("7.txt" gives 7), or 0 for any other name.
int64_t partNumber(const std::string& name)
{
    constexpr std::string_view kSuffix = ".txt";
    if (name.size() <= kSuffix.size() || name.size() > kSuffix.size() + 18 || !name.ends_with(kSuffix) ||
        name[0] == '0')
        return 0;
    int64_t number = 0;
    for (std::size_t i = 0; i + kSuffix.size() < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// The lowest number of a part file in folder that is the input file itself (by identity, so a
// link, a hard link or another spelling of the name counts), or 0.
int64_t lowestPartThatIsInput(const FileIdentity& input, const FilePath& folder)
{
    int64_t lowest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const int64_t number = partNumber(bytesOfPath(it->path().filename()));
        if (number > 0 && (lowest == 0 || number < lowest) && identityOf(it->path()) == input)
            lowest = number;
    }
    return lowest;
}

// The split read in steps: each step's bytes go straight to the splitter.
struct SplitterInput : ByteReceiver {
    explicit SplitterInput(PieceSplitter& s) : splitter(s) {}
    char* room(std::size_t n) override { return splitter.room(n); }
    bool took(std::size_t got) override { return splitter.took(got); }
    PieceSplitter& splitter;
};

// The file the input was read from: INPUT, or standard input when it is a regular file (a
// redirection from a file); nothing for a pipe, a terminal or the streams of a test.
std::optional<FileIdentity> inputIdentity(const std::string& inputPath, Streams io)
{
    if (inputPath.empty() || inputPath == "-") {
        const auto standardInput = io.systemStreams ? identityOf(STDIN_FILENO) : std::nullopt;
        return standardInput && standardInput->regular ? standardInput : std::nullopt;
    }
    return identityOf(pathFromBytes(inputPath));
}

} // namespace

const Command kSplitCommand{
    "split",
    runSplit,
    "--size KB --output-dir DIR [INPUT]",
    "Cuts an NC program into part files DIR/1.txt, DIR/2.txt ... as the split window's\n"
    "\"Обработка\" does. A part is closed once the characters in it (line breaks not\n"
    "counted) exceed KB x 955; a line longer than that makes a part of its own. Every\n"
    "line ends with CR LF.",
    kOperands,
    kOptions,
};

int runSplit(const std::vector<std::string>& args, Streams io)
{
    CommandLine line(kSplitCommand);
    if (const auto ended = line.parse(args, io))
        return *ended;
    if (!line.isSet(kSize))
        return line.usageError(io, "--size KB is required");
    if (!line.isSet(kOutputDir))
        return line.usageError(io, "--output-dir DIR is required (the folder for the part files)");
    const std::vector<std::string> inputs = line.positionals();
    if (inputs.size() > 1)
        return line.usageError(io, "more than one input file");
    const std::string inputPath = inputs.empty() ? std::string() : inputs.front();
    const FilePath folder = pathFromBytes(line.value(kOutputDir));

    const std::string sizeText = line.value(kSize);
    const PartSizeReading size = readPartSize(sizeText);
    if (size.status == PartSizeReading::NotAWholeNumber)
        return line.usageError(io, "part size '" + sizeText + "' is not a whole number of kilobytes");
    if (size.status == PartSizeReading::OutOfRange)
        return line.usageError(io, "part size " + sizeText + " is out of range: it must be from 0 to " +
                                       std::to_string(kMaxPartSizeKb) + " kilobytes");

    FolderPartSink sink(folder, io);
    SplitResult result;
    const auto identity = inputIdentity(inputPath, io);
    if (const int64_t number = identity ? lowestPartThatIsInput(*identity, folder) : 0) {
        // Whether the split would write that part is known from the whole text only.
        const auto input = readInput(inputPath, io);
        if (!input)
            return kExitUsage;
        CountingSink counter;
        splitProgram(*input, size.sizeKb, counter);
        if (number <= counter.parts) {
            const bool standardInput = inputPath.empty() || inputPath == "-";
            io.err << "prelvan-cli split: " << (standardInput ? "standard input" : "INPUT " + inputPath)
                   << " is part file " << number
                   << ".txt of the output folder, which the split would overwrite; nothing was written\n";
            return kExitRefused;
        }
        result = splitProgram(*input, size.sizeKb, sink);
    } else {
        // Each part goes to its temporary file as soon as it is read, the text is never held
        // whole; nothing is put in place before the commit below.
        PieceSplitter splitter(size.sizeKb, sink);
        SplitterInput input(splitter);
        if (!readInputInSteps(inputPath, input, io))
            return kExitUsage;
        result = splitter.finish();
    }
    // The parts written before a failure stand, as they would had each been put in place at once.
    const bool committed = sink.commit();
    switch (result.status) {
    case SplitResult::Done:
        return committed ? kExitOk : kExitRefused;
    case SplitResult::EmptyText:
        io.err << kSplitEmptyTextMessage << "\n";
        return kExitRefused;
    case SplitResult::WriteFailed:
        return kExitRefused;
    case SplitResult::SizeOutOfRange: // refused above
        break;
    }
    return kExitUsage;
}

} // namespace prelvan::cli
