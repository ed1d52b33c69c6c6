#pragma once

#include "toolpath/Dialect.h"
#include "toolpath/PathCheck.h"
#include "toolpath/Toolpath.h"
#include "toolpath/ui/PathVerdict.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the backplot pane reads off the GUI thread: the editor text's path, and after a conversion
// run the path of the text the run started from and the check of the one against the other.
struct BackplotRequest {
    std::string editorText; // a copy of the editor's UTF-8 text
    prelvan::Dialect dialect = prelvan::Dialect::Pc;
    // Read in the dialect the text reads as, `dialect` only where the text cannot tell.
    bool detect = false;
    // After a conversion run: the text before it (code page 1251) and the run's dialects.
    std::shared_ptr<const std::string> sourceText;
    std::optional<prelvan::DialectPair> conversion;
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
    std::shared_ptr<const prelvan::Toolpath> before; // with a conversion only
    std::optional<prelvan::Divergence> divergence;   // the same, where the paths part
    std::optional<PathVerdict> verdict;              // the same; made here, where the findings are
};

// Each linear in the texts; safe to run on any thread (they touch nothing but their arguments).
BackplotReading readBackplot(const BackplotRequest& request);
// A text (code page 1251) as the machine reads it, with the toolpath's own reader.
std::shared_ptr<const prelvan::Toolpath> readPath(std::string_view cp1251, prelvan::Dialect dialect);
// A conversion run's result against the text it started from, at the target's resolution.
prelvan::PathCheckResult checkConversion(const prelvan::Toolpath& before, const prelvan::Toolpath& after,
                                         prelvan::DialectPair conversion);
