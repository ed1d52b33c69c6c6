/*
 * Checks that texts which Qt and QScintilla show by themselves appear in Russian. Each test first
 * calls a shared helper that installs the translation into the running application, then asks for
 * texts through the ordinary Qt calls. The dialog texts are looked up by context and source text
 * from a data table, while the folder type and the editor menu are read from real objects.
 */
#include "widgets/QtTranslation.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

bool install()
{
    // The static runs the installation on the first call only, when the application object already
    // exists; later calls return the remembered result.
    static const bool installed = prelvan::installQtTranslation(*QCoreApplication::instance());
    return installed;
}

} // namespace

// Qt's own texts of the common dialogs come out in Russian once the translation is installed.
class tst_QtTranslation : public QObject {
    Q_OBJECT
private slots:
    void commonDialogsSpeakRussian_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("russian");
        QTest::newRow("message box button")
            << QByteArray("QPlatformTheme") << QByteArray("Cancel") << "Отмена";
        // The expected letters look like the Latin source but are different characters, so an
        // untranslated "OK" still fails.
        QTest::newRow("OK in Cyrillic letters") << QByteArray("QPlatformTheme") << QByteArray("OK") << "ОК";
        QTest::newRow("open dialog") << QByteArray("QFileDialog") << QByteArray("Open") << "Открыть";
        QTest::newRow("print dialog") << QByteArray("QPrintDialog") << QByteArray("Print") << "Печать";
        QTest::newRow("font dialog") << QByteArray("QFontDialog") << QByteArray("Select Font")
                                     << "Выбор шрифта";
        QTest::newRow("page set-up") << QByteArray("QPageSetupWidget") << QByteArray("Orientation")
                                     << "Ориентация";
    }
    void commonDialogsSpeakRussian()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, russian);
        QVERIFY2(install(), "Qt's Russian translation (qtbase_ru.qm) is not installed");
        // translate() returns the source text when it finds no translation, so a missing entry
        // shows up here as English.
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), russian);
    }

    // The type column of the file dialog, which Qt's own Russian texts leave in English.
    void aFolderIsAFolderInRussian()
    {
        install();
        const QTemporaryDir dir;
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(dir.path())), QStringLiteral("Папка"));
    }

    // The editor's context menu, for which QScintilla ships no Russian.
    void editorMenuSpeaksRussian()
    {
        install();
        QsciScintilla editor;
        // Declared after the editor, so the menu is destroyed first.
        const std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
        QVERIFY(menu);
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        // With no texts the loop below would check nothing and pass.
        QVERIFY(!texts.isEmpty());
        for (const QString& text : texts)
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(text));
    }
};

QTEST_MAIN(tst_QtTranslation)
#include "tst_QtTranslation.moc"
