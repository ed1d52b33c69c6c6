/*
 * Runs the command-line program and checks its exit status, its two output streams and the files
 * it leaves behind. Most tests go through runCliWith, which takes the arguments and the text of
 * standard input and returns code, out and err; standardStreamFaults starts the program from a
 * shell instead. Status 0 means the result stands, 1 a refusal, a bad number or a failed write,
 * and 2 wrong usage or input that can't be read. Tests of failing runs often put "old" into the
 * output file first, to show that it stays untouched.
 */
#include "CliRunner.h"

#include "TestFiles.h"
#include <QTemporaryDir>

#include <QtTest>

#include <QDir>
#include <QProcess>

#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace prelvan;

class tst_Cli : public QObject {
    Q_OBJECT
private slots:
    void processFromStandardInput()
    {
        // The input mixes the line ends LF, CR LF and a lone CR, and the result has CR LF
        // throughout. N10 and N20 become N1 and N2, the empty line and the blanks go, and the
        // block without a number gets none. The result opens with an empty line, as the other
        // expected results of this command do.
        const CliResult r = runCliWith({"process"}, "N10 G01 X5\nN20 G00\r\n\r\nG01 X7\r");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, std::string("\r\nN1G01X5\r\nN2G00\r\nG01X7\r\n"));
        QCOMPARE(r.err, std::string());
    }

    void keepSwitchesTurnPassesOff()
    {
        // Renumbering is still on, so N10 and N20 become N1 and N2 while the blank and the empty
        // line stay. The last line has no line end in the input but gets one in the output.
        const CliResult r = runCliWith({"process", "--keep-spaces", "--keep-empty"}, "N10 G01\n\nN20");
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, std::string("\r\nN1 G01\r\n\r\nN2\r\n"));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("message");
        // The three switches together leave no pass to run, which is refused instead of copying
        // the text unchanged.
        QTest::newRow("nothing chosen") << QStringList{"--keep-spaces", "--keep-numbers", "--keep-empty"}
                                        << QByteArray("G1\n") << QByteArray(" Обработка не задана \n");
        QTest::newRow("empty input") << QStringList{} << QByteArray("")
                                     << QByteArray(" В поле редактирования пусто \n");
    }
    void refusalsWriteNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString output = dir.filePath("out.txt");
        // The old content would be lost if the program opened its output before deciding to
        // refuse.
        writeFile(output, "old");
        std::vector<std::string> argv{"process", "-o", output.toStdString()};
        for (const QString& a : args)
            argv.push_back(a.toStdString());
        const CliResult r = runCliWith(argv, input.toStdString());
        QCOMPARE(r.code, 1);
        QCOMPARE(QByteArray::fromStdString(r.err), message);
        QCOMPARE(readFile(output), QByteArray("old"));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{"process", "--fast"};
        QTest::newRow("unknown conversion") << QStringList{"process", "--conversion", "pc-fanuc"};
        QTest::newRow("missing conversion value") << QStringList{"process", "--conversion"};
        // Input that can't be opened counts as wrong usage, status 2, while a bad number inside a
        // readable text gives 1.
        QTest::newRow("unreadable input") << QStringList{"process", "/nonexistent/prog.nc"};
        QTest::newRow("unknown command") << QStringList{"merge"};
        QTest::newRow("no command") << QStringList{};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        std::vector<std::string> argv;
        for (const QString& a : args)
            argv.push_back(a.toStdString());
        const CliResult r = runCliWith(argv, "G1\n");
        QCOMPARE(r.code, 2);
        // The wording of the message is left open; it has to be on standard error, with standard
        // output empty.
        QVERIFY(!r.err.empty());
        QCOMPARE(r.out, std::string());
    }

    void unreadableNumberNamesTheLineAndKeepsTheOutputFile()
    {
        QTemporaryDir dir;
        const QString output = dir.filePath("out.txt");
        writeFile(output, "old");
        const CliResult r =
            runCliWith({"process", "--conversion", "pc-mayak", "-o", output.toStdString()}, "G1X1\n\nG1X-\n");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.find("line 3") != std::string::npos, r.err.c_str());
        QCOMPARE(readFile(output), QByteArray("old"));
    }

    // A long result goes to its file while it is made: the same bytes as on standard output, and
    // a run that fails after much of it was written leaves the old file and no temporary one.
    void longResultWrittenAsItIsMade()
    {
        std::string program;
        // The remainder by 977 varies the coordinates from line to line while keeping them short.
        for (int i = 0; i < 200'000; ++i)
            program.append("N")
                .append(std::to_string(i))
                .append(" G1 X")
                .append(std::to_string(i % 977))
                .append(".25 Y-3.5\n");
        QTemporaryDir dir;
        const QString output = dir.filePath("out.nc");
        const CliResult streamed =
            runCliWith({"process", "--conversion", "pc-vm", "-o", output.toStdString()}, program);
        QCOMPARE(streamed.code, 0);
        const CliResult whole = runCliWith({"process", "--conversion", "pc-vm"}, program);
        QCOMPARE(whole.code, 0);
        // Guards the test itself: over 200,000 lines the limit of 4,194,304 bytes asks for about
        // 21 bytes a line. A smaller result wouldn't exercise writing in pieces.
        QVERIFY(whole.out.size() > (4 << 20));
        QCOMPARE(readFile(output), QByteArray::fromStdString(whole.out));

        writeFile(output, "old");
        const CliResult failed =
            runCliWith({"process", "--conversion", "pc-vm", "-o", output.toStdString()}, program + "G1 X-\n");
        QCOMPARE(failed.code, 1);
        QVERIFY2(failed.err.find("line 200001") != std::string::npos, failed.err.c_str());
        QCOMPARE(readFile(output), QByteArray("old"));
        // Hidden files are listed as well, so a leftover temporary file with a leading dot would
        // be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.nc"});
    }

    // The result stands and the exit status stays 0; what was cut or read as absolute is said on
    // standard error, the first 20 in full.
    void warningsGoToStandardError_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        // Coordinates are multiplied by 1000, so X1 becomes 1000. 12345678.9 becomes 12345678900,
        // which has eleven digits; the last is dropped and 1234567890 remains.
        QTest::newRow("number cut")
            << QByteArray("G1X1\nG1X12345678.9\n") << QByteArray("\r\nG1X1000\r\nG1X1234567890\r\n")
            << QByteArray("line 2: number cut to ten characters: 12345678900 -> 1234567890\n");
        // The boundary case: 1234567.89 times 1000 is 1234567890, exactly ten characters, so there
        // is nothing to warn about.
        QTest::newRow("nothing lost, nothing said")
            << QByteArray("G1X1234567.89\n") << QByteArray("\r\nG1X1234567890\r\n") << QByteArray();
        QByteArray many;
        QByteArray manyOut = "\r\n";
        QByteArray manyErr;
        for (int i = 1; i <= 22; ++i) {
            many += "G91 X" + QByteArray::number(i) + "\n";
            manyOut += "G91X" + QByteArray::number(i * 1000) + "\r\n";
            if (i <= 20)
                manyErr += "line " + QByteArray::number(i) +
                           ": G91: incremental X and Y are converted as absolute coordinates\n";
        }
        manyErr += "22 warnings in all\n";
        QTest::newRow("more than twenty") << many << manyOut << manyErr;
    }
    void warningsGoToStandardError()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const CliResult r = runCliWith({"process", "--conversion", "mayak-vm"}, input.toStdString());
        QCOMPARE(r.code, 0);
        QCOMPARE(QByteArray::fromStdString(r.out), out);
        QCOMPARE(QByteArray::fromStdString(r.err), err);
    }

    void badNumberInTheNextBlockNamesItsLine()
    {
        const CliResult r = runCliWith({"process", "--conversion", "pc-vm"}, "G41X1Y1\nG2I+J1\n");
        QCOMPARE(r.code, 1);
        QCOMPARE(
            r.err,
            std::string(
                "prelvan-cli: line 2: '+' is not a valid number, read by the block before it (line 1)\n"));
    }

    void fileInputAndOutput()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath("in.nc");
        const QString output = dir.filePath("out.nc");
        writeFile(input, "N5 (\xD4\xD0\xC5\xC7\xC0)\n"); // Cyrillic comment in code page 1251
        const CliResult r = runCliWith({"process", input.toStdString(), "-o", output.toStdString()});
        QCOMPARE(r.code, 0);
        // The comment's bytes come back as they went in, without conversion to UTF-8. N5 became N1
        // and the blank before the bracket is gone.
        QCOMPARE(readFile(output), QByteArray("\r\nN1(\xD4\xD0\xC5\xC7\xC0)\r\n"));
    }

    void optionSpellings_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("value after a blank") << QStringList{"--conversion", "pc-vm", "-o", "OUT"};
        QTest::newRow("value after =") << QStringList{"--conversion=pc-vm", "-o", "OUT"};
        QTest::newRow("short option glued to its value") << QStringList{"--conversion", "pc-vm", "-oOUT"};
        // After "--" an argument is no longer taken for an option, so a file name may begin with a
        // dash.
        QTest::newRow("input after --") << QStringList{"-oOUT", "--conversion=pc-vm", "--", "-in.nc"};
    }
    void optionSpellings()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        // The file and standard input hold the same text, so one expected result serves the rows
        // that read either.
        writeFile(dir.filePath("-in.nc"), "N5 G1X1\n");
        const QString previous = QDir::currentPath();
        // OUT and -in.nc are relative names, so the run needs the temporary folder as its current
        // one.
        QVERIFY(QDir::setCurrent(dir.path()));
        std::vector<std::string> argv{"process"};
        for (const QString& a : args)
            argv.push_back(a.toStdString());
        const CliResult r = runCliWith(argv, "N5 G1X1\n");
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would start in a deleted folder.
        QDir::setCurrent(previous);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, std::string());
        QCOMPARE(readFile(dir.filePath("OUT")), QByteArray("\r\nN1G1X1000\r\n"));
    }

    void versionNamesTheProgram()
    {
        const CliResult r = runCliWith({"--version"});
        QCOMPARE(r.code, 0);
        QCOMPARE(QString::fromStdString(r.out), QStringLiteral("prelvan-cli (Прелван 1.6)\n"));
    }

    // Names in code page 1251 are not valid UTF-8 here: they used to become U+FFFD, one file for all.
    void namesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        const std::string folder = QFile::encodeName(dir.path()).toStdString();
        const std::string input = folder + "/\xCF\xF0\xEE\xE3.nc"; // "Прог" in code page 1251
        const std::string output = folder + "/out\xCF.nc";
        // Created by the system call with the raw bytes of the name, so that no conversion of file
        // names by Qt comes in between.
        const int fd = ::creat(input.c_str(), 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "G1\n", 3), 3);
        ::close(fd);
        const CliResult r = runCliWith({"process", input, "-o", output});
        QCOMPARE(r.code, 0);
        QCOMPARE(::access(output.c_str(), F_OK), 0);
        QCOMPARE(::access((folder + "/out\xEF\xBF\xBD.nc").c_str(), F_OK), -1); // not the U+FFFD name
        const CliResult missing = runCliWith({"process", input + "x"});
        // The message has to repeat the name byte for byte, so it is compared without decoding.
        QCOMPARE(missing.err, "prelvan-cli: cannot open file " + input + "x: No such file or directory\n");
    }

    void outputToADeviceIsWrittenIntoIt()
    {
        QTemporaryDir dir;
        const std::string device = dir.filePath("null").toStdString();
        if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) // a null device of our own
            QSKIP("creating a device needs root");
        const CliResult r = runCliWith({"process", "-o", device}, "G1\n");
        QCOMPARE(r.code, 0);
        struct stat st {};
        QCOMPARE(::stat(device.c_str(), &st), 0);
        // Output that was written to a temporary file and renamed over the target would have left
        // a regular file here in place of the device.
        QVERIFY(S_ISCHR(st.st_mode));
    }

    void writeFailuresGiveTheSystemsReason()
    {
        // /dev/full can be opened but fails writes with "no space left", so the error arises while
        // writing and not while opening.
        const CliResult r = runCliWith({"process", "-o", "/dev/full"}, "G1\n");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.find("/dev/full: No space left on device") != std::string::npos, r.err.c_str());
    }

    // A read-only file is refused by its mode, for root as well: as root it used to be replaced.
    void readOnlyFilesAreRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("process -o") << "process";
        QTest::newRow("split part file") << "split";
    }
    void readOnlyFilesAreRefused()
    {
        QFETCH(QString, command);
        if (::geteuid() != 0)
            QSKIP("a read-only file is refused for root too: this needs the test to run as root");
        QTemporaryDir dir;
        // The parts of a split are named by number, so the first one, 1.txt, is the file it would
        // have to overwrite.
        const QString target = dir.filePath(command == "process" ? "out.nc" : "1.txt");
        writeFile(target, "old");
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const CliResult r =
            command == "process"
                ? runCliWith({"process", "-o", target.toStdString()}, "G1\n")
                : runCliWith({"split", "--size", "0", "--output-dir", dir.path().toStdString()}, "G1\n");
        QCOMPARE(r.code, 1);
        QCOMPARE(QString::fromStdString(r.err),
                 "prelvan-cli: cannot write file " + target + ": the file is read-only\n");
        QCOMPARE(readFile(target), QByteArray("old"));
        // The target must be the one file in the folder: no temporary file stays behind, and the
        // split left no further part.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{target.section('/', -1)});
    }

    void inputLargerThanTheLimitIsRefused()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("big.nc"), QByteArray(2000, 'G'));
        // The limit is read from the environment, so it is set for this one run and removed before
        // the comparisons, which may leave the function early.
        qputenv("PRELVAN_MAX_TEXT_BYTES", "1000");
        const CliResult r = runCliWith({"process", dir.filePath("big.nc").toStdString()});
        qunsetenv("PRELVAN_MAX_TEXT_BYTES");
        QCOMPARE(r.code, 2);
        QCOMPARE(QString::fromStdString(r.err),
                 "prelvan-cli: cannot read file " + dir.filePath("big.nc") +
                     ": the file of 2000 bytes is larger than the limit of 1000 "
                     "bytes\n");
        QCOMPARE(r.out, std::string());
    }

    // The program itself, for what only its own standard streams show.
    void standardStreamFaults_data()
    {
        // The shell line uses $CLI and $DIR, which the test puts into the environment. Its exit
        // status is that of the last command, so in a pipeline the program has to come last.
        QTest::addColumn<QString>("shell");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("input is a folder")
            << "\"$CLI\" process < \"$DIR\"" << 2 << "cannot read standard input: Is a directory";
        // "<&-" closes descriptor 0 before the program starts, so its first read fails as on a bad
        // descriptor.
        QTest::newRow("input closed")
            << "\"$CLI\" process <&-" << 2 << "cannot read standard input: Bad file descriptor";
        QTest::newRow("output on a full device") << "echo G1 | \"$CLI\" process > /dev/full" << 1
                                                 << "cannot write standard output: No space left on device";
        QTest::newRow("check's report on a full device")
            << "\"$CLI\" check --from pc --to vm /dev/null /dev/null > /dev/full" << 1
            << "cannot write standard output: No space left on device";
        QTest::newRow("check's report on a closed output")
            << "\"$CLI\" check --from pc --to vm /dev/null /dev/null >&-" << 1
            << "cannot write standard output: Bad file descriptor";
        // /dev/zero has no end and no size to check beforehand. The limit must be applied to the
        // data as they come in, which is why the message differs from the one for a file of known
        // size.
        QTest::newRow("endless input stops at the limit")
            << "PRELVAN_MAX_TEXT_BYTES=100000 \"$CLI\" process /dev/zero" << 2
            << "cannot read file /dev/zero: the data pass the limit of 100000 bytes";
        // It used to die of SIGPIPE without a word (status 141).
        QTest::newRow("-o FIFO whose reader goes away")
            << "mkfifo \"$DIR/f\" && { head -c 1 \"$DIR/f\" > /dev/null & } && "
               "yes G1X1 | head -n 300000 | \"$CLI\" process -o \"$DIR/f\""
            << 1 << "f: Broken pipe";
        // Standard input has no name to compare with the parts: its file is compared.
        const QString splitOfPartOne = "mkdir \"$DIR/p\" && printf 'A\\nB\\n' > \"$DIR/p/1.txt\" && "
                                       "\"$CLI\" split --size 0 --output-dir \"$DIR/p\" < %1; s=$?; "
                                       "printf 'A\\nB\\n' | cmp -s - \"$DIR/p/1.txt\" || s=99; exit $s";
        // The variable s keeps the status of the split while cmp compares the part file with its
        // original content; a changed file turns the status into 99. The expected 1 thus proves
        // both the refusal and the untouched file.
        QTest::newRow("split of standard input that is part 1")
            << splitOfPartOne.arg("\"$DIR/p/1.txt\"") << 1
            << "standard input is part file 1.txt of the output folder, which the split would overwrite";
        // The counterpart: with its input outside the output folder, the same split has to
        // succeed.
        QTest::newRow("split of standard input from another file")
            << "printf 'A\\nB\\n' > \"$DIR/in.nc\" && mkdir \"$DIR/p\" && "
               "\"$CLI\" split --size 0 --output-dir \"$DIR/p\" < \"$DIR/in.nc\""
            << 0 << "";
    }
    void standardStreamFaults()
    {
        QFETCH(QString, shell);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CLI", PRELVAN_CLI);
        // Passing both paths through the environment lets the quoted variables take names with
        // blanks without escaping.
        env.insert("DIR", dir.path());
        sh.setProcessEnvironment(env);
        sh.start("/bin/sh", {"-c", shell});
        // The time limit of one minute turns a program that hangs, say on endless input, into a
        // failed test.
        QVERIFY(sh.waitForFinished(60000));
        const QString err = QString::fromUtf8(sh.readAllStandardError());
        QCOMPARE(sh.exitCode(), code);
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    void helpDocumentsEverything()
    {
        const CliResult r = runCliWith({"--help"});
        QCOMPARE(r.code, 0);
        // The word doubles as the failure message, so a failing run tells which one the help text
        // lacks.
        for (const char* word : {"pc-mayak", "mayak-vm", "Exit status", "--version", "Files:"})
            QVERIFY2(r.out.find(word) != std::string::npos, word);
    }
};

// No application object is created. The process above is awaited with waitForFinished, which works
// without an event loop.
QTEST_APPLESS_MAIN(tst_Cli)
#include "tst_Cli.moc"
