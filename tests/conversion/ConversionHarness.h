#pragma once

#include "conversion/Conversion.h"
#include "conversion/ConversionError.h"
#include "conversion/RunWarnings.h"

#include "TestLines.h"
#include "TestText.h"

#include <QStringList>

#include <string>
#include <vector>

// Current and previous point, as a conversion carries them from block to block.
struct Points {
    double CurX, CurY, PrevX, PrevY;
};
Q_DECLARE_METATYPE(Points)

// One block converted with the state `before`; `next` null means the block is the last line.
struct BlockResult {
    std::string line;
    prelvan::ConversionState state;
    int64_t lineCount = 0;         // of WorkLines afterwards
    std::string lastLine;          // of WorkLines afterwards (the block itself as it was read)
    prelvan::RunWarnings warnings; // the block is line 1
};

inline BlockResult convertBlock(prelvan::ConvertBlockRoutine routine, prelvan::ConversionKind kind,
                                const Points& before, const QByteArray& line, const QByteArray& next)
{
    using namespace prelvan;
    std::vector<std::string> program{str(line)};
    if (!next.isNull())
        program.push_back(str(next));
    WorkLinesOf lines(program);
    std::string valueText;
    BlockResult r;
    r.state.CurX = before.CurX;
    r.state.CurY = before.CurY;
    r.state.PrevX = before.PrevX;
    r.state.PrevY = before.PrevY;
    ConversionRun run{lines, 0, valueText, r.state, kind, &r.warnings, 1};
    r.line = str(line);
    routine(r.line, run);
    r.lineCount = lines.size();
    r.lastLine = lines.at(lines.size() - 1);
    return r;
}

// convertBlock for one conversion, as a test file names it once:
//   constexpr auto convert = convertWith<&ConvertPcToVm, prelvan::ConversionKind::PcToVm>;
template <prelvan::ConvertBlockRoutine routine, prelvan::ConversionKind kind>
BlockResult convertWith(const Points& before, const QByteArray& line, const QByteArray& next)
{
    return convertBlock(routine, kind, before, line, next);
}

// Converts every line the way the processing driver does: the run resets only ArcI and ArcJ.
inline std::vector<std::string> convertProgram(prelvan::ConvertBlockRoutine routine,
                                               prelvan::ConversionKind kind, std::vector<std::string> program,
                                               prelvan::ConversionState& state)
{
    using namespace prelvan;
    state.ArcI = 0.0;
    state.ArcJ = 0.0;
    const auto count = static_cast<int32_t>(program.size());
    WorkLinesOf lines(program);
    std::string valueText;
    for (int32_t index = 0; index < count; ++index) {
        std::string line(lines.current());
        ConversionRun run{lines, index, valueText, state, kind};
        routine(line, run);
        lines.storeCurrent(line);
        lines.advance();
    }
    return splitProgramLines(lines.take().text);
}

// Lead-in rows: a program from a zero state, the index of its compensation block, and what the
// conversion makes of that block.
inline void addLeadInColumns()
{
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("result");
}
inline void checkLeadIn(prelvan::ConvertBlockRoutine routine, prelvan::ConversionKind kind)
{
    QFETCH(QStringList, program);
    QFETCH(int, index);
    QFETCH(QByteArray, result);
    std::vector<std::string> lines;
    for (const QString& line : program)
        lines.push_back(line.toStdString());
    prelvan::ConversionState state;
    const std::vector<std::string> converted = convertProgram(routine, kind, lines, state);
    QCOMPARE_TEXT(converted.at(static_cast<std::size_t>(index)), str(result));
}

// The value text that the conversion error of one block carries; fails the test when none is raised.
inline std::string errorTextOf(prelvan::ConvertBlockRoutine routine, prelvan::ConversionKind kind,
                               const QByteArray& line, const QByteArray& next)
{
    try {
        convertBlock(routine, kind, Points{0, 0, 1.7e308, 0}, line, next);
    } catch (const prelvan::ConversionError& e) {
        return e.valueText();
    }
    return "<no error raised>";
}

// Compares a converted block with its expected text and points.
#define QCOMPARE_BLOCK(r, result, after)                                                                     \
    do {                                                                                                     \
        QCOMPARE_TEXT((r).line, str(result));                                                                \
        QCOMPARE((r).state.CurX, (after).CurX);                                                              \
        QCOMPARE((r).state.CurY, (after).CurY);                                                              \
        QCOMPARE((r).state.PrevX, (after).PrevX);                                                            \
        QCOMPARE((r).state.PrevY, (after).PrevY);                                                            \
    } while (false)
