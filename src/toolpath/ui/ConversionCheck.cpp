/*
 * Runs a conversion's path check in the background and reports it: checked hands out the paths,
 * the status label takes the verdict, and a changed path brings up a question. The task's result
 * handler calls show, which asks at once or waits for a long action to end. A text change drops
 * the running check and a waiting question, so start belongs after the converted text is in the
 * editor.
 */
#include "toolpath/ui/ConversionCheck.h"

#include "toolpath/Dialect.h"
#include "toolpath/ui/BackplotReading.h"
#include "toolpath/ui/PathVerdict.h"
#include "widgets/Dialogs.h"
#include "widgets/ElidedLabel.h"
#include "widgets/LongAction.h"
#include "widgets/MemoEditor.h"
#include "widgets/WindowTexts.h"

namespace prelvan {

using prelvan::messageText;

ConversionCheck::ConversionCheck(QWidget& window, MemoEditor& memo, prelvan::ElidedLabel& status,
                                 prelvan::Dialogs& dialogs, prelvan::LongAction& longAction, QObject* parent)
    : QObject(parent), window_(window), memo_(memo), status_(status), dialogs_(dialogs),
      longAction_(longAction)
{
    connect(&memo_, &MemoEditor::textChanged, this, &ConversionCheck::textChanged);
    connect(&memo_, &MemoEditor::textReplaced, this, &ConversionCheck::textChanged);
}

ConversionCheck::~ConversionCheck() = default;

void ConversionCheck::textChanged()
{
    // A waiting question concerns the text before this change; its undo would now take back a
    // different step.
    disconnect(pendingQuestion_);
    status_.clear();
    // finished is emitted here only for a check cut short; a completed one emits it from its
    // result handler.
    if (!task_.isRunning())
        return;
    task_.cancel();
    emit finished();
}

void ConversionCheck::start(std::shared_ptr<const std::string> sourceCp1251,
                            std::shared_ptr<const std::string> convertedCp1251, prelvan::ConversionKind kind)
{
    const auto dialects = prelvan::conversionDialects(kind);
    // Returning here emits neither checked nor finished, so a caller must not count on them.
    if (!dialects || !sourceCp1251 || !convertedCp1251)
        return;
    status_.setText(messageText(prelvan::kPathCheckRunning));
    // The texts are the check's own: nothing it reads belongs to the editor.
    task_.run(
        [source = std::move(sourceCp1251), converted = std::move(convertedCp1251),
         pair = *dialects](const prelvan::CancelCheck&) {
            return std::make_shared<const RunCheck>(checkRun(*source, *converted, pair));
        },
        [this](std::future<std::shared_ptr<const RunCheck>>& result) {
            try {
                // get() rethrows what checkRun threw on the worker, and the catch below turns it
                // into status text.
                const std::shared_ptr<const RunCheck> check = result.get();
                // The pane first: the question about a changed path may undo the run.
                emit checked(check);
                show(check->verdict);
            } catch (...) {
                // Out of memory, most likely: said where the verdict would stand.
                status_.setText(prelvan::LongAction::failureText(std::current_exception()));
            }
            emit finished();
        });
}

void ConversionCheck::show(const PathVerdict& verdict)
{
    status_.setText(verdict.text);
    if (!verdict.details.isEmpty())
        status_.setToolTip(verdict.details);
    if (verdict.kind != PathVerdict::Kind::Changed)
        return;
    // Undo and the caret wait for a long action that holds the text (a save begun meanwhile).
    if (!longAction_.isRunning()) {
        askAboutChange(verdict);
        return;
    }
    // The lambda holds its own copy of verdict, as the check may be released before the action
    // ends.
    pendingQuestion_ = connect(&longAction_, &prelvan::LongAction::finished, this, [this, verdict] {
        disconnect(pendingQuestion_);
        askAboutChange(verdict);
    });
}

void ConversionCheck::askAboutChange(const PathVerdict& verdict)
{
    // The values must follow the order of buttons, since the answer is matched against them: 0
    // goes to the line, 1 undoes, 2 keeps.
    enum Answer { GoToLine, Undo, Keep };
    const QStringList buttons{messageText(prelvan::kGoToChangedLine), messageText(prelvan::kUndoConversion),
                              messageText(prelvan::kKeepConversion)};
    switch (dialogs_.askChoice(&window_, verdict.details, buttons, Keep)) {
    case GoToLine:
        memo_.selectLine(verdict.line);
        break;
    case Undo:
        memo_.undo();
        break;
    default:
        break;
    }
}

} // namespace prelvan
