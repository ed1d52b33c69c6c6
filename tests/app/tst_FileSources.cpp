/*
 * Checks the ways a file gets into the editor: the Open command, the recent-files menu, a start-up
 * argument and a drop. Each test works with a fresh GuiFixture; where files are needed they are
 * written to its folder, and dialog answers are queued in f.dialogs before the step that asks for
 * them. The outcome is read from the editor text, the current file and the messages, errors and
 * questions recorded there.
 */
#include "GuiFixture.h"
#include "TestFiles.h"

#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

using namespace prelvan;

namespace {

using Answer = prelvan::Dialogs::Answer;

// The files of the recent-files menu, top to bottom.
QStringList recentFiles(TForm1& form)
{
    QStringList files;
    // The path is taken from the action's data, because the visible label also carries a number
    // and a shortcut mark.
    for (QAction* item : ui<QMenu>(form, "RecentFiles")->actions())
        files << item->data().toString();
    return files;
}

// Returns null for a path that is not in the menu. The tests trigger the result directly, so they
// may ask only for files that are listed.
QAction* recentItem(TForm1& form, const QString& path)
{
    for (QAction* item : ui<QMenu>(form, "RecentFiles")->actions())
        if (item->data().toString() == path)
            return item;
    return nullptr;
}

QString makeFile(GuiFixture& f, const QString& name, const QByteArray& content)
{
    const QString path = f.dir.filePath(name);
    writeFile(path, content);
    return path;
}

void open(GuiFixture& f, const QString& path)
{
    // Must be set before OpenClick, which asks for the file name while it runs.
    f.dialogs.openNames = {path};
    f.form().OpenClick();
}

// Drops the files on a widget as a file manager would.
bool drop(QWidget& target, const QList<QUrl>& urls)
{
    // The events only point to this object and do not own it, so it has to outlive both of them.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // Qt sends no drop to a widget that refused the drag, so the helper stops here too. False
    // therefore means refused at either stage.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &dropped);
    return dropped.isAccepted();
}

} // namespace

class tst_FileSources : public QObject {
    Q_OBJECT
private slots:
    void recentFilesNewestFirstAtMostEight()
    {
        GuiFixture f;
        QVERIFY(!ui<QMenu>(f.form(), "RecentFiles")->isEnabled());
        QStringList paths;
        // Each file holds its own number, so the text alone tells which one is open: paths[4] is
        // p5.nc with "N5".
        for (int i = 1; i <= 10; ++i)
            paths << makeFile(f, QString("p%1.nc").arg(i), "N" + QByteArray::number(i) + "\r\n");
        for (const QString& path : paths)
            open(f, path);
        // Opened in the order p1 to p10, so p10 is on top, and p1 and p2 have dropped off the end.
        QCOMPARE(recentFiles(f.form()), (QStringList{paths[9], paths[8], paths[7], paths[6], paths[5],
                                                     paths[4], paths[3], paths[2]}));
        QVERIFY(ui<QMenu>(f.form(), "RecentFiles")->actions().front()->text().startsWith("&1 "));

        // Choosing one opens it and brings it to the top, once.
        recentItem(f.form(), paths[4])->trigger();
        QCOMPARE(f.text(), std::string("N5\r\n"));
        // paths[4] stood sixth and moves to the top while the others keep their order. The size
        // stays 8 because the old entry is removed, not repeated.
        QCOMPARE(recentFiles(f.form()).mid(0, 3), (QStringList{paths[4], paths[9], paths[8]}));
        QCOMPARE(recentFiles(f.form()).size(), 8);

        // A file saved under a new name joins the list too.
        f.dialogs.saveNames = {f.dir.filePath("saved.nc")};
        f.form().SaveClick();
        QCOMPARE(recentFiles(f.form()).front(), f.dir.filePath("saved.nc"));

        // The list is kept with the settings: the next start shows it.
        const QStringList before = recentFiles(f.form());
        // The form is fetched anew through f.form() after this, not held in a reference across the
        // restart.
        f.restart();
        QCOMPARE(recentFiles(f.form()), before);
    }

    void missingRecentFileIsDroppedWithAMessage()
    {
        GuiFixture f;
        const QString gone = makeFile(f, "gone.nc", "N1\r\n");
        const QString kept = makeFile(f, "kept.nc", "N2\r\n");
        open(f, gone);
        open(f, kept);
        QFile::remove(gone);
        recentItem(f.form(), gone)->trigger();
        QCOMPARE(f.dialogs.messages.size(), 1);
        // The message shows the path with the separators of the platform, while the menu data
        // keeps Qt's forward slashes.
        QVERIFY(f.dialogs.messages.front().contains(QDir::toNativeSeparators(gone)));
        QCOMPARE(recentFiles(f.form()), QStringList{kept});
        QCOMPARE(f.text(), std::string("N2\r\n")); // the open text is untouched
        QCOMPARE(f.form().currentFile(), kept);
    }

    void startUpFileOpensAsOpenWould_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("errors");
        // The first argument is the program's own name, as in argv, so the file is the second.
        QTest::newRow("file relative to the current folder")
            << QStringList{"prelvan", "start.nc"} << QByteArray("N7\r\nN8\r\n") << 0;
        QTest::newRow("no file named") << QStringList{"prelvan"} << QByteArray() << 0;
        QTest::newRow("missing file is reported")
            << QStringList{"prelvan", "nowhere.nc"} << QByteArray() << 1;
    }
    void startUpFileOpensAsOpenWould()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, text);
        QFETCH(int, errors);
        GuiFixture f;
        // Written with bare LF, while the expected text has CRLF: opening has to convert the line
        // ends.
        makeFile(f, "start.nc", "N7\nN8\n");
        const QString before = QDir::currentPath();
        QDir::setCurrent(f.dir.path());
        f.app->openStartupFile(arguments);
        // Restored before the checks, because a failing QCOMPARE leaves the function at once and
        // the following rows would start in the wrong folder.
        QDir::setCurrent(before);
        QCOMPARE(QByteArray::fromStdString(f.text()), text);
        QCOMPARE(f.dialogs.errors.size(), errors);
        QCOMPARE(f.dialogs.questions.size(), 0);
        if (!text.isEmpty()) {
            QCOMPARE(f.form().currentFile(), f.dir.filePath("start.nc"));
            QCOMPARE(ui<QLabel>(f.form(), "Panel1")->text(), QStringLiteral("1"));
            // Converting the line ends while loading must not count as a change by the user.
            QVERIFY(!f.form().hasUnsavedChanges());
        }
    }

    // A file dropped on the window, or on the editor in it, opens (asking first about unsaved
    // changes); the editor does not get the file's name as text.
    void droppedFileOpens_data()
    {
        QTest::addColumn<bool>("onEditor");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opens");
        // No question is expected in the first two rows. Cancel is queued all the same, so a
        // question asked by mistake would keep the file from opening and fail the row.
        QTest::newRow("on the window") << false << false << int(Answer::Cancel) << true;
        QTest::newRow("on the editor") << true << false << int(Answer::Cancel) << true;
        QTest::newRow("unsaved text, No") << true << true << int(Answer::No) << true;
        QTest::newRow("unsaved text, Отмена") << false << true << int(Answer::Cancel) << false;
    }
    void droppedFileOpens()
    {
        QFETCH(bool, onEditor);
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(bool, opens);
        GuiFixture f;
        const QString path = makeFile(f, "dropped.nc", "N9\r\n");
        // Real key presses make the text count as unsaved, which is what brings up the question.
        if (typed)
            QTest::keyClicks(&f.memo(), "N1");
        f.dialogs.choices = {Answer(answer)};
        // In a scroll area such as the editor the mouse and drop events arrive at the viewport, so
        // the drop is sent there.
        QWidget& target = onEditor ? *f.memo().viewport() : static_cast<QWidget&>(f.form());
        // The drop is accepted even in the row answered with Cancel; only the text and the current
        // file show that nothing was opened.
        QVERIFY(drop(target, {QUrl::fromLocalFile(path)}));
        QCOMPARE(f.dialogs.questions.size(), typed ? 1 : 0);
        QCOMPARE(QByteArray::fromStdString(f.text()), opens ? QByteArray("N9\r\n") : QByteArray("N1"));
        // Typed text has no file behind it, so after Cancel the name is still empty.
        QCOMPARE(f.form().currentFile(), opens ? path : QString());
    }

    void dragWithoutAFileIsNotTaken()
    {
        GuiFixture f;
        // The link ends in .nc but is no local file, so neither the name nor the mere presence of
        // a URL may be enough to accept it.
        QVERIFY(!drop(f.form(), {QUrl("https://example.org/prog.nc")}));
        QVERIFY(f.memo().isEmpty());
    }
};

QTEST_MAIN(tst_FileSources)
#include "tst_FileSources.moc"
