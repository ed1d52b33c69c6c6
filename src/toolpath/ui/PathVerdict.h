#pragma once

#include "toolpath/PathCheck.h"

#include <QString>

namespace prelvan {

// What the window says of a conversion run's path check, in the status bar and in the backplot
// pane alike: kept, changed at a line of the converted text, or not to be vouched for.
struct PathVerdict {
    enum class Kind { Kept, Changed, Undecided };
    Kind kind = Kind::Kept;
    QString text; // the one-line verdict
    int line = 0; // Changed: the converted text's line where the paths part
    // Changed: the question that names the line and what each program says there.
    QString details;
};

// Where the converted program has run out of moves, its last move's line stands for the place.
PathVerdict pathVerdict(const prelvan::PathCheckResult& check, const prelvan::Toolpath& converted);

} // namespace prelvan
