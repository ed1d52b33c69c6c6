#include "toolpath/Toolpath.h"

#include "common/ProgramLines.h"
#include "conversion/ConversionError.h"
#include "conversion/NcWord.h"
#include "toolpath/ArcGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace prelvan {

namespace {

// One line's words, comments left out.
class BlockReader {
public:
    BlockReader(std::string_view line, int32_t lineNumber, Toolpath& path)
        : lineNumber_(lineNumber), path_(path)
    {
        if (line.find('(') == std::string_view::npos) {
            block_ = line;
            return;
        }
        // A comment ends the word in front of it, so it is replaced by a character no number
        // takes, never simply cut out ("X1(a)0" is X1, not X10).
        masked_.assign(line);
        std::size_t open = line.find('(');
        while (open != std::string_view::npos) {
            const std::size_t close = line.find(')', open);
            const std::size_t end = close == std::string_view::npos ? line.size() : close + 1;
            const std::string_view comment = line.substr(open, end - open);
            if (!commentWords(comment, 1).empty())
                path_.wordComments.push_back({lineNumber_, std::string(comment)});
            std::fill(masked_.begin() + static_cast<std::ptrdiff_t>(open),
                      masked_.begin() + static_cast<std::ptrdiff_t>(end), '(');
            open = line.find('(', end);
        }
        block_ = masked_;
    }

    std::string_view text() const { return block_; }

    // The value of the word with this letter, divided by the divisor; nothing when the block has no such word
    // or no number follows the letter. A number that cannot be read is a finding.
    std::optional<double> value(char letter, double divisor) { return valueIn(block_, letter, divisor); }

    // The motion the block's G words leave (the last G0 to G3 wins).
    MoveKind motion(MoveKind modal)
    {
        for (std::size_t at = block_.find('G'); at != std::string_view::npos; at = block_.find('G', at + 1)) {
            const auto code = valueIn(block_.substr(at), 'G', 1.0);
            if (!code)
                continue;
            if (*code == 0.0)
                modal = MoveKind::Rapid;
            else if (*code == 1.0)
                modal = MoveKind::Feed;
            else if (*code == 2.0)
                modal = MoveKind::ArcCw;
            else if (*code == 3.0)
                modal = MoveKind::ArcCcw;
        }
        return modal;
    }

private:
    std::optional<double> valueIn(std::string_view text, char letter, double divisor)
    {
        if (!contains(text, letter))
            return std::nullopt;
        const std::string valueText = ExtractWordValue(text, letter, scratch_);
        if (scratch_.ValueCode == 1)
            return std::nullopt;
        try {
            return readValueText(valueText) / divisor;
        } catch (const ConversionError& error) {
            std::string finding(1, letter);
            finding += ": '" + std::string(trimTrailingBlanks(error.valueText())) + "' is not a valid number";
            path_.findings.push_back({Finding::Kind::UnreadableNumber, lineNumber_, std::move(finding)});
            return std::nullopt;
        }
    }

    int32_t lineNumber_;
    Toolpath& path_;
    std::string masked_;
    std::string_view block_;
    ConversionState scratch_; // only ValuePos and ValueCode are used
};

std::string formatRadius(double r)
{
    char text[400]; // room for the largest double written out in full
    const auto written = std::to_chars(text, text + sizeof text, r, std::chars_format::fixed, 4);
    return std::string(text, written.ptr);
}

} // namespace

void PathBounds::add(double x, double y)
{
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

bool Toolpath::fullCircle(std::size_t move) const
{
    const PathPoint from = start(move);
    return isArc(moves[move].kind) && moves[move].end.x == from.x && moves[move].end.y == from.y;
}

std::size_t Toolpath::firstMoveFromLine(int32_t line) const
{
    const auto it = std::lower_bound(moves.begin(), moves.end(), line,
                                     [](const Move& m, int32_t l) { return m.line < l; });
    return static_cast<std::size_t>(it - moves.begin());
}

std::string wordsInComment(std::string_view comment)
{
    std::string joined;
    for (const std::string& word : commentWords(comment)) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    }
    return joined;
}

Toolpath readToolpath(std::string_view text, Dialect dialect, BufferHint hint)
{
    Toolpath path;
    // at most one move a line, stored once: no regrowth, and few page faults when first written
    path.moves.reserve(static_cast<std::size_t>(countProgramLines(text)));
    if (hint)
        hint(path.moves.data(), path.moves.capacity() * sizeof(Move));
    const double divisor = dialect == Dialect::Vm ? 1000.0 : 1.0;
    // Off the circle by more than one step of the dialect's resolution, with room for the
    // binary rounding of the values.
    const double radiusLimit = 0.001 + 1e-9;
    PathPoint at;
    MoveKind modal = MoveKind::Rapid;
    int32_t lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t brk = findLineBreak(text, pos);
        const std::string_view line = text.substr(pos, brk - pos);
        pos = afterLineBreak(text, brk);
        ++lineNumber;
        if (contains(line, '%') || contains(line, '$'))
            continue;

        BlockReader block(line, lineNumber, path);
        modal = block.motion(modal);
        const bool compensation = contains(block.text(), "G41") || contains(block.text(), "G42");
        const auto x = block.value('X', divisor);
        const auto y = block.value('Y', divisor);
        const auto z = block.value('Z', divisor);
        const auto i = block.value('I', divisor);
        const auto j = block.value('J', divisor);

        Move move;
        move.line = lineNumber;
        move.end = {x.value_or(at.x), y.value_or(at.y), z.value_or(at.z)};
        move.compensation = compensation;
        if (compensation) {
            move.kind = modal == MoveKind::Rapid ? MoveKind::Rapid : MoveKind::Feed;
            path.compensations.push_back(
                {path.moves.size(), i.has_value(), j.has_value(), i.value_or(0.0), j.value_or(0.0)});
        } else if (isArc(modal) && (x || y || i || j)) {
            move.kind = modal;
            if (dialect == Dialect::Mayak) {
                move.centreX = i.value_or(at.x);
                move.centreY = j.value_or(at.y);
            } else {
                move.centreX = at.x + i.value_or(0.0);
                move.centreY = at.y + j.value_or(0.0);
            }
            const double r0 = std::hypot(at.x - move.centreX, at.y - move.centreY);
            const double r1 = std::hypot(move.end.x - move.centreX, move.end.y - move.centreY);
            if (std::fabs(r0 - r1) > radiusLimit)
                path.findings.push_back({Finding::Kind::ArcOffCircle, lineNumber,
                                         "arc end point is not on its circle (radius " + formatRadius(r0) +
                                             " at the start, " + formatRadius(r1) + " at the end)"});
        } else if (x || y || z) {
            move.kind = modal == MoveKind::Rapid ? MoveKind::Rapid : MoveKind::Feed;
        } else {
            continue;
        }

        if (path.moves.empty())
            path.bounds.add(0.0, 0.0);
        if (isArc(move.kind))
            addArcBounds(path.bounds, at, move, move.end.x == at.x && move.end.y == at.y);
        else
            path.bounds.add(move.end.x, move.end.y);
        path.moves.push_back(move);
        at = move.end;
    }
    return path;
}

} // namespace prelvan
