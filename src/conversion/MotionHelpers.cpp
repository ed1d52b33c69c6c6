#include "conversion/MotionHelpers.h"

#include "conversion/Comments.h"
#include "conversion/NcWord.h"

namespace prelvan {

std::string nextBlock(ConversionRun& run)
{
    const int64_t next = run.LineIndex + 1;
    if (next >= 0 && next < run.WorkLines.size()) {
        std::string block = run.WorkLines.at(next);
        maskComments(block);
        return block;
    }
    run.WorkLines.append(std::string());
    return std::string();
}

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The block's motion code as the machine reads it: the last G word with a whole value from 0 to 3
// ("G02" and "G2.0" are G2; G20, G21 and G30 are other codes), or -1 when there is none.
int motionCode(std::string_view block)
{
    int code = -1;
    for (std::size_t at = block.find('G'); at != std::string_view::npos; at = block.find('G', at + 1)) {
        std::size_t p = at + 1;
        while (p < block.size() && (block[p] == ' ' || block[p] == '\t'))
            ++p;
        const std::size_t digitsBegin = p;
        int value = 0;
        while (p < block.size() && isDigit(block[p]) && value <= 3)
            value = value * 10 + (block[p++] - '0');
        if (p == digitsBegin || value > 3 || (p < block.size() && isDigit(block[p])))
            continue;
        if (p < block.size() && block[p] == '.') {
            ++p;
            while (p < block.size() && block[p] == '0')
                ++p;
            if (p < block.size() && isDigit(block[p]))
                continue; // G2.5 is no motion code
        }
        code = value;
    }
    return code;
}

} // namespace

void ResolveArcSigns(std::string_view nextLine, ConversionState& s)
{
    auto set = [&s](double a, double b) {
        s.ArcSignA = a;
        s.ArcSignB = b;
        return true;
    };
    const double i = s.ArcI;
    const double j = s.ArcJ;
    const int code = motionCode(nextLine);
    if (code == 3) {
        (i > 0 && j >= 0 && set(+1.0, -1.0)) || (i < 0 && j <= 0 && set(-1.0, +1.0)) ||
            (i <= 0 && j > 0 && set(+1.0, +1.0)) || (i >= 0 && j < 0 && set(-1.0, -1.0));
    } else if (code == 2) {
        (i >= 0 && j > 0 && set(-1.0, +1.0)) || (i <= 0 && j < 0 && set(+1.0, -1.0)) ||
            (i < 0 && j >= 0 && set(-1.0, -1.0)) || (i > 0 && j <= 0 && set(+1.0, +1.0));
    }
}

namespace {

double deltaTo(std::string_view nextLine, char letter, double current, bool vmMode, ConversionRun& run)
{
    if (!contains(nextLine, letter))
        return 0.0;
    const std::string text = ExtractWordValue(nextLine, letter, run.state);
    if (!vmMode)
        return checkedResult(readValueText(text) - current, text);
    return readScaled(text, Scaling{3, false, -1}, current).value;
}

} // namespace

void ReadNextMoveDelta(std::string_view nextLine, ConversionRun& run)
{
    const bool vmMode = run.chosen == ConversionKind::PcToVm || run.chosen == ConversionKind::MayakToVm;
    ConversionState& s = run.state;
    s.NextDX = deltaTo(nextLine, 'X', s.CurX, vmMode, run);
    s.NextDY = deltaTo(nextLine, 'Y', s.CurY, vmMode, run);
}

} // namespace prelvan
