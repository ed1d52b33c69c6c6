/*
 * Tests the two-step way to write several files: add() takes the text of each file, and commit()
 * puts what was added in place. Each test seeds a temporary folder with writeFile and then
 * compares the folder's list of names and the bytes of its files. The cases are a full commit, a
 * batch destroyed without a commit, and a commit after one add() has failed.
 */
#include "files/FileBatch.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace prelvan;

namespace {

FilePath pathOf(const QString& name)
{
    return FilePath(QFile::encodeName(name).toStdString());
}

QString nameOf(const FileResult& result)
{
    return QFile::decodeName(result.path.c_str());
}

// Without QDir::Hidden, names that begin with a dot are not listed. Sorting by name lets the
// result be compared with a literal list.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

class tst_FileBatch : public QObject {
    Q_OBJECT
private slots:
    void commitPutsEveryFileInPlace()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("1.txt"), "old one");
        writeFile(dir.filePath("3.txt"), "not in the batch");
        FileBatch batch;
        QVERIFY(batch.add(pathOf(dir.filePath("1.txt")), "new one", SpecialTarget::Refuse).ok);
        // The length is passed because the text begins with a zero byte: a view made from the bare
        // literal would end there and be empty.
        QVERIFY(batch
                    .add(pathOf(dir.filePath("2.txt")), std::string_view("\x00\xFF\r\n", 4),
                         SpecialTarget::Refuse)
                    .ok);
        // Nothing is in place before the commit.
        QCOMPARE(readFile(dir.filePath("1.txt")), QByteArray("old one"));
        QVERIFY(!QFile::exists(dir.filePath("2.txt")));

        QVERIFY(batch.commit().ok);
        QCOMPARE(entries(dir.path()), (QStringList{"1.txt", "2.txt", "3.txt"}));
        QCOMPARE(readFile(dir.filePath("1.txt")), QByteArray("new one"));
        QCOMPARE(readFile(dir.filePath("2.txt")), QByteArray("\x00\xFF\r\n", 4));
        QCOMPARE(readFile(dir.filePath("3.txt")), QByteArray("not in the batch"));
    }

    void aBatchNeverCommittedLeavesTheFolderAsItWas()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("1.txt"), "old one");
        {
            // The inner braces destroy the batch before the checks, so they see what its
            // destructor leaves behind.
            FileBatch batch;
            QVERIFY(batch.add(pathOf(dir.filePath("1.txt")), "new one", SpecialTarget::Refuse).ok);
            QVERIFY(batch.add(pathOf(dir.filePath("2.txt")), "two", SpecialTarget::Refuse).ok);
        }
        QCOMPARE(entries(dir.path()), QStringList{"1.txt"});
        QCOMPARE(readFile(dir.filePath("1.txt")), QByteArray("old one"));
    }

    void failuresNameTheFile()
    {
        QTemporaryDir dir;
        FileBatch batch;
        QVERIFY(batch.add(pathOf(dir.filePath("1.txt")), "one", SpecialTarget::Refuse).ok);
        const FileResult missing =
            batch.add(pathOf(dir.filePath("no/such/folder/2.txt")), "two", SpecialTarget::Refuse);
        QVERIFY(!missing.ok);
        QVERIFY2(nameOf(missing).endsWith("no/such/folder/2.txt"), qPrintable(nameOf(missing)));
        // What was added before the failure can still be put in place.
        QVERIFY(batch.commit().ok);
        QCOMPARE(entries(dir.path()), QStringList{"1.txt"});
    }
};

QTEST_APPLESS_MAIN(tst_FileBatch)
#include "tst_FileBatch.moc"
