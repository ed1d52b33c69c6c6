#include "app/BackplotReading.h"

#include "app/ui/Cp1251.h"
#include "common/UserMessages.h"
#include "files/LargeBuffer.h"
#include "toolpath/DetectDialect.h"
#include "toolpath/PathTexts.h"

#include <algorithm>

BackplotReading readBackplot(const BackplotRequest& request)
{
    BackplotReading reading;
    // A character the code page cannot hold reads as "?", which is no word: the rest still draws.
    const prelvan::Cp1251Text text = prelvan::utf8ToCp1251(request.editorText);
    if (request.detect)
        reading.detected = prelvan::detectDialect(text.bytes);
    reading.path = std::make_shared<const prelvan::Toolpath>(prelvan::readToolpath(
        text.bytes, reading.detected.value_or(request.dialect), &prelvan::adviseLargeBuffer));
    reading.figures = prelvan::pathFiguresText(*reading.path);
    const std::size_t listed = std::min(reading.path->findings.size(), kFindingsListed);
    reading.findings.reserve(listed);
    for (std::size_t k = 0; k < listed; ++k) {
        const prelvan::Finding& finding = reading.path->findings[k];
        reading.findings.push_back(
            {finding.line, prelvan::atLineText(finding.line, prelvan::findingText(finding))});
    }
    if (request.conversion && request.sourceText) {
        reading.before = std::make_shared<const prelvan::Toolpath>(prelvan::readToolpath(
            *request.sourceText, request.conversion->from, &prelvan::adviseLargeBuffer));
        reading.check = prelvan::checkPath(*reading.before, *reading.path, request.conversion->to,
                                           prelvan::defaultTolerance(request.conversion->to));
    }
    return reading;
}
