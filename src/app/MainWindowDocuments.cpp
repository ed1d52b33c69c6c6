// The document commands of the main window: Open, Save, Clear and the total-lines counter.
#include "app/MainWindow.h"
#include "app/ProgramBody.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/LongAction.h"
#include "platform/MemoEditor.h"
#include "platform/TextFile.h"
#include "processing/ParametersWindow.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <memory>

void TForm1::ToolButton1Click()
{
    if (longAction_->isRunning())
        return;
    Indikator->setValue(0);
    setStatusPanelText(1, QString());
    memo1->clearText();

    const QString fileName = app_.dialogs().getOpenFileName(this);
    if (fileName.isEmpty()) {
        app_.Form2->enableConversions();
        app_.Form2->FormActivate();
        return;
    }
    struct Opened {
        prelvan::PreparedDocument document;
        QString error;
    };
    auto opened = std::make_shared<Opened>();
    const auto size = std::size_t(QFileInfo(fileName).size());
    opened->document = prelvan::PreparedDocument(*memo1);
    auto work = [fileName, opened](prelvan::ActionProgress& progress) {
        try {
            std::string bytes;
            const prelvan::FileResult read = prelvan::readBytes(fileName, bytes);
            if (!read.ok) {
                opened->error = read.error;
                return;
            }
            const std::string text = prelvan::normalizeLineBreaks(bytes);
            bytes = std::string();
            opened->document.appendCp1251(text, [&](int percent) { progress.setPercent(percent); });
        } catch (const std::exception& failure) {
            opened->error = QStringLiteral("Не удалось открыть файл %1: %2")
                                .arg(fileName, QString::fromUtf8(failure.what()));
        }
    };
    auto done = [this, fileName, opened] {
        if (!opened->error.isEmpty()) {
            app_.dialogs().reportError(this, opened->error);
            return;
        }
        memo1->showDocument(std::move(opened->document), false);
        Label1->setText(QFileInfo(fileName).absoluteFilePath());
        Label1->adjustSize();
        Panel2->setText(QStringLiteral("0"));
        Panel1->setText(QString::number(memo1->lineCount() - 1));
        app_.Form2->enableConversions();
        app_.Form2->FormActivate();
    };
    longAction_->start(size, QStringLiteral("Загрузка…"), work, done);
}

void TForm1::OpenClick()
{
    ToolButton1Click();
}

void TForm1::ToolButton2Click()
{
    if (longAction_->isRunning())
        return;
    const QString fileName = app_.dialogs().getSaveFileName(this, QString());
    if (fileName.isEmpty())
        return;
    // Read in place: the editor is read-only while the action runs.
    const std::string_view utf8 = memo1->utf8Text();
    auto text = std::make_shared<prelvan::Cp1251Text>();
    auto failure = std::make_shared<QString>();
    auto work = [utf8, text, failure](prelvan::ActionProgress&) {
        try {
            *text = prelvan::utf8ToCp1251(utf8);
        } catch (const std::exception& e) {
            *failure = QString::fromUtf8(e.what());
        }
    };
    auto done = [this, fileName, text, failure] {
        if (!failure->isEmpty()) {
            app_.dialogs().reportError(this, *failure);
            return;
        }
        if (text->firstUnmappable) {
            const int line = memo1->lineNumberAt(*text->firstUnmappable);
            const QString question =
                QStringLiteral(" Строка %1 содержит символы, которых нет в кодировке 1251. \n"
                               " Записать их в файл как \"?\"? ")
                    .arg(line);
            if (!app_.dialogs().askYesNo(this, question))
                return;
        }
        saveBytes(fileName, std::shared_ptr<std::string>(text, &text->bytes));
    };
    longAction_->start(utf8.size(), QStringLiteral("Запись…"), work, done);
}

void TForm1::saveBytes(const QString& fileName, std::shared_ptr<std::string> bytes)
{
    auto written = std::make_shared<prelvan::FileResult>();
    auto work = [fileName, bytes, written](prelvan::ActionProgress&) {
        try {
            *written = prelvan::writeBytes(fileName, *bytes);
        } catch (const std::exception& e) {
            *written = {false, QString::fromUtf8(e.what())};
        }
    };
    auto done = [this, written] {
        if (!written->ok)
            app_.dialogs().reportError(this, written->error);
    };
    longAction_->start(bytes->size(), QStringLiteral("Запись…"), work, done);
}

void TForm1::SaveClick()
{
    ToolButton2Click();
}

void TForm1::ToolButton6Click()
{
    if (longAction_->isRunning())
        return;
    memo1->clearText();
    Panel1->setText(QStringLiteral("0"));
    Panel2->setText(QStringLiteral("0"));
    app_.Form2->enableConversions();
    Label1->clear();
    app_.Form2->FormActivate();
    memo1->setFocus();
    Indikator->setValue(0);
}

void TForm1::memo1KeyDown(int, Qt::KeyboardModifiers)
{
    // Counted before the key changes the text: Enter at the end of 3 lines still shows 3.
    Panel1->setText(QString::number(memo1->lineCount()));
}
