#pragma once

#include "common/Cancel.h"
#include "toolpath/Dialect.h"
#include "toolpath/PathCheck.h"
#include "toolpath/Toolpath.h"
#include "toolpath/ui/PathVerdict.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

// A conversion run's path check, made once for the status bar and the backplot pane: the paths of
// the text the run started from and of the text it made, and what the window says of them.
struct RunCheck {
    std::shared_ptr<const prelvan::Toolpath> before;
    std::shared_ptr<const prelvan::Toolpath> after;
    std::optional<prelvan::Divergence> divergence; // where the paths part
    PathVerdict verdict;
};

// What the backplot pane reads off the GUI thread: the editor text's path, or after a conversion
// run the paths its check has read already.
struct BackplotRequest {
    std::string editorText; // a copy of the editor's UTF-8 text; unread with a run's check
    prelvan::Dialect dialect = prelvan::Dialect::Pc;
    // Read in the dialect the text reads as, `dialect` only where the text cannot tell.
    bool detect = false;
    std::shared_ptr<const RunCheck> run;
};

// How many of a path's findings the pane lists.
inline constexpr std::size_t kFindingsListed = 100;

struct BackplotReading {
    std::optional<prelvan::Dialect> detected; // with `detect` only
    std::shared_ptr<const prelvan::Toolpath> path;
    std::string figures; // the line under the picture (UTF-8)
    // The first kFindingsListed findings of `path`, worded for the window with their lines.
    struct ListedFinding {
        int line;
        std::string text;
    };
    std::vector<ListedFinding> findings;
    std::shared_ptr<const RunCheck> run; // after a conversion run only
};

// Each linear in the texts; safe to run on any thread (they touch nothing but their arguments).
// A reading overtaken by a newer one stops early through `cancelled` (throws Cancelled).
BackplotReading readBackplot(const BackplotRequest& request, const prelvan::CancelCheck& cancelled = {});
// Both texts (code page 1251) of a conversion run read and checked. The check's warnings, which may
// run to hundreds of thousands, are freed here: the verdict says what the window shows of them.
RunCheck checkRun(std::string_view sourceCp1251, std::string_view convertedCp1251,
                  prelvan::DialectPair conversion);
// A text (code page 1251) as the machine reads it, with the toolpath's own reader.
std::shared_ptr<const prelvan::Toolpath> readPath(std::string_view cp1251, prelvan::Dialect dialect);
// A conversion run's result against the text it started from, at the target's resolution.
prelvan::PathCheckResult checkConversion(const prelvan::Toolpath& before, const prelvan::Toolpath& after,
                                         prelvan::DialectPair conversion);

} // namespace prelvan
