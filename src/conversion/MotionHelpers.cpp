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

void ResolveArcSigns(std::string_view nextLine, ConversionState& s)
{
    auto set = [&s](double a, double b) {
        s.ArcSignA = a;
        s.ArcSignB = b;
        return true;
    };
    const double i = s.ArcI;
    const double j = s.ArcJ;
    if (contains(nextLine, "G3")) {
        if ((i > 0 && j >= 0 && set(+1.0, -1.0)) || (i < 0 && j <= 0 && set(-1.0, +1.0)) ||
            (i <= 0 && j > 0 && set(+1.0, +1.0)) || (i >= 0 && j < 0 && set(-1.0, -1.0)))
            return;
    }
    if (contains(nextLine, "G2")) {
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
