#pragma once

#include "conversion/Conversion.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QProgressBar;
class QWidget;

namespace prelvan {

class MemoEditor;
class UndoSteps;
class ConversionMemory;
class Dialogs;
class LongAction;

// What of the main window a processing run reads and shows: the window lends these.
struct RunView {
    QWidget& window; // the dialogs' parent
    MemoEditor& memo;
    const QCheckBox& NomerKadra;
    const QCheckBox& Probel;
    const QCheckBox& Pustostr;
    QLabel& totalLines;
    QLabel& processedLines;
    QProgressBar& bar;
    QLabel& progressText; // the status panel of a run's progress
};

// The processing run behind "Обработка": its refusals, the run off the GUI thread with its
// counters, the program's conversion memory, and the undo markers that keep a converted text from
// being converted twice (Undo of a run offers the conversions again, Redo withholds them).
class ProcessingCommand : public QObject {
    Q_OBJECT
public:
    // Everything is borrowed; chosenConversion tells a run which conversion to apply. A run's step
    // in the editor's history brings back the counters of its side with the text.
    ProcessingCommand(RunView view, prelvan::Dialogs& dialogs, prelvan::LongAction& longAction,
                      prelvan::ConversionMemory& conversionMemory, UndoSteps& undoSteps,
                      std::function<prelvan::ConversionKind()> chosenConversion, QObject* parent = nullptr);

    // A text that reads as another dialect than the conversion's source is run only once the user
    // agrees; dialectConfirmed skips that question.
    void run(bool dialectConfirmed = false);
    // What the undo and redo of a Clear of the text shown do on the run's side: undoing it brings a
    // converted text back, and with it the withholding of the conversions. Empty when nothing.
    std::function<void(bool undone)> clearStep();

public slots:
    // The editor got a new text: it is not a conversion's.
    void documentReplaced() { convertedShown_ = false; }

signals:
    // A run got past its refusals.
    void runStarted();
    // A run applied a conversion: the choice goes back to none, so a text is not converted twice.
    void conversionApplied();
    // The undo of a conversion run: the text is unconverted again, the conversions are offered.
    void conversionUndone();
    // The undo step of a conversion run was undone or redone.
    void conversionRunPassed(bool undone);
    // The editor now shows convertedCp1251, the run's conversion of sourceCp1251 (the text the
    // run started from).
    void conversionShown(std::shared_ptr<const std::string> sourceCp1251, prelvan::ConversionKind kind,
                         std::shared_ptr<const std::string> convertedCp1251);

private:
    void setConvertedShown(bool converted);

    RunView view_;
    prelvan::Dialogs& dialogs_;
    prelvan::LongAction& longAction_;
    prelvan::ConversionMemory& conversionMemory_;
    UndoSteps& undoSteps_;
    std::function<prelvan::ConversionKind()> chosenConversion_;
    bool convertedShown_ = false; // the text shown is a conversion run's (the conversions are withheld)
};

} // namespace prelvan
