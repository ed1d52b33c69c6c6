/*
 * Looks ahead from the block being converted to the next move in XY and derives the direction
 * values a compensation block needs from it. nextMove keeps its look in the run, so that
 * neighbouring blocks can share one scan. ReadNextMoveDelta measures a straight move from CurX and
 * CurY, which must already hold the current block's end. ResolveArcSigns and centreOfRadius do the
 * arithmetic for arcs.
 */
#include "conversion/MotionHelpers.h"

#include "conversion/Comments.h"
#include "conversion/NcWord.h"

#include <algorithm>
#include <cmath>

namespace prelvan {

std::string nextBlock(ConversionRun& run)
{
    const int64_t next = run.LineIndex + 1;
    if (next >= 0 && next < run.WorkLines.size()) {
        // Masking changes the text, so it works on a copy and the program line keeps its comments.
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

// Whether a line (its comments masked) can move in XY, or ends the look ahead of a lead-in.
bool endsLeadInLook(std::string_view block)
{
    return block.find_first_of("XYIJR%$") != std::string_view::npos;
}

} // namespace

int motionCode(std::string_view block)
{
    int code = -1;
    for (std::size_t at = block.find('G'); at != std::string_view::npos; at = block.find('G', at + 1)) {
        std::size_t p = at + 1;
        while (p < block.size() && (block[p] == ' ' || block[p] == '\t'))
            ++p;
        const std::size_t digitsBegin = p;
        int value = 0;
        // Reading stops once the value passes 3, so a long run of digits cannot overflow: G02
        // gives 2, G20 reaches 20 and is skipped.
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

bool NextMove::arc() const
{
    return (motionCode == 2 || motionCode == 3) && block.find_first_of("IJR") != std::string::npos;
}

NextMove nextMove(std::string_view compensationBlock, ConversionRun& run)
{
    LeadInScan& scan = run.leadInScan;
    const int64_t current = run.WorkLines.currentTextLine();
    // A look made from a block before this one that went past it found what this one would find.
    if (scan.from < 0 || scan.from >= current || (scan.found >= 0 && scan.found <= current)) {
        scan.from = current;
        scan.found = -1;
        scan.lastCode = -1;
        scan.motionCode = -1;
        WorkLineList::LinesAhead ahead(run.WorkLines);
        for (std::string_view line; ahead.next(line);) {
            scan.block.assign(line);
            maskComments(scan.block);
            if (endsLeadInLook(scan.block)) {
                scan.found = ahead.textLine();
                break;
            }
            if (const int code = motionCode(scan.block); code >= 0) {
                scan.lastCode = ahead.textLine();
                scan.motionCode = code;
            }
        }
    }

    NextMove move;
    if (scan.found < 0) {
        move.block = nextBlock(run);
    } else {
        move.block = scan.block;
        move.linesAhead = scan.found - current;
    }
    move.motionCode = motionCode(move.block);
    // A remembered code counts while its line is still ahead; one at or before this block was not
    // skipped on the way from here.
    if (move.motionCode < 0 && scan.found >= 0 && scan.lastCode > current)
        move.motionCode = scan.motionCode;
    if (move.motionCode < 0)
        move.motionCode = motionCode(compensationBlock);
    return move;
}

void ResolveArcSigns(int code, ConversionState& s)
{
    // Returns true so that each || chain below ends at the first row that fits. G3 with I10 J0
    // takes the first row: the start is the circle's leftmost point and counterclockwise travel
    // leads down, hence -1 for Y.
    auto set = [&s](double a, double b) {
        s.ArcSignA = a;
        s.ArcSignB = b;
        return true;
    };
    const double i = s.ArcI;
    const double j = s.ArcJ;
    if (code == 3) {
        (i > 0 && j >= 0 && set(+1.0, -1.0)) || (i < 0 && j <= 0 && set(-1.0, +1.0)) ||
            (i <= 0 && j > 0 && set(+1.0, +1.0)) || (i >= 0 && j < 0 && set(-1.0, -1.0));
    } else if (code == 2) {
        (i >= 0 && j > 0 && set(-1.0, +1.0)) || (i <= 0 && j < 0 && set(+1.0, -1.0)) ||
            (i < 0 && j >= 0 && set(-1.0, -1.0)) || (i > 0 && j <= 0 && set(+1.0, +1.0));
    }
}

std::optional<ArcCentre> centreOfRadius(double sx, double sy, double ex, double ey, double r, int code)
{
    const double dx = ex - sx;
    const double dy = ey - sy;
    const double q = dx * dx + dy * dy;
    if (q == 0)
        return std::nullopt;
    // h is the centre's distance from the chord's midpoint, in chord lengths; a radius below half
    // the chord gives 0, the midpoint itself. From (0,0) to (10,10) with r 10, q is 200 and h 0.5,
    // so G2 puts the centre at (10,0).
    const double h = std::sqrt(std::max(r * r / q - 0.25, 0.0));
    const double side = (code == 2 ? 1.0 : -1.0) * (r > 0 ? 1.0 : -1.0);
    return ArcCentre{dx / 2 + side * h * dy, dy / 2 - side * h * dx};
}

namespace {

double deltaTo(std::string_view nextLine, char letter, double current, bool vmMode, ConversionRun& run)
{
    // Tested first because ExtractWordValue reads from the start of the line when the letter is
    // absent.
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
