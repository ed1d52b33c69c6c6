/*
 * Checks the about box inside the whole program: its fixed labels, the version title it shows and
 * the state it is left in after closing. The box is modal, so a test queues a function in
 * dialogs.modalActions first and only then triggers the command; the function looks at the box or
 * clicks in it while it is up. Each test builds its own Program, so a changed label does not reach
 * the next test.
 */
#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/ProgramBody.h"

#include "GuiFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace prelvan;

namespace {

struct Program : GuiFixture {
    TAboutBox& box = *app->AboutBox;
};

} // namespace

class tst_AboutBox : public QObject {
    Q_OBJECT
private slots:
    void fixedTexts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("product caption") << "ProductName" << QStringLiteral("Название продукта ");
        QTest::newRow("product name") << "Label1" << QStringLiteral("Прелван");
        QTest::newRow("version caption") << "Version" << QStringLiteral("Версия");
        QTest::newRow("author caption") << "AuthorCaption" << QStringLiteral("Автор");
        QTest::newRow("address caption") << "Comments" << QStringLiteral("Адрес");
        QTest::newRow("authors") << "Label3" << QStringLiteral("Команда Прелван");
        QTest::newRow("address") << "Label4" << QStringLiteral("Команда Прелван");
    }
    void fixedTexts()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        Program p;
        const auto* label = p.box.findChild<QLabel*>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), text);
    }

    void versionMenuShowsTheBoxModallyWithTheTitle()
    {
        Program p;
        QCOMPARE(p.box.windowTitle(), QStringLiteral("Версия"));
        QCOMPARE(p.box.size(), QSize(298, 213));
        QVERIFY(p.box.OKButton->isDefault());
        QVERIFY(!p.box.isVisible());

        QString shownVersion;
        // Must be queued before trigger(), which comes back only when the showing is over. A
        // failed QCOMPARE in here leaves the lambda, not the test, so the version text is carried
        // out and compared below.
        p.dialogs.modalActions.push_back([&](QDialog& window) {
            QCOMPARE(&window, static_cast<QDialog*>(&p.box));
            shownVersion = p.box.Label2->text();
            p.box.OKButton->click();
        });
        ui<QAction>(*p.app->Form1, "Versia")->trigger();
        QCOMPARE(shownVersion, QStringLiteral("Прелван 1.6"));
        QCOMPARE(p.box.result(), int(QDialog::Accepted));
        QVERIFY(!p.box.isVisible());

        // Every showing puts the title back.
        p.box.Label2->setText(QStringLiteral("1.2"));
        p.dialogs.modalActions.push_back([&](QDialog&) { shownVersion = p.box.Label2->text(); });
        ui<QAction>(*p.app->Form1, "Versia")->trigger();
        QCOMPARE(shownVersion, QStringLiteral("Прелван 1.6"));
    }

    // The design text "1.2" must never reach the screen.
    void titleIsInPlaceBeforeTheFirstPaint()
    {
        Program p;
        struct FirstPaint : QObject {
            QString text;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                // A null string means that no paint has been seen yet, so later paints cannot
                // overwrite the first text.
                if (event->type() == QEvent::Paint && text.isNull())
                    text = static_cast<QLabel*>(watched)->text();
                // False passes the event on, so the label still paints itself.
                return false;
            }
        } firstPaint;
        p.box.Label2->installEventFilter(&firstPaint);
        // grab() renders the box into a pixmap, which makes the label paint without waiting for
        // the screen.
        p.dialogs.modalActions.push_back([&](QDialog&) { p.box.grab(); });
        p.app->Form1->VersiaClick();
        QCOMPARE(firstPaint.text, QStringLiteral("Прелван 1.6"));
    }
};

QTEST_MAIN(tst_AboutBox)
#include "tst_AboutBox.moc"
