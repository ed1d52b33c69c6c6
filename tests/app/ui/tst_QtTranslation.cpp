/*
 * Installs Qt's Russian translation and looks up one text from each of several common dialogs,
 * given by its translation context and English source, to compare it with the Russian expected in
 * the data row.
 */
#include "app/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QtTest>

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
        // Being static, this runs for the first row alone; later rows reuse the result and don't
        // install the translator again.
        static const bool installed = prelvan::installQtTranslation(*QCoreApplication::instance());
        QVERIFY2(installed, "Qt's Russian translation (qtbase_ru.qm) is not installed");
        // A lookup that finds nothing returns the source text, so a missing entry fails here by
        // showing the English words.
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), russian);
    }
};

QTEST_MAIN(tst_QtTranslation)
#include "tst_QtTranslation.moc"
