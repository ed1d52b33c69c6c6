#include "conversion/BlockSteps.h"

#include "conversion/NcWord.h"

namespace prelvan {

bool readWord(std::string_view line, char letter, ConversionRun& run)
{
    run.ValueText = ExtractWordValue(line, letter, run.state);
    return run.state.ValueCode != 1;
}

std::string_view wordText(const ConversionRun& run)
{
    return trimTrailingBlanks(run.ValueText);
}

double signedBy(double value, double sign)
{
    if ((sign == -1.0 && value > 0) || (sign == 1.0 && value < 0))
        return -value;
    return value;
}

void insertInFrontOfYOrI(std::string& line, char letter, std::string_view number)
{
    std::size_t at = letter == 'X' ? line.find('Y') : std::string::npos;
    if (at == std::string::npos)
        at = line.find('I');
    std::string word(1, letter);
    word += number;
    insertAt(line, at == std::string::npos ? int64_t(line.size()) + 1 : int64_t(at) + 1, word);
}

void writeOrAddWord(std::string& line, char letter, double value, bool fixed, std::string_view appended,
                    ConversionRun& run)
{
    readWord(line, letter, run);
    if (!contains(line, letter)) {
        if (!contains(line, 'F') && !contains(line, 'M')) {
            line += letter;
            line += appended;
            return;
        }
        insertLetterBefore(line, letter, contains(line, 'F') ? 'F' : 'M', run.state);
    }
    if (fixed)
        ReplaceWordValueFixed(line, value, run.state);
    else
        ReplaceWordValue(line, value, run.state);
}

void renameRotaryWord(std::string& line)
{
    const std::size_t at = line.find('A');
    if (at != std::string::npos)
        line[at] = 'U';
}

} // namespace prelvan
