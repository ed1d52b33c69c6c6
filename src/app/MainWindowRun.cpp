// The processing run behind "Обработка".
#include "app/MainWindow.h"
#include "common/UserMessages.h"
#include "conversion/ConversionMemory.h"
#include "platform/Dialogs.h"
#include "platform/LargeBuffer.h"
#include "platform/MemoEditor.h"
#include "processing/ProcessingRun.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <new>

namespace {

// Shows a run's counters on the main window. A run over a million lines would spend most of its
// time painting, so the counters are painted at most every 30 ms, and once more at the end with
// their exact final values.
class RunDisplay : public prelvan::ProcessingDisplay {
public:
    explicit RunDisplay(TForm1& form) : form_(form) { clock_.start(); }

    void setTotalLines(int64_t count) override { form_.Panel1->setText(QString::number(count)); }

    void setProcessedLine(int64_t number) override
    {
        processedLine_ = number;
        if (clock_.elapsed() >= kPaintIntervalMs)
            paint();
    }

    void setProgress(int32_t barPosition) override
    {
        form_.Indikator->setValue(barPosition);
        progressText_ = QStringLiteral(" Выполнено %1 %").arg(form_.Indikator->value());
        progressChanged_ = true;
        if (clock_.elapsed() >= kPaintIntervalMs)
            paint();
    }

    void paint()
    {
        if (processedLine_ > 0) {
            form_.Panel2->setText(QString::number(processedLine_));
            form_.Panel2->repaint();
        }
        if (progressChanged_) {
            form_.setStatusPanelText(1, progressText_);
            form_.Indikator->repaint();
            form_.PanelSostoyaniya->repaint();
            progressChanged_ = false;
        }
        clock_.restart();
    }

private:
    static constexpr qint64 kPaintIntervalMs = 30;
    TForm1& form_;
    QElapsedTimer clock_;
    int64_t processedLine_ = 0;
    QString progressText_;
    bool progressChanged_ = false;
};

} // namespace

void TForm1::ObrabotkaClick()
{
    prelvan::ProcessingOptions options;
    options.NomerKadra = NomerKadra->isChecked();
    options.Probel = Probel->isChecked();
    options.Pustostr = Pustostr->isChecked();
    options.conversion = chosenConversion_();

    if (const auto refusal = prelvan::processingRefusal(options, memo1->lineCount() > 0)) {
        dialogs_.showMessage(this, QString::fromUtf8(refusal->data(), qsizetype(refusal->size())));
        return;
    }
    prelvan::Cp1251Text text = memo1->programText();
    if (text.firstUnmappable) {
        const int line = memo1->lineNumberAt(*text.firstUnmappable);
        const QString message =
            QStringLiteral(
                " Строка %1 содержит символы, которых нет в кодировке 1251. Обработка не выполнена ")
                .arg(line);
        if (dialogs_.reportAtLine(this, message, false))
            memo1->goToLine(line);
        return;
    }

    TextChanged = true;
    RunDisplay display(*this);
    prelvan::ProcessingRun run(options, conversionMemory_.forRun(options.conversion), display);
    prelvan::WorkLineList::Result result;
    try {
        result = run.run(text.bytes, &prelvan::adviseLargeBuffer);
    } catch (const prelvan::ProcessingFailed& failure) {
        // The editor keeps the text it had before the run.
        display.paint();
        const QString message =
            QStringLiteral("Строка %1: %2").arg(failure.lineNumber()).arg(QString::fromUtf8(failure.what()));
        if (dialogs_.reportAtLine(this, message, true))
            memo1->goToLine(failure.lineNumber());
        return;
    } catch (const std::bad_alloc&) {
        display.paint();
        dialogs_.reportError(this, QString::fromUtf8(prelvan::kOutOfMemoryMessage));
        return;
    }
    display.paint();

    const bool converted = options.conversion != prelvan::ConversionKind::None;
    if (converted)
        emit conversionApplied();
    memo1->setProgramText(result.text, true, converted ? kConversionRunMarker : 0);
    if (converted)
        emit conversionShown(std::make_shared<const std::string>(std::move(text.bytes)), options.conversion);

    // Digits lost to a cut, comments read as words: the result stands, but the user must know.
    const prelvan::RunWarnings& warnings = run.warnings();
    if (!warnings.empty()) {
        QString message = QString::fromStdString(warnings.listed().front());
        if (warnings.count() > 1)
            message += QStringLiteral("\n(%1)").arg(QString::fromStdString(warnings.countText()));
        dialogs_.showMessage(this, message);
    }
}
