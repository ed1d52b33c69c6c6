/*
 * Turns a path's figures and its findings into the window's text. Numbers are rounded and
 * formatted by the small helpers here, then put into wording that comes from the shared window
 * texts. Nothing is kept between calls.
 */
#include "toolpath/ui/PathTexts.h"

#include "conversion/MessageText.h"
#include "toolpath/PathCheck.h"
#include "widgets/WindowTexts.h"

#include <cmath>

namespace prelvan {

namespace {

// As the reports write a number, with a true minus sign and long numbers cut.
std::string number(double value)
{
    // Infinities are worded here and never reach the formatter; a NaN compares false with 0 and
    // comes out as "∞".
    if (!std::isfinite(value))
        return value < 0 ? "−∞" : "∞";
    std::string text = numberForMessage(formatPathNumber(value));
    if (!text.empty() && text.front() == '-')
        text.replace(0, 1, "−");
    return text;
}

std::string range(double from, double to)
{
    return number(from) + "…" + number(to);
}

std::string tenths(double value)
{
    return number(std::round(value * 10) / 10);
}

std::string feedTime(double minutes)
{
    // The step is chosen before rounding: 9.96 minutes is rounded to tenths and gives 10, while
    // 12.4 gives 12. Under 0.05 minutes the result is 0, and the short-time text stands in for a
    // figure of zero.
    const double rounded = minutes >= 10 ? std::round(minutes) : std::round(minutes * 10) / 10;
    return rounded > 0 ? feedTimeText(number(rounded)) : std::string(kShortFeedTimeText);
}

} // namespace

std::string pathFiguresText(const Toolpath& path)
{
    if (path.moves.empty())
        return std::string(kNoMovesText);
    const PathBounds& b = path.bounds;
    const PathTotals& t = path.totals;
    std::string text = pathExtentsText(range(b.minX, b.maxX), range(b.minY, b.maxY), range(t.minZ, t.maxZ));
    text += kFiguresSeparator;
    text += feedLengthText(tenths(t.feedLength));
    text += kFiguresSeparator;
    text += rapidLengthText(tenths(t.rapidLength));
    // Without this test a path of rapids alone would meet 0 >= 0 below and be told that it has no
    // feed rate.
    if (t.feedLength > 0) {
        text += kFiguresSeparator;
        // The untimed length decides between three wordings: with 1234 of feed, 1234 untimed gives
        // only the missing-F text, 34 gives the time with 34 in brackets, and 0 the time alone.
        if (t.untimedFeedLength >= t.feedLength)
            text += kNoFeedRateText;
        else if (t.untimedFeedLength > 0)
            text += feedTime(t.feedMinutes) + " (" + untimedFeedText(tenths(t.untimedFeedLength)) + ")";
        else
            text += feedTime(t.feedMinutes);
    }
    return text;
}

std::string findingText(const Finding& finding)
{
    // What `first` and `second` mean depends on the kind, so each case passes them to its own
    // wording. With no default, a compiler can warn when a new kind has no case.
    switch (finding.kind) {
    case Finding::Kind::ArcOffCircle:
        return arcOffCircleText(finding.first, finding.second);
    case Finding::Kind::RadiusTooShort:
        return radiusTooShortText(finding.first, finding.second);
    case Finding::Kind::Incremental:
        return std::string(kIncrementalText);
    case Finding::Kind::UnreadableNumber:
        return unreadableNumberText(finding.first, finding.second, finding.outOfRange);
    case Finding::Kind::Undrawable:
        return std::string(kUndrawableText);
    case Finding::Kind::LeadIn:
        return leadInText(finding.first, finding.nextLine, finding.second);
    }
    return {};
}

} // namespace prelvan
