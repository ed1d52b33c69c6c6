#include "toolpath/ui/BackplotReading.h"

#include "files/LargeBuffer.h"
#include "toolpath/DetectDialect.h"
#include "toolpath/ui/PathTexts.h"
#include "widgets/Cp1251.h"
#include "widgets/WindowTexts.h"

#include <algorithm>

std::shared_ptr<const prelvan::Toolpath> readPath(std::string_view cp1251, prelvan::Dialect dialect)
{
    return std::make_shared<const prelvan::Toolpath>(
        prelvan::readToolpath(cp1251, dialect, &prelvan::adviseLargeBuffer));
}

prelvan::PathCheckResult checkConversion(const prelvan::Toolpath& before, const prelvan::Toolpath& after,
                                         prelvan::DialectPair conversion)
{
    return prelvan::checkPath(before, after, conversion.to, prelvan::defaultTolerance(conversion.to));
}

BackplotReading readBackplot(const BackplotRequest& request)
{
    BackplotReading reading;
    // A character the code page cannot hold reads as "?", which is no word: the rest still draws.
    const prelvan::Cp1251Text text = prelvan::utf8ToCp1251(request.editorText);
    if (request.detect)
        reading.detected = prelvan::detectDialect(text.bytes);
    reading.path = readPath(text.bytes, reading.detected.value_or(request.dialect));
    reading.figures = prelvan::pathFiguresText(*reading.path);
    const std::size_t listed = std::min(reading.path->findings.size(), kFindingsListed);
    reading.findings.reserve(listed);
    for (std::size_t k = 0; k < listed; ++k) {
        const prelvan::Finding& finding = reading.path->findings[k];
        reading.findings.push_back(
            {finding.line, prelvan::atLineText(finding.line, prelvan::findingText(finding))});
    }
    if (request.conversion && request.sourceText) {
        reading.before = readPath(*request.sourceText, request.conversion->from);
        prelvan::PathCheckResult check = checkConversion(*reading.before, *reading.path, *request.conversion);
        // Only what the pane shows goes back: the findings may run to hundreds of thousands.
        reading.verdict = pathVerdict(check, *reading.path);
        reading.divergence = std::move(check.divergence);
    }
    return reading;
}
