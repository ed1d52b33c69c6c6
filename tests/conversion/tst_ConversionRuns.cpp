#include "TestLines.h"
#include "processing/ProcessingRun.h"

#include "TestText.h"

#include <QStringList>

using namespace prelvan;

namespace {

struct SilentDisplay : ProcessingDisplay {
    void setTotalLines(int64_t) override {}
    void setProcessedLine(int64_t) override {}
    void setProgress(int32_t) override {}
};

// One run from a zero state, clean-up on; the result without the empty line the run puts in front.
std::pair<QStringList, QStringList> runProgram(ConversionKind kind, bool keepSpaces, const QStringList& input)
{
    ProcessingOptions options;
    options.conversion = kind;
    options.Probel = !keepSpaces;
    std::vector<std::string> lines;
    for (const QString& line : input)
        lines.push_back(line.toStdString());
    ConversionState state;
    SilentDisplay display;
    ProcessingRun run(options, state, display);
    const std::vector<std::string> result = splitProgramLines(run.run(joinProgramLines(lines)).text);
    QStringList output;
    for (std::size_t i = 1; i < result.size(); ++i)
        output << QString::fromStdString(result[i]);
    QStringList warnings;
    for (const std::string& warning : run.warnings().listed())
        warnings << QString::fromStdString(warning);
    return {output, warnings};
}

} // namespace

// Whole programs through a run, where a case lives in more than one block: the path after a
// compensation block, numbers that reach past the ten characters after their letter, and what a
// run reports about a result it still gives.
class tst_ConversionRuns : public QObject {
    Q_OBJECT
private slots:
    void programs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("keepSpaces");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<QStringList>("warnings");
        const int pcMayak = int(ConversionKind::PcToMayak);
        const int pcVm = int(ConversionKind::PcToVm);
        const int vmMayak = int(ConversionKind::VmToMayak);
        const int mayakVm = int(ConversionKind::MayakToVm);
        const QStringList none;

        QTest::newRow("PC to MAYAK: exponent past the window")
            << pcMayak << false << QStringList{"X12345678E-3"} << QStringList{"X12345678E-3"} << none;
        QTest::newRow("PC to VM: exponent past the window")
            << pcVm << false << QStringList{"X12345678E-3"} << QStringList{"X12345678"} << none;
        QTest::newRow("VM to MAYAK: exponent past the window")
            << vmMayak << false << QStringList{"X12345678E-3"} << QStringList{"X12.346"} << none;
        QTest::newRow("MAYAK to VM: exponent past the window")
            << mayakVm << false << QStringList{"X12345678E-3"} << QStringList{"X12345678"} << none;
        QTest::newRow("MAYAK to VM: blanks kept, ten of them before the number")
            << mayakVm << true << QStringList{"Y          1"} << QStringList{"Y1000"} << none;
        for (const auto& [name, kind] :
             {std::pair{"PC to MAYAK", pcMayak}, std::pair{"PC to VM", pcVm},
              std::pair{"VM to MAYAK", vmMayak}, std::pair{"MAYAK to VM", mayakVm}})
            QTest::newRow(qPrintable(QStringLiteral("%1: compensation overwrites a long I whole").arg(name)))
                << kind << false << QStringList{"G41X0Y0I000000000E1"} << QStringList{"G41X0Y0I0J0", ""}
                << none;

        QTest::newRow("VM to MAYAK: composed X whole, rewritten X cut")
            << vmMayak << false << QStringList{"X123456789012", "G41Y0"}
            << QStringList{"X123456789.", "G41X123456789.012Y0I0J0", ""}
            << QStringList{"line 1: number cut to ten characters: 123456789.012 -> 123456789."};
        QTest::newRow("PC to VM: composed X whole, rewritten X cut")
            << pcVm << false << QStringList{"G41", "G1X12345678.9"}
            << QStringList{"G41X12345678900Y0I0J0", "G1X1234567890"}
            << QStringList{"line 2: number cut to ten characters: 12345678900 -> 1234567890"};
        QTest::newRow("MAYAK to VM: appended J whole")
            << mayakVm << false << QStringList{"G41X0Y0", "G3I1.23456789J0"}
            << QStringList{"G41X0Y0I0J-1234.56789", "G3X0Y0I1234J0"} << none;
        QTest::newRow("PC to MAYAK: composed X cut where the conversion cuts it")
            << pcMayak << false << QStringList{"G1X123456789012", "G2Y0I1J0"}
            << QStringList{"G1X123456789012", "G2X1234567890Y0I1234567890J0"}
            << QStringList{"line 2: number cut to ten characters: 123456789012. -> 1234567890",
                           "line 2: number cut to ten characters: 123456789013. -> 1234567890"};
        QTest::newRow("VM to MAYAK: only the point cut, nothing said")
            << vmMayak << false << QStringList{"X1234567890000"} << QStringList{"X1234567890"} << none;
        QTest::newRow("lines numbered as given, removed lines counted")
            << pcVm << false << QStringList{"", "G1X0.1", "", "G1A12345678.9"}
            << QStringList{"G1X100", "G1U1234567890"}
            << QStringList{"line 4: number cut to ten characters: 12345678900 -> 1234567890"};

        QTest::newRow("PC to MAYAK: arc after a straight compensation block")
            << pcMayak << false << QStringList{"G1X7Y8", "G41G1X10Y5", "G3X0Y5I-5"}
            << QStringList{"G1X7Y8", "G41G1X10Y5J0", "G3X0Y5I5."} << none;
        QTest::newRow("PC to MAYAK: arc after a compensation block and a % line")
            << pcMayak << false << QStringList{"G1X7Y8", "G41G1X10Y5", "%", "G3X0Y5I-5J0"}
            << QStringList{"G1X7Y8", "G41G1X10Y5J0", "%", "G3X0Y5I5.J5."} << none;
        QTest::newRow("VM to MAYAK: arc after a straight compensation block")
            << vmMayak << false << QStringList{"G1X7000Y8000", "G41X10000Y5000", "G3X0Y5000I-5000"}
            << QStringList{"G1X7.Y8.", "G41X10.Y5.I-10.J0", "G3X0Y5.I5."} << none;
        QTest::newRow("MAYAK to VM: arc after a straight compensation block")
            << mayakVm << false << QStringList{"G1X7.Y8.", "G41X10.Y5.", "G3X0Y5.I5."}
            << QStringList{"G1X7000Y8000", "G41X10000Y5000I-10000J0", "G3X0Y5000I-5000"} << none;
        QTest::newRow("PC to VM: compensation block before an arc keeps the point")
            << pcVm << false << QStringList{"G1X7Y8", "G41", "G2X10Y8I1.5J0"}
            << QStringList{"G1X7000Y8000", "G41X7000Y8000I0J1500", "G2X10000Y8000I1500J0"} << none;
        QTest::newRow("PC to VM: arc without X after an arc compensation block")
            << pcVm << false << QStringList{"G1X7Y8", "G41X10Y5", "G3Y0I-5J0"}
            << QStringList{"G1X7000Y8000", "G41X10000Y5000I0J5000", "G3X10000Y0I-5000J0"} << none;

        QTest::newRow("comment with a coordinate")
            << pcMayak << false << QStringList{"G1Y5(X0 = PART EDGE)", "G1X1"}
            << QStringList{"G1Y5(X0=PARTEDGE)", "G1X1"}
            << QStringList{"line 1: the comment is read as words: X0"};
        QTest::newRow("comment that switches compensation on")
            << pcMayak << false << QStringList{"(G42 HERE)", "G1X1Y1"}
            << QStringList{"(G42HERE)X0Y0J1.", "G1X1Y1"}
            << QStringList{"line 1: the comment is read as words: G42"};
        QTest::newRow("comments without words, or in a % line, say nothing")
            << mayakVm << false << QStringList{"G1X1(PART EDGE)", "%(X0)", "(X)"}
            << QStringList{"G1X1000(PARTEDGE)", "%(X0)", "(X)"} << none;
        QTest::newRow("comment words rewritten, one warning per comment")
            << vmMayak << false << QStringList{"G1X1000(Y-2 Z.5)(F10)"}
            << QStringList{"G1X1.(Y-0.002Z0.001)(F10)"}
            << QStringList{"line 1: the comment is read as words: Y-2",
                           "line 1: the comment is read as words: F10"};
        QTest::newRow("comment word with a blank after its letter is read, and said")
            << vmMayak << true << QStringList{"G1 Y5 (TOOL Z -5)", "G1 X1"}
            << QStringList{"G1 Y0.005 (TOOL Z-0.005)", "G1 X0.001"}
            << QStringList{"line 1: the comment is read as words: Z-5"};
    }
    void programs()
    {
        QFETCH(int, kind);
        QFETCH(bool, keepSpaces);
        QFETCH(QStringList, input);
        QFETCH(QStringList, output);
        QFETCH(QStringList, warnings);
        const auto [result, said] = runProgram(static_cast<ConversionKind>(kind), keepSpaces, input);
        QCOMPARE(result, output);
        QCOMPARE(said, warnings);
    }

    void manyWarningsKeepTheFirstAndCountTheRest()
    {
        QStringList input;
        for (int i = 0; i < 25; ++i)
            input << QStringLiteral("G1X%1(X0)").arg(i);
        ProcessingOptions options;
        options.conversion = ConversionKind::PcToVm;
        std::vector<std::string> lines;
        for (const QString& line : input)
            lines.push_back(line.toStdString());
        ConversionState state;
        SilentDisplay display;
        ProcessingRun run(options, state, display);
        run.run(joinProgramLines(lines));
        QCOMPARE(run.warnings().count(), 25);
        QCOMPARE(run.warnings().listed().size(), RunWarnings::kListed);
        QCOMPARE(QString::fromStdString(run.warnings().listed().back()),
                 QStringLiteral("line 20: the comment is read as words: X0"));
        QCOMPARE(QString::fromStdString(run.warnings().countText()), QStringLiteral("25 warnings in all"));
    }
};

QTEST_APPLESS_MAIN(tst_ConversionRuns)
#include "tst_ConversionRuns.moc"
