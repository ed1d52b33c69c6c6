// Times the main window's commands on a large program, headless, each against the time the editor
// widget itself needs to take the same text.
//   prelvan-gui-bench --input FILE [--screenshot PNG]
#include "ScriptedDialogs.h"
#include "app/MemoEditor.h"
#include "app/Project1.h"
#include "app/Unit1.h"
#include "platform/Cp1251.h"
#include "platform/TextFile.h"
#include "processing/Unit2.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

double secondsOf(const std::function<void()>& action)
{
    QElapsedTimer clock;
    clock.start();
    action();
    return double(clock.nsecsElapsed()) / 1e9;
}

void row(const char* job, double ours, double editor)
{
    std::printf("%-30s %9.3fs %9.3fs %6.2fx\n", job, ours, editor, ours / editor);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QString input, screenshot;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (QByteArray(argv[i]) == "--input")
            input = QString::fromLocal8Bit(argv[i + 1]);
        else if (QByteArray(argv[i]) == "--screenshot")
            screenshot = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (input.isEmpty()) {
        std::fprintf(stderr, "usage: prelvan-gui-bench --input FILE [--screenshot PNG]\n");
        return 2;
    }
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Project1 app(dialogs, ProgramPlaces{dir.filePath("parts"), dir.filePath("settings.ini")});
    TForm1& form = *app.Form1;
    form.show();
    QCoreApplication::processEvents();

    std::string bytes;
    if (!prelvan::readBytes(input, bytes).ok)
        return 1;
    // The editor's own time to take the text, as UTF-8 straight into the widget.
    const QByteArray utf8 = prelvan::cp1251ToUtf8(bytes);
    const double editorTakes = secondsOf([&] {
        form.memo1->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        form.memo1->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()),
                                  utf8.constData());
        QCoreApplication::processEvents();
    });
    form.memo1->SendScintilla(QsciScintillaBase::SCI_CLEARALL);

    std::printf("%-30s %10s %10s %7s\n", "GUI action", "prelvan", "editor", "ratio");
    dialogs.openNames = {input};
    row("Open", secondsOf([&] {
            form.ToolButton1Click();
            QCoreApplication::processEvents();
        }),
        editorTakes);
    app.Form2->PC_MAYAK->setChecked(true);
    row("Run with PC-MAYAK conversion", secondsOf([&] {
            form.ObrabotkaClick();
            QCoreApplication::processEvents();
        }),
        editorTakes);
    dialogs.saveNames = {dir.filePath("saved.nc")};
    row("Save", secondsOf([&] { form.ToolButton2Click(); }), editorTakes);
    if (!dialogs.errors.isEmpty())
        std::fprintf(stderr, "error: %s\n", qPrintable(dialogs.errors.join('\n')));

    if (!screenshot.isEmpty()) {
        form.memo1->setProgramText(std::string_view(bytes).substr(0, 2000));
        QCoreApplication::processEvents();
        form.grab().save(screenshot);
    }
    return 0;
}
