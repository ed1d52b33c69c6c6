#include "app/BackplotReading.h"

#include "app/ui/Cp1251.h"
#include "files/LargeBuffer.h"
#include "toolpath/DetectDialect.h"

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
    if (request.conversion && request.sourceText) {
        reading.before = readPath(*request.sourceText, request.conversion->from);
        prelvan::PathCheckResult check = checkConversion(*reading.before, *reading.path, *request.conversion);
        // Only what the pane shows goes back: the findings may run to hundreds of thousands.
        reading.verdict = pathVerdict(check, *reading.path);
        reading.divergence = std::move(check.divergence);
    }
    return reading;
}
