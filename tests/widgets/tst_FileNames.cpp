/*
 * Compares whole Russian messages from fileMessage with the expected sentences. The results behind
 * them are made in two ways: writeFailure turns an errno value into one, and failed() fills one in
 * directly for the problems that have their own FileProblem value. Both use the same path, so
 * within a table the rows differ by the reason and, for failed(), by the action.
 */
#include "widgets/FileNames.h"

#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace prelvan;

namespace {

// Makes a failed result whose size is one above its limit. The two numbers differ so that a
// message quoting the wrong one is caught: 1001 may appear only as the file's size and 1000 only
// as the limit.
FileResult failed(FileAction action, FileProblem problem)
{
    FileResult result{false, action, FilePath("/tmp/a.nc"), problem};
    result.size = 1001;
    result.limit = 1000;
    return result;
}

} // namespace

class tst_FileNames : public QObject {
    Q_OBJECT
private slots:
    // The windows say the common system reasons in Russian and keep the system's own text for the
    // rest.
    void systemReasonsInTheWindows_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such file") << ENOENT << "нет такого файла или папки";
        QTest::newRow("permission denied") << EACCES << "нет доступа";
        QTest::newRow("operation not permitted") << EPERM << "нет доступа";
        QTest::newRow("no space") << ENOSPC << "нет места на диске";
        QTest::newRow("read-only file system") << EROFS << "файловая система только для чтения";
        QTest::newRow("is a folder") << EISDIR << "это папка";
        QTest::newRow("too many open files") << EMFILE << "открыто слишком много файлов";
        QTest::newRow("too many open files in the system") << ENFILE << "открыто слишком много файлов";
        QTest::newRow("file too large") << EFBIG << "файл слишком велик";
        // The expected text is asked for at run time, since it depends on the system and its
        // locale; strerror answers in the local 8-bit encoding.
        QTest::newRow("any other: the system's text") << EIO << QString::fromLocal8Bit(::strerror(EIO));
    }
    void systemReasonsInTheWindows()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(fileMessage(writeFailure(FilePath("/tmp/a.nc"), error)),
                 "Не удалось записать файл /tmp/a.nc: " + reason);
    }

    void ownReasonsInTheWindows_data()
    {
        // The enums travel as plain ints, which Qt Test columns take without registering a type,
        // and are cast back in the test.
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("file too large")
            << int(FileAction::Read) << int(FileProblem::FileTooLarge)
            << "Не удалось прочитать файл /tmp/a.nc: файл размером 1001 байт больше предела в 1000 байт";
        // Here only the limit is quoted, although the result carries a size as well.
        QTest::newRow("data too large")
            << int(FileAction::Read) << int(FileProblem::DataTooLarge)
            << "Не удалось прочитать файл /tmp/a.nc: данные больше предела в 1000 байт";
        QTest::newRow("read-only") << int(FileAction::Write) << int(FileProblem::ReadOnly)
                                   << "Не удалось записать файл /tmp/a.nc: файл только для чтения";
        QTest::newRow("device or pipe")
            << int(FileAction::Write) << int(FileProblem::NotARegularFile)
            << "Не удалось записать файл /tmp/a.nc: это не обычный файл, а устройство или канал; выберите "
               "другое имя";
        QTest::newRow("changed while read")
            << int(FileAction::Read) << int(FileProblem::ChangedWhileRead)
            << "Не удалось прочитать файл /tmp/a.nc: файл изменился во время чтения";
    }
    void ownReasonsInTheWindows()
    {
        QFETCH(int, action);
        QFETCH(int, problem);
        QFETCH(QString, message);
        QCOMPARE(fileMessage(failed(FileAction(action), FileProblem(problem))), message);
    }
};

QTEST_APPLESS_MAIN(tst_FileNames)
#include "tst_FileNames.moc"
