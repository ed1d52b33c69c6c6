/*
 * Compares CommandLine with QCommandLineParser over a table of argument lists. outcomeOf and
 * qtOutcomeOf turn a parse into the same plain text: the error or the help, or else the options in
 * a fixed order followed by the files. The test demands equal texts, so Qt's parser serves as the
 * reference and the table needs no expected results. Both sides take their options from the
 * constants at the top.
 */
#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QtTest>

#include <sstream>

using namespace prelvan::cli;

namespace {

// One command's options: a value option of one letter and of several, and flags.
constexpr Value kOutput{"o", "FILE", "output"};
constexpr Value kConversion{"conversion", "NAME", "conversion"};
constexpr Value kSize{"size", "KB", "size"};
constexpr Flag kKeepSpaces{"keep-spaces", "keep blanks"};
constexpr Flag kCheck{"check", "check"};
const Value* const kValues[] = {&kOutput, &kConversion, &kSize};
const Flag* const kFlags[] = {&kKeepSpaces, &kCheck};
// CommandLine gets this list while the Qt side is built from kValues and kFlags, so a new option
// has to go into its own kind's list and into this one, or the two parsers would know different
// options.
const Option* const kOptions[] = {&kOutput, &kConversion, &kSize, &kKeepSpaces, &kCheck};

QString nameOf(const Option* option)
{
    // The length is passed along, so the name needs no NUL at its end.
    return QString::fromLatin1(option->name.data(), qsizetype(option->name.size()));
}

// What a parse leaves: the error or the help, else every option and the files, one per line.
std::string outcomeOf(const std::vector<std::string>& args)
{
    CommandLine line("process", kOptions);
    std::istringstream in;
    std::ostringstream out, err;
    // A returned value means the command is over: kExitOk after the help, another code after an
    // error whose words are in `err`. Only without one are the options and files read.
    if (const auto ended = line.parse(args, {in, out, err}))
        return *ended == kExitOk ? "help" : "error: " + err.str();
    std::string outcome;
    for (const Value* option : kValues)
        if (line.isSet(*option))
            outcome += std::string(option->name) + "=" + line.value(*option) + "\n";
    for (const Flag* option : kFlags)
        if (line.isSet(*option))
            outcome += std::string(option->name) + "\n";
    for (const std::string& file : line.positionals())
        outcome += "file " + file + "\n";
    return outcome;
}

// The same through QCommandLineParser set up as the command line used to be read, arguments as
// Latin-1 so that every byte comes back.
std::string qtOutcomeOf(const std::vector<std::string>& args)
{
    QCommandLineParser parser;
    // In this mode a single dash starts a run of one-letter options, so -check is read letter by
    // letter and not as --check, while -oOUT gives OUT to -o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // Help is declared like a flag, since parse(), unlike process(), neither prints nor exits.
    parser.addOption(QCommandLineOption(QStringList{"h", "help"}));
    // The third argument, a name for the value, is what makes Qt expect a value; the flags below
    // leave it out.
    for (const Value* option : kValues)
        parser.addOption(QCommandLineOption(nameOf(option), QString(), "value"));
    for (const Flag* option : kFlags)
        parser.addOption(QCommandLineOption(nameOf(option)));
    // Qt takes the first entry for the program's name and does not parse it.
    QStringList list{"prelvan-cli"};
    for (const std::string& arg : args)
        list << QString::fromLatin1(arg.data(), qsizetype(arg.size()));
    // errorText() holds only the reason, so the command's prefix and the closing hint are added to
    // match what CommandLine writes.
    if (!parser.parse(list))
        return "error: prelvan-cli process: " + parser.errorText().toLatin1().toStdString() +
               "\nTry 'prelvan-cli --help'.\n";
    if (parser.isSet("help"))
        return "help";
    std::string outcome;
    for (const Value* option : kValues)
        if (parser.isSet(nameOf(option)))
            outcome += std::string(option->name) + "=" +
                       parser.value(nameOf(option)).toLatin1().toStdString() + "\n";
    for (const Flag* option : kFlags)
        if (parser.isSet(nameOf(option)))
            outcome += std::string(option->name) + "\n";
    for (const QString& file : parser.positionalArguments())
        outcome += "file " + file.toLatin1().toStdString() + "\n";
    return outcome;
}

} // namespace

class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    // Every spelling reads as QCommandLineParser read it, errors word for word.
    void readsAsBefore_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("value after a blank") << QStringList{"--conversion", "pc-vm", "in.nc"};
        QTest::newRow("value after =") << QStringList{"--conversion=pc-vm"};
        QTest::newRow("value holding =") << QStringList{"--conversion=a=b"};
        QTest::newRow("empty value after =") << QStringList{"--size="};
        // --size takes the next argument whatever it looks like, so --check becomes its value and
        // the flag stays unset.
        QTest::newRow("value that looks like an option") << QStringList{"--size", "--check"};
        // Three spellings of one option; the outcome holds a single line, o=c.
        QTest::newRow("last value wins") << QStringList{"-o", "a", "--o", "b", "-oc"};
        QTest::newRow("short glued") << QStringList{"-oOUT"};
        QTest::newRow("short with =") << QStringList{"-o=OUT"};
        QTest::newRow("short with = and nothing") << QStringList{"-o="};
        QTest::newRow("short then value") << QStringList{"-o", "OUT", "x.nc"};
        QTest::newRow("one-letter name with two dashes") << QStringList{"--o", "OUT"};
        QTest::newRow("help") << QStringList{"x.nc", "--help"};
        QTest::newRow("short help among files") << QStringList{"-h", "x.nc"};
        QTest::newRow("help run together with a value option") << QStringList{"-hoOUT"};
        QTest::newRow("options after files") << QStringList{"a.nc", "--check", "b.nc"};
        // Behind the double dash even -o and --size are files, so the outcome has the flag and
        // three files.
        QTest::newRow("double dash ends options") << QStringList{"--check", "--", "-o", "--size", "-"};
        QTest::newRow("lone dash is a file") << QStringList{"-", "--keep-spaces"};
        QTest::newRow("empty argument is a file") << QStringList{""};
        // Neither byte pair is valid UTF-8, so a parser that decoded its arguments would give back
        // something else.
        QTest::newRow("bytes of another encoding")
            << QStringList{QString::fromLatin1("-o\xCF\xF0.nc"), QString::fromLatin1("\xFF\xFE")};
        QTest::newRow("unknown long") << QStringList{"--fast", "x.nc"};
        QTest::newRow("unknown long with value") << QStringList{"--fast=1"};
        QTest::newRow("empty long name") << QStringList{"--=1"};
        // Rows with two faults also settle which of them the message names, since the error texts
        // are compared in full.
        QTest::newRow("two unknown") << QStringList{"--fast", "--slow"};
        QTest::newRow("single dash word") << QStringList{"-check"};
        QTest::newRow("single dash word reaching a value option") << QStringList{"-xo", "OUT"};
        QTest::newRow("unknown letters before = and a value option") << QStringList{"-x=o"};
        QTest::newRow("missing value long") << QStringList{"--conversion"};
        QTest::newRow("missing value short") << QStringList{"x.nc", "-o"};
        QTest::newRow("missing value and unknown") << QStringList{"--fast", "--size"};
        QTest::newRow("flag given a value") << QStringList{"--keep-spaces=1"};
        QTest::newRow("short flag given a value") << QStringList{"-h=1"};
        QTest::newRow("two errors") << QStringList{"--check=1", "--keep-spaces=2"};
    }
    void readsAsBefore()
    {
        QFETCH(QStringList, args);
        std::vector<std::string> bytes;
        // One character becomes one byte, which undoes the fromLatin1 in the table.
        for (const QString& arg : args)
            bytes.push_back(arg.toLatin1().toStdString());
        QCOMPARE(outcomeOf(bytes), qtOutcomeOf(bytes));
    }
};

QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
