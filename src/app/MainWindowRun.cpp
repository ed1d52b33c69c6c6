// The processing run behind "Обработка".
#include "app/MainWindow.h"
#include "app/ui/Dialogs.h"
#include "app/ui/LongAction.h"
#include "app/ui/MemoEditor.h"
#include "common/UserMessages.h"
#include "conversion/ConversionMemory.h"
#include "conversion/RunWarnings.h"
#include "files/LargeBuffer.h"
#include "processing/ProcessingRun.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

#include <atomic>
#include <memory>
#include <optional>

#include <new>

namespace {

// A run's counters, kept by the run on its thread and painted by the window on its own: at the
// long action's pace while the run works, and once more at the end with their exact final values.
class RunCounters : public prelvan::ProcessingDisplay {
public:
    void setTotalLines(int64_t count) override { totalLines_ = count; }
    void setProcessedLine(int64_t number) override { processedLine_ = number; }
    void setProgress(int32_t barPosition) override { barPosition_ = barPosition; }

    void paint(TForm1& form)
    {
        if (const int64_t total = totalLines_; total >= 0 && total != paintedTotal_) {
            form.Panel1->setText(QString::number(total));
            paintedTotal_ = total;
        }
        if (const int64_t processed = processedLine_; processed > 0)
            form.Panel2->setText(QString::number(processed));
        if (const int32_t bar = barPosition_; bar >= 0) {
            form.Indikator->setValue(bar);
            form.setStatusPanelText(1, QStringLiteral(" Выполнено %1 %").arg(form.Indikator->value()));
        }
    }

private:
    std::atomic<int64_t> totalLines_{-1};
    std::atomic<int64_t> processedLine_{0};
    std::atomic<int32_t> barPosition_{-1};
    int64_t paintedTotal_ = -1;
};

// What the run's work leaves for the window.
struct RunOutcome {
    RunCounters counters;
    prelvan::PreparedDocument document;
    std::optional<std::size_t> firstUnmappable;
    std::optional<int64_t> failedLine; // with `failure`
    QString failure;
    prelvan::RunWarnings warnings;
    std::shared_ptr<const std::string> source; // the text before a conversion, code page 1251
};

} // namespace

void TForm1::ObrabotkaClick()
{
    if (longAction_->isRunning())
        return;
    prelvan::ProcessingOptions options;
    options.NomerKadra = NomerKadra->isChecked();
    options.Probel = Probel->isChecked();
    options.Pustostr = Pustostr->isChecked();
    options.conversion = chosenConversion_();

    if (const auto refusal = prelvan::processingRefusal(options, memo1->lineCount() > 0)) {
        dialogs_.showMessage(this, QString::fromUtf8(refusal->data(), qsizetype(refusal->size())));
        return;
    }

    // The editor stays read-only while the action runs, so its text can be read in place.
    const std::string_view utf8 = memo1->utf8Text();
    auto outcome = std::make_shared<RunOutcome>();
    outcome->document = prelvan::PreparedDocument(*memo1);
    prelvan::ConversionState& state = conversionMemory_.forRun(options.conversion);

    auto work = [utf8, options, &state, outcome](prelvan::ActionProgress& progress) {
        try {
            prelvan::Cp1251Text text = prelvan::utf8ToCp1251(utf8);
            if (text.firstUnmappable) {
                outcome->firstUnmappable = text.firstUnmappable;
                return;
            }
            // The run paints its own progress on the bar.
            progress.setPhase(QStringLiteral("Обработка…"), false);
            prelvan::ProcessingRun run(options, state, outcome->counters);
            const prelvan::WorkLineList::Result result = run.run(text.bytes, &prelvan::adviseLargeBuffer);
            outcome->warnings = run.warnings();
            progress.setPhase(QStringLiteral("Загрузка…"));
            outcome->document.appendCp1251(result.text, [&](int percent) { progress.setPercent(percent); });
            // The text the run started from, for the backplot's before/after check.
            if (options.conversion != prelvan::ConversionKind::None)
                outcome->source = std::make_shared<const std::string>(std::move(text.bytes));
        } catch (const prelvan::ProcessingFailed& failure) {
            outcome->failedLine = failure.lineNumber();
            outcome->failure = QString::fromUtf8(failure.what());
        } catch (const std::bad_alloc&) {
            outcome->failure = QString::fromUtf8(prelvan::kOutOfMemoryMessage);
        } catch (const std::exception& failure) {
            outcome->failure = QString::fromUtf8(failure.what());
        }
    };

    auto done = [this, options, outcome] {
        if (outcome->firstUnmappable) {
            const int line = memo1->lineNumberAt(*outcome->firstUnmappable);
            const QString message =
                QStringLiteral(
                    " Строка %1 содержит символы, которых нет в кодировке 1251. Обработка не выполнена ")
                    .arg(line);
            if (dialogs_.reportAtLine(this, message, false))
                memo1->goToLine(line);
            return;
        }
        TextChanged = true;
        outcome->counters.paint(*this);
        // A failed run leaves the editor holding the text it had.
        if (outcome->failedLine) {
            const QString message =
                QStringLiteral("Строка %1: %2").arg(*outcome->failedLine).arg(outcome->failure);
            if (dialogs_.reportAtLine(this, message, true))
                memo1->goToLine(*outcome->failedLine);
            return;
        }
        if (!outcome->failure.isEmpty()) {
            dialogs_.reportError(this, outcome->failure);
            return;
        }
        const bool converted = options.conversion != prelvan::ConversionKind::None;
        if (converted)
            setConvertedShown(true);
        memo1->showDocument(std::move(outcome->document), true, converted ? kConversionRunMarker : 0);
        if (converted)
            emit conversionShown(std::move(outcome->source), options.conversion);

        // Digits lost to a cut, comments read as words: the result stands, but the user must know.
        const prelvan::RunWarnings& warnings = outcome->warnings;
        if (!warnings.empty()) {
            QString message = QString::fromStdString(warnings.listed().front());
            if (warnings.count() > 1)
                message += QStringLiteral("\n(%1)").arg(QString::fromStdString(warnings.countText()));
            dialogs_.showMessage(this, message);
        }
    };

    longAction_->start(utf8.size(), QStringLiteral("Обработка…"), work, done,
                       [this, outcome] { outcome->counters.paint(*this); });
}
