#pragma once

#include "common/ProgramLines.h"
#include "common/WorkLineList.h"

#include <string>
#include <string_view>
#include <vector>

// Programs stated line by line, as tests write them. The program itself never holds a list of lines.

// Cuts text into lines as a run does (common/ProgramLines.h); empty text gives no lines.
inline std::vector<std::string> splitProgramLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t brk = prelvan::findLineBreak(text, start);
        lines.emplace_back(text.substr(start, brk - start));
        start = prelvan::afterLineBreak(text, brk);
    }
    return lines;
}

// Joins lines, each followed by CR LF.
inline std::string joinProgramLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// A working list over lines of its own, joined with CR LF (a line holding a break becomes two).
struct JoinedLines {
    std::string joined;
};
class WorkLinesOf : private JoinedLines, public prelvan::WorkLineList {
public:
    explicit WorkLinesOf(const std::vector<std::string>& lines)
        : JoinedLines{joinProgramLines(lines)}, WorkLineList(joined)
    {
    }
};
