/*
 * Checks the text that cli::fileFailureText builds from a FileResult: the action picks the opening
 * words, the problem picks the reason, and the path stands between them. A row carries both enum
 * values as plain ints, and the test body adds the same path, error number and sizes to each.
 */
#include "cli/CliTexts.h"

#include <QtTest>

#include <cerrno>

using namespace prelvan;

// prelvan-cli's words for a file that failed, with the path's own bytes.
class tst_CliTexts : public QObject {
    Q_OBJECT
private slots:
    void fileFailures_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QByteArray>("message");
        // The byte \xCF followed by a dot is not valid UTF-8, so a path that was decoded and
        // encoded again on its way into the message would not match.
        QTest::newRow("system's reason")
            << int(FileAction::Open) << int(FileProblem::System)
            << QByteArray("cannot open file /tmp/\xCF.nc: No such file or directory");
        QTest::newRow("file too large")
            << int(FileAction::Read) << int(FileProblem::FileTooLarge)
            << QByteArray("cannot read file /tmp/\xCF.nc: the file of 1001 bytes is larger than the limit of "
                          "1000 bytes");
        QTest::newRow("data too large")
            << int(FileAction::Read) << int(FileProblem::DataTooLarge)
            << QByteArray("cannot read file /tmp/\xCF.nc: the data pass the limit of "
                          "1000 bytes");
        QTest::newRow("read-only") << int(FileAction::Write) << int(FileProblem::ReadOnly)
                                   << QByteArray("cannot write file /tmp/\xCF.nc: the file is read-only");
        QTest::newRow("device or pipe")
            << int(FileAction::Write) << int(FileProblem::NotARegularFile)
            << QByteArray("cannot write file /tmp/\xCF.nc: not a regular file but a device or a pipe");
        QTest::newRow("changed while read")
            << int(FileAction::Read) << int(FileProblem::ChangedWhileRead)
            << QByteArray("cannot read file /tmp/\xCF.nc: the file changed while it was read");
    }
    void fileFailures()
    {
        QFETCH(int, action);
        QFETCH(int, problem);
        QFETCH(QByteArray, message);
        // ENOENT and the two sizes are set for each row, though only some messages use them; a row
        // about a read-only file also shows that they do not leak into its text.
        FileResult failed{false, FileAction(action), FilePath("/tmp/\xCF.nc"), FileProblem(problem), ENOENT};
        failed.size = 1001;
        failed.limit = 1000;
        QCOMPARE(QByteArray::fromStdString(cli::fileFailureText(failed)), message);
    }
};

QTEST_APPLESS_MAIN(tst_CliTexts)
#include "tst_CliTexts.moc"
