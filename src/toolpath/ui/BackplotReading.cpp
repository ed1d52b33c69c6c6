/*
 * Reads program text into toolpaths and words what the backplot shows of them. checkRun does this
 * for both texts of a conversion run and compares the paths. Its result can come back inside a
 * request, and readBackplot then reuses the converted path instead of reading text. Both routes
 * share the wording of figures and findings.
 */
#include "toolpath/ui/BackplotReading.h"

#include "files/LargeBuffer.h"
#include "toolpath/DetectDialect.h"
#include "toolpath/ui/PathTexts.h"
#include "widgets/Cp1251.h"
#include "widgets/WindowTexts.h"

#include <algorithm>

namespace prelvan {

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

RunCheck checkRun(std::string_view sourceCp1251, std::string_view convertedCp1251,
                  prelvan::DialectPair conversion)
{
    RunCheck run;
    run.before = readPath(sourceCp1251, conversion.from);
    run.after = readPath(convertedCp1251, conversion.to);
    prelvan::PathCheckResult check = checkConversion(*run.before, *run.after, conversion);
    // The verdict is worded while check is still whole, because the next line moves the divergence
    // out of it.
    run.verdict = pathVerdict(check, *run.after);
    run.divergence = std::move(check.divergence);
    return run;
}

BackplotReading readBackplot(const BackplotRequest& request, const prelvan::CancelCheck& cancelled)
{
    BackplotReading reading;
    reading.run = request.run;
    if (request.run) {
        // detected stays empty on this route, and after must not be null, since the figures below
        // dereference it.
        reading.path = request.run->after;
    } else {
        // A character the code page cannot hold reads as "?", which is no word: the rest still draws.
        const prelvan::Cp1251Text text = prelvan::utf8ToCp1251(request.editorText, cancelled);
        if (request.detect)
            reading.detected = prelvan::detectDialect(text.bytes);
        reading.path = readPath(text.bytes, reading.detected.value_or(request.dialect));
        // readPath is given no cancel check, so an overtaken reading stops here, before its
        // findings are worded.
        prelvan::stopIfCancelled(cancelled);
    }
    reading.figures = prelvan::pathFiguresText(*reading.path);
    // 250 findings give 100 rows and 3 give 3; the path itself keeps the full list.
    const std::size_t listed = std::min(reading.path->findings.size(), kFindingsListed);
    reading.findings.reserve(listed);
    for (std::size_t k = 0; k < listed; ++k) {
        const prelvan::Finding& finding = reading.path->findings[k];
        reading.findings.push_back(
            {finding.line, prelvan::atLineText(finding.line, prelvan::findingText(finding))});
    }
    return reading;
}

} // namespace prelvan
