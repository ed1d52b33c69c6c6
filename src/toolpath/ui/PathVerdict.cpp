/*
 * Turns the result of a path check into the verdict the window shows. A divergence is looked at
 * first and decides alone; only without one does checkVerdict choose between undecided and kept.
 * The helpers word the two differing pieces for the question about a changed path.
 */
#include "toolpath/ui/PathVerdict.h"

#include "conversion/MessageText.h"
#include "widgets/Dialogs.h"
#include "widgets/WindowTexts.h"

#include <optional>
#include <string>

namespace prelvan {

namespace {

// "X12.5"
std::string word(char letter, double value)
{
    return letter + prelvan::numberForMessage(prelvan::formatPathNumber(value));
}

// An empty piece means that this program has no more moves at the place where the other still has
// one.
std::string pieceText(const std::optional<prelvan::DivergentPiece>& piece)
{
    if (!piece)
        return std::string(prelvan::kPathEnded);
    const prelvan::DivergentPiece& p = *piece;
    // The start is given in X and Y only, the end with Z too. The centre is made for straight
    // moves as well, and pathPieceText gets the kind along with it.
    const std::string start = word('X', p.start.x) + " " + word('Y', p.start.y);
    const std::string end = word('X', p.end.x) + " " + word('Y', p.end.y) + " " + word('Z', p.end.z);
    const std::string centre = word('X', p.centreX) + " " + word('Y', p.centreY);
    prelvan::PathPieceKind kind = prelvan::PathPieceKind::Rapid;
    switch (p.kind) {
    case prelvan::MoveKind::Rapid:
        kind = prelvan::PathPieceKind::Rapid;
        break;
    case prelvan::MoveKind::Feed:
        kind = prelvan::PathPieceKind::Feed;
        break;
    case prelvan::MoveKind::ArcCw:
        kind = prelvan::PathPieceKind::ArcCw;
        break;
    case prelvan::MoveKind::ArcCcw:
        kind = prelvan::PathPieceKind::ArcCcw;
        break;
    }
    return prelvan::pathPieceText(kind, p.compensation, p.fullCircle, start, end, centre);
}

} // namespace

PathVerdict pathVerdict(const prelvan::PathCheckResult& check, const prelvan::Toolpath& converted)
{
    using prelvan::messageText;
    PathVerdict verdict;
    if (const auto& d = check.divergence) {
        verdict.kind = PathVerdict::Kind::Changed;
        const int lastLine = converted.moves.empty() ? 1 : converted.moves.back().line;
        verdict.line = d->convertedLine > 0 ? d->convertedLine : lastLine;
        verdict.text = messageText(prelvan::pathChangedText(verdict.line));
        // A changed lead-in gets its own question, built from its words and the line that follows;
        // the pieces and the distance are worded only in the other case.
        if (const auto& leadIn = d->leadIn)
            verdict.details = messageText(prelvan::leadInChangedQuestion(
                verdict.line, d->sourceLine, leadIn->words, leadIn->nextLine, leadIn->towards));
        else
            verdict.details = messageText(prelvan::pathChangedQuestion(
                verdict.line, d->sourceLine, pieceText(d->sourcePiece), pieceText(d->convertedPiece),
                prelvan::numberForMessage(prelvan::formatPathNumber(d->distance))));
        return verdict;
    }
    // Reached only without a divergence. NotVerified must come with at least one warning, because
    // the first one's line is read without a test.
    if (prelvan::checkVerdict(check) == prelvan::CheckVerdict::NotVerified) {
        verdict.kind = PathVerdict::Kind::Undecided;
        verdict.text =
            messageText(prelvan::pathUndecidedText(check.warnings.size(), check.warnings.front().line));
    } else {
        // The kind is already Kept by default, and line and details stay unset.
        verdict.text = messageText(prelvan::kPathKept);
    }
    return verdict;
}

} // namespace prelvan
