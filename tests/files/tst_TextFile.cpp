/*
 * Tests reading, writing and line break normalization on real files, FIFOs, devices and small
 * mounts. Most tests make a temporary folder, put something under the target name, call writeBytes
 * or readBytes, and then check both the returned FileResult and what the folder holds, temporary
 * files included. Replacement is run through replaceFile as a single write and as a batch of one,
 * so that both ways are held to the same results. Cancelling is tested with StopAt, whose count
 * also pins down how often the code asks.
 */
#include "files/TextFile.h"

#include "files/FileBatch.h"

#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Uses lstat, so a symbolic link is described as itself and S_ISLNK can be tested. The result of
// the call is not checked: for a name that is not there the struct stays all zeros.
struct stat statOf(const FilePath& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st;
}

// A failed read gives a marker text, so it cannot be mistaken for an empty file when compared with
// the expected text.
std::string readAll(const FilePath& path)
{
    std::string bytes;
    return readBytes(path, bytes).ok ? bytes : "<unreadable>";
}

// What is in a folder besides . and .., hidden names included.
QStringList entriesOf(const QString& folder)
{
    // QDir::System brings in FIFOs, devices and dangling links, and QDir::Hidden the temporary
    // files, whose names begin with a dot.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A pid that ran and ended.
pid_t endedPid()
{
    // The child leaves through _exit, so it runs none of the exit handlers and flushes none of the
    // buffers copied from the test. Waiting for it reaps it: until then the pid would still belong
    // to a zombie and count as existing.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Replaces a file the way the window's Save and -o do, or as one part of a split.
FileResult replaceFile(bool batch, const FilePath& path, std::string_view bytes)
{
    if (!batch)
        return writeBytes(path, bytes, SpecialTarget::Refuse);
    FileBatch files;
    // A failed add() is returned as it is, and commit() is not reached; the batch then goes out of
    // scope uncommitted.
    const FileResult added = files.add(path, bytes, SpecialTarget::Refuse);
    if (!added.ok)
        return added;
    FileResult committed = files.commit();
    // Stale files are counted in the result of add(). The count is carried over so that a caller
    // finds it in the same field for a single write and for a batch.
    committed.staleRemoved = added.staleRemoved;
    return committed;
}

// Says yes from its `stopAt`-th question on, and counts the questions.
struct StopAt {
    int stopAt;
    // The counter is shared, not copied: a StopAt handed on by value still counts into the integer
    // that the test reads afterwards. Each StopAt made anew gets its own counter, starting at 0.
    std::shared_ptr<int> asked = std::make_shared<int>(0);
    // With stopAt 2 the first question makes the count 1 and gets no, the second makes it 2 and
    // gets yes. The operator can be const because the pointer stays the same and just the integer
    // behind it changes.
    bool operator()() const { return ++*asked >= stopAt; }
};

// Sets the read limit for the life of the object.
struct TextLimit {
    // The environment belongs to the whole process, so the limit must not outlive its test. The
    // destructor also runs when a failed check returns early; it removes the variable and does not
    // bring back an earlier value.
    explicit TextLimit(const QByteArray& bytes) { qputenv("PRELVAN_MAX_TEXT_BYTES", bytes); }
    ~TextLimit() { qunsetenv("PRELVAN_MAX_TEXT_BYTES"); }
};

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which runs once per row.
// Cases that create a device, change an owner or mount a file system are skipped when the system
// does not permit it.
class tst_TextFile : public QObject {
    Q_OBJECT
private slots:
    void normalizesEveryBreakToCrLf_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("CR LF stays") << QByteArray("A\r\nB") << QByteArray("A\r\nB");
        QTest::newRow("lone LF") << QByteArray("A\nB\n") << QByteArray("A\r\nB\r\n");
        QTest::newRow("lone CR") << QByteArray("A\rB") << QByteArray("A\r\nB");
        // The two bytes form one break just in the order CR LF. Here the LF ends a line and the CR
        // after it ends another, empty one.
        QTest::newRow("LF CR is two") << QByteArray("A\n\rB") << QByteArray("A\r\n\r\nB");
        // The first CR is followed by another CR and so stands alone; the second pairs with the
        // LF. Three bytes in make two breaks out.
        QTest::newRow("CR CR LF") << QByteArray("\r\r\n") << QByteArray("\r\n\r\n");
    }
    void normalizesEveryBreakToCrLf()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(QByteArray::fromStdString(normalizeLineBreaks(std::string_view(in.constData(), in.size()))),
                 out);
    }

    void writeThenReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.nc");
        // The explicit length keeps the zero byte and the byte after it; without it the string
        // would end after the line break, at 4 bytes.
        const std::string bytes("N1\r\n\x00\xFF", 6);
        QVERIFY(writeBytes(pathOf(path), bytes, SpecialTarget::Refuse).ok);
        std::string back;
        QVERIFY(readBytes(pathOf(path), back).ok);
        QCOMPARE(back, bytes);
    }

    void failuresNameTheFile()
    {
        QTemporaryDir dir;
        std::string bytes;
        const FileResult read = readBytes(pathOf(dir.filePath("none.nc")), bytes);
        QVERIFY(!read.ok);
        QCOMPARE(read.action, FileAction::Open);
        QCOMPARE(nameOf(read), dir.filePath("none.nc"));
        // Here the folder is missing, not the file. The failure is reported as a Write with the
        // system's ENOENT, while the read above fails as an Open.
        const FileResult written =
            writeBytes(pathOf(dir.filePath("no/such/folder/a.nc")), "x", SpecialTarget::Refuse);
        QVERIFY(!written.ok);
        QCOMPARE(written.action, FileAction::Write);
        QVERIFY(nameOf(written).endsWith("no/such/folder/a.nc"));
        QCOMPARE(written.problem, FileProblem::System);
        QCOMPARE(written.error, ENOENT);
        QCOMPARE(QString::fromStdString(written.systemReason()), QStringLiteral("No such file or directory"));
    }

    // A FIFO or a device under the name is fed (command line) or refused (windows), never replaced
    // by a regular file: as root the old rename turned /dev/null into one.
    void specialTargetsAreNeverReplaced_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<bool>("writeThrough");
        QTest::newRow("FIFO written through") << true << true;
        QTest::newRow("FIFO refused") << true << false;
        QTest::newRow("character device written through") << false << true;
        QTest::newRow("character device refused") << false << false;
    }
    void specialTargetsAreNeverReplaced()
    {
        QFETCH(bool, fifo);
        QFETCH(bool, writeThrough);
        QTemporaryDir dir;
        const FilePath path = pathOf(dir.filePath("target"));
        if (fifo)
            QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
        else if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) // a null device of our own
            QSKIP("creating a device needs root");
        // The read end is opened first, without blocking, so that this one thread can do both
        // sides: the open returns although there is no writer yet, and a writer then finds a
        // reader and need not wait. The four bytes fit in the pipe's buffer until they are read
        // below.
        const int reader = fifo ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const FileResult written =
            writeBytes(path, "N1\r\n", writeThrough ? SpecialTarget::WriteThrough : SpecialTarget::Refuse);
        QCOMPARE(written.ok, writeThrough);
        if (!writeThrough)
            QCOMPARE(written.problem, FileProblem::NotARegularFile);
        if (fifo) {
            char got[16] = {};
            QCOMPARE(::read(reader, got, sizeof got), writeThrough ? 4 : 0); // 0: no writer ever came
            ::close(reader);
        }
        const mode_t type = statOf(path).st_mode & S_IFMT;
        QCOMPARE(type, fifo ? mode_t(S_IFIFO) : mode_t(S_IFCHR));
        // The single entry is the special file itself, so no temporary file was left beside it.
        // FIFOs and devices are listed because of QDir::System.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 1);
    }

    void symbolicLinkIsFollowedAndKept()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("real"));
        const FilePath target = pathOf(dir.filePath("real/prog.nc"));
        const FilePath link = pathOf(dir.filePath("link.nc"));
        QVERIFY(writeBytes(target, "old", SpecialTarget::Refuse).ok);
        QCOMPARE(::chmod(target.c_str(), 0640), 0);
        // The link's text is relative and is resolved from the folder that holds the link, not
        // from the working directory of the test.
        QCOMPARE(::symlink("real/prog.nc", link.c_str()), 0);
        QVERIFY(writeBytes(link, "new", SpecialTarget::Refuse).ok);
        QVERIFY(S_ISLNK(statOf(link).st_mode));
        QCOMPARE(readAll(target), std::string("new"));
        // The mask keeps the permission bits and drops the file type. The 0640 set above must
        // survive the new contents.
        QCOMPARE(statOf(target).st_mode & 07777, mode_t(0640));
        // A link to a file not there yet creates it, as shell redirection would.
        const FilePath dangling = pathOf(dir.filePath("dangling.nc"));
        // At this point real/new.nc does not exist, so the link dangles; the write has to create
        // the file in the folder the link points into.
        QCOMPARE(::symlink("real/new.nc", dangling.c_str()), 0);
        QVERIFY(writeBytes(dangling, "made", SpecialTarget::Refuse).ok);
        QVERIFY(S_ISLNK(statOf(dangling).st_mode));
        QCOMPARE(readAll(pathOf(dir.filePath("real/new.nc"))), std::string("made"));
        QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files | QDir::Hidden).size(),
                 2); // no temporary left
    }

    // A single write and a part of a batch replace a file by one rule.
    void replacementRule_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("existing"); // what stands under the name before the write
        QTest::addColumn<QString>("refusal");  // the reason of a refused write, "" when it is done
        // Each case is added twice, once per way of writing, and the prefix keeps the row names
        // apart in the test's output.
        for (const bool batch : {false, true}) {
            const char* engine = batch ? "batch: " : "single: ";
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow((engine + std::string(name)).c_str());
            };
            row("new file") << batch << "nothing"
                            << "";
            row("mode kept") << batch << "file 0640"
                             << "";
            row("link followed and kept") << batch << "link to file 0640"
                                          << "";
            row("owner kept") << batch << "file of another owner"
                              << "";
            row("read-only file refused, root included") << batch << "file 0444"
                                                         << "read-only";
            // In 0466 the owner may just read, while group and others may also write. The refusal
            // shows that the owner's bit decides, not whether some write bit is set.
            row("owner may not write, others may: refused") << batch << "file 0466"
                                                            << "read-only";
            row("missing folder") << batch << "no folder"
                                  << "No such file or directory";
        }
    }
    void replacementRule()
    {
        QFETCH(bool, batch);
        QFETCH(QString, existing);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const FilePath file = pathOf(dir.filePath("real.nc"));
        FilePath name = file;
        // In this row name and file differ: the write goes to none/real.nc, and no folder none is
        // ever made.
        if (existing == "no folder")
            name = pathOf(dir.filePath("none/real.nc"));
        if (existing.startsWith("file") || existing.startsWith("link")) {
            QVERIFY(writeBytes(file, "old", SpecialTarget::Refuse).ok);
            // The mode is chosen by the end of the row's text, and whatever does not name 0444 or
            // 0466 gets 0640, the row with another owner included.
            const mode_t mode = existing.endsWith("0444") ? 0444 : existing.endsWith("0466") ? 0466 : 0640;
            QCOMPARE(::chmod(file.c_str(), mode), 0);
        }
        if (existing.startsWith("link")) {
            name = pathOf(dir.filePath("link.nc"));
            QCOMPARE(::symlink("real.nc", name.c_str()), 0);
        }
        const bool foreignOwner = existing == "file of another owner";
        if (foreignOwner && ::chown(file.c_str(), 4321, 4321) != 0)
            QSKIP("giving a file to another owner needs root");
        if (refusal == "read-only" && ::geteuid() != 0)
            QSKIP("a read-only file is refused for root too: this needs the test to run as root");
        // Taken after chmod and chown, so it holds the state that the write has to keep. In the
        // rows without a file it is all zeros and is not compared.
        const struct stat before = statOf(file);

        const FileResult written = replaceFile(batch, name, "new");
        QCOMPARE(written.ok, refusal.isEmpty());
        if (!written.ok) {
            // A read-only refusal is recognized by its problem code; the missing folder is told by
            // the system's own words.
            if (refusal == "read-only")
                QCOMPARE(written.problem, FileProblem::ReadOnly);
            else
                QCOMPARE(QString::fromStdString(written.systemReason()), refusal);
            QCOMPARE(nameOf(written), QFile::decodeName(name.c_str()));
        }
        // A refused write leaves the same names as a successful one, so the list depends on the
        // starting state alone. For the missing folder it is empty: neither the folder nor a file
        // may appear.
        const QStringList expected = existing == "nothing" || existing.startsWith("file")
                                         ? QStringList{"real.nc"}
                                     : existing.startsWith("link") ? QStringList{"link.nc", "real.nc"}
                                                                   : QStringList{};
        QCOMPARE(entriesOf(dir.path()), expected); // no temporary file either way
        if (existing == "no folder")
            return;
        QCOMPARE(readAll(file), std::string(written.ok ? "new" : "old"));
        const struct stat after = statOf(file);
        if (existing != "nothing") {
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_uid, before.st_uid);
            QCOMPARE(after.st_gid, before.st_gid);
        }
        if (existing.startsWith("link"))
            QVERIFY(S_ISLNK(statOf(name).st_mode));
    }

    // A run killed before it could remove its temporary file leaves it; the next replacement of the
    // same file removes it, and only such ones.
    void staleTemporariesOfEndedRunsAreRemoved_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("single") << false;
        QTest::newRow("batch") << true;
    }
    void staleTemporariesOfEndedRunsAreRemoved()
    {
        QFETCH(bool, batch);
        QTemporaryDir dir;
        const std::string ended = std::to_string(endedPid());
        // A removable name consists of a dot, the target's name, the pid of an ended process, a
        // number and .tmp. Each name here breaks one of these conditions and must stay; pid 1 is
        // running for as long as the system is.
        const QStringList kept{
            ".out.nc.1.0.tmp",                                       // its process still runs
            QString::fromStdString(".other.nc." + ended + ".0.tmp"), // meant for another file
            QString::fromStdString(".out.nc." + ended + ".x.tmp"),   // not a name we make
            "out.nc." + QString::fromStdString(ended) + ".0.tmp",    // not hidden
        };
        const QString stale = QString::fromStdString(".out.nc." + ended + ".7.tmp");
        for (const QString& name : kept + QStringList{stale})
            writeFile(dir.filePath(name), "part of an earlier text");
        const FileResult written = replaceFile(batch, pathOf(dir.filePath("out.nc")), "new");
        QVERIFY(written.ok);
        // Exactly one, in both ways of writing: the four names in kept must not be counted either.
        QCOMPARE(written.staleRemoved, std::size_t(1));
        QStringList expected = kept + QStringList{"out.nc"};
        expected.sort();
        QCOMPARE(entriesOf(dir.path()), expected);
    }

    // A name in code page 1251 on a UTF-8 system is not valid UTF-8; it must reach the system as is.
    void nameThatIsNotUtf8()
    {
        QTemporaryDir dir;
        // The path is put together from bytes, not with pathOf, because a QString would not carry
        // the lone byte CF through unchanged. It is a UTF-8 lead byte with no continuation byte
        // after it.
        const FilePath path = FilePath(QFile::encodeName(dir.path()).toStdString() + "/out\xCF.nc");
        QVERIFY(writeBytes(path, "N1", SpecialTarget::Refuse).ok);
        QCOMPARE(::access(path.c_str(), F_OK), 0);
        QCOMPARE(readAll(path), std::string("N1"));
        std::string none;
        // The longer name does not exist, so the read fails, and the path in its result must hold
        // the same bytes, CF included.
        const FileResult missing = readBytes(FilePath(path.native() + "x"), none);
        QCOMPARE(missing.path.native(), path.native() + "x");
    }

    // The system's reason reaches the message on every write path.
    void fullDiskKeepsTheSystemsReason()
    {
        // Linux fails writes to /dev/full with ENOSPC. WriteThrough is needed because this is a
        // character device, which Refuse would turn down before a byte was written.
        const FileResult device =
            writeBytes(FilePath("/dev/full"), std::string(100000, 'x'), SpecialTarget::WriteThrough);
        QVERIFY(!device.ok);
        QCOMPARE(device.error, ENOSPC);

        // A file system too small for the text: the temporary file cannot be written, the old file stays.
        QTemporaryDir dir;
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        // The small file system is mounted over the temporary folder, so from here on names in dir
        // lead to it and its 64 KiB.
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small file system needs root");
        const FilePath path = pathOf(dir.filePath("prog.nc"));
        QVERIFY(writeBytes(path, "old", SpecialTarget::Refuse).ok);
        // 1 MiB is sixteen times what the file system holds, so the space runs out while the new
        // text is being written.
        const FileResult full = writeBytes(path, std::string(1 << 20, 'x'), SpecialTarget::Refuse);
        // The contents and the file count are taken before the unmount, since afterwards the
        // folder shows what lay under the mount. The checks wait until after it, because a failed
        // one returns at once and would leave the mount in place.
        const std::string after = readAll(path);
        const int leftovers = int(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size());
        ::umount2(mountPoint.constData(), MNT_DETACH);
        QVERIFY(!full.ok);
        QCOMPARE(full.error, ENOSPC);
        QCOMPARE(nameOf(full), dir.filePath("prog.nc"));
        QCOMPARE(after, std::string("old"));
        QCOMPARE(leftovers, 1);
    }

    void readLimit_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("problem");
        QTest::addColumn<quint64>("size");
        // The limit is inclusive: with 1000 set, 1000 bytes are read and 1001 are refused.
        QTest::newRow("file of exactly the limit") << "1000 bytes" << true << 0 << quint64(0);
        QTest::newRow("file above the limit names its size")
            << "1001 bytes" << false << int(FileProblem::FileTooLarge) << quint64(1001);
        // A device tells no size beforehand, so the problem is a different one and the reported
        // size stays 0.
        QTest::newRow("device without a size stops at the limit")
            << "/dev/zero" << false << int(FileProblem::DataTooLarge) << quint64(0);
    }
    void readLimit()
    {
        QFETCH(QString, source);
        QFETCH(bool, ok);
        QFETCH(int, problem);
        QFETCH(quint64, size);
        QTemporaryDir dir;
        FilePath path("/dev/zero");
        if (source != "/dev/zero") {
            path = pathOf(dir.filePath("prog.nc"));
            // The number before the space is the file's length, so "1001 bytes" gives 1001. The
            // file is written before the limit is set, which leaves the limit to act on the read
            // alone.
            QVERIFY(
                writeBytes(path, std::string(source.split(' ').front().toInt(), 'x'), SpecialTarget::Refuse)
                    .ok);
        }
        const TextLimit limit("1000");
        std::string bytes;
        const FileResult read = readBytes(path, bytes);
        QCOMPARE(read.ok, ok);
        if (!ok) {
            QCOMPARE(int(read.problem), problem);
            QCOMPARE(read.size, size);
            QCOMPARE(read.limit, quint64(1000));
        }
        // A refused read hands back nothing, not even the part of /dev/zero that came in before
        // the limit was reached.
        QCOMPARE(bytes.size(), ok ? std::size_t(1000) : 0);
    }

    // A sparse file far larger than memory is refused from its size, before anything is read.
    void hugeSparseFileIsRefusedBySize()
    {
        QTemporaryDir dir;
        const FilePath path = pathOf(dir.filePath("huge.nc"));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        // 60 GiB. The cast comes before the shift, since 60 << 30 does not fit in an int. The
        // ftruncate below sets this length without writing data, so the file takes up next to no
        // disk space.
        const off_t size = off_t(60) << 30;
        QCOMPARE(::ftruncate(fd, size), 0);
        ::close(fd);
        std::string bytes;
        const FileResult read = readBytes(path, bytes);
        QVERIFY(!read.ok);
        QCOMPARE(read.problem, FileProblem::FileTooLarge);
        QCOMPARE(read.size, quint64(size));
    }

    // A write stopped at any of its questions leaves the old file byte for byte and no temporary
    // file, whether the file is saved on its own or as one of a split's parts.
    void aStoppedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<int>("stopAt");
        // 10 MB go in three steps: questions 1 to 3 come before them, the 4th after the flush.
        QTest::newRow("save, before the first step") << false << 1;
        QTest::newRow("save, halfway") << false << 2;
        QTest::newRow("save, after the flush") << false << 4;
        QTest::newRow("part of a split, before it is put in place") << true << 1;
    }
    void aStoppedWriteLeavesTheOldFile()
    {
        QFETCH(bool, batch);
        QFETCH(int, stopAt);
        QTemporaryDir dir;
        const QString name = dir.filePath("program.nc");
        writeFile(name, "the old text\r\n");
        const std::string text(std::size_t(10) << 20, 'X');
        const StopAt stop{stopAt};
        if (batch) {
            FileBatch files;
            // add() is given no stop function, so the questions counted in this branch all come
            // from commit().
            QVERIFY(files.add(pathOf(name), text, SpecialTarget::Refuse).ok);
            QVERIFY_THROWS_EXCEPTION(Cancelled, files.commit(stop));
        } else {
            // Cancelling arrives as an exception and not as a FileResult that is not ok, so
            // callers that pass a stop function have to expect both.
            QVERIFY_THROWS_EXCEPTION(Cancelled, writeBytes(pathOf(name), text, SpecialTarget::Refuse, stop));
        }
        // Equality shows two things: the write got as far as the chosen question, and nothing was
        // asked again after the yes.
        QCOMPARE(*stop.asked, stopAt);
        QCOMPARE(readFile(name), QByteArray("the old text\r\n"));
        QCOMPARE(entriesOf(dir.path()), QStringList{"program.nc"});
    }

    void aWriteNeverStoppedIsWhole()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("program.nc");
        std::string text;
        // The numbered lines make each part of the text different, so a step that was lost,
        // repeated or put in the wrong place would show in the comparison.
        for (int i = 0; text.size() < (std::size_t(9) << 20); ++i) {
            text += 'N';
            text += std::to_string(i);
            text += " G1 X1\r\n";
        }
        const StopAt never{1 << 30};
        QVERIFY(writeBytes(pathOf(name), text, SpecialTarget::Refuse, never).ok);
        QCOMPARE(readAll(pathOf(name)), text);
        // A little over 9 MB also goes in three steps, which makes three questions and one more
        // after the flush. A change of the step size can change this count and the stopAt rows
        // above.
        QCOMPARE(*never.asked, 4);
    }

    void aStoppedReadThrows()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("program.nc");
        writeFile(name, QByteArray(std::size_t(9) << 20, 'X'));
        std::string bytes;
        const StopAt stop{2};
        QVERIFY_THROWS_EXCEPTION(Cancelled, readBytes(pathOf(name), bytes, stop));
        QCOMPARE(*stop.asked, 2);
        const StopAt never{1 << 30};
        // The string that the stopped read was given is used again; the exact size shows that
        // nothing from that read is left in front of the new bytes.
        QVERIFY(readBytes(pathOf(name), bytes, never).ok);
        QCOMPARE(bytes.size(), std::size_t(9) << 20);
        // StopAt{2} refuses at the second question, so the exception shows that normalizing asks
        // at least twice within 10000 line breaks.
        QVERIFY_THROWS_EXCEPTION(Cancelled, normalizeLineBreaks(std::string(10000, '\n'), StopAt{2}));
    }
};

// The slots run without an application object. The moc output is included below because a class
// with Q_OBJECT that is defined in a .cpp file needs it in the same file.
QTEST_APPLESS_MAIN(tst_TextFile)
#include "tst_TextFile.moc"
