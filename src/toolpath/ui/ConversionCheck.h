#pragma once

#include "conversion/Conversion.h"
#include "toolpath/ui/BackplotReading.h"
#include "widgets/BackgroundTask.h"

#include <QObject>

#include <memory>
#include <string>

class QWidget;

namespace prelvan {

class MemoEditor;
class Dialogs;
class ElidedLabel;
class LongAction;

// The witness of every conversion run in the window: the text the run started from and the text
// it made are read as the machine reads them, off the GUI thread, and their paths compared. The
// verdict stands in the status label until the next change of the text; a changed path is told
// at once, with the way to its line, to the Undo of the run, or to keep it. A check whose text has
// changed meanwhile (an edit, Undo, another file) is dropped without a word.
class ConversionCheck : public QObject {
    Q_OBJECT
public:
    // Everything is borrowed; window is the dialogs' parent.
    ConversionCheck(QWidget& window, MemoEditor& memo, prelvan::ElidedLabel& status,
                    prelvan::Dialogs& dialogs, prelvan::LongAction& longAction, QObject* parent = nullptr);
    ~ConversionCheck() override;

    // The editor has just been given `convertedCp1251`, a run's conversion of `sourceCp1251`.
    void start(std::shared_ptr<const std::string> sourceCp1251,
               std::shared_ptr<const std::string> convertedCp1251, prelvan::ConversionKind kind);
    bool isRunning() const { return task_.isRunning(); }

signals:
    // The check of the run whose result the editor holds, for whoever else shows it.
    void checked(std::shared_ptr<const RunCheck> check);
    // A check has ended: its verdict is shown, or it was dropped.
    void finished();

private:
    void textChanged();
    void show(const PathVerdict& verdict);
    void askAboutChange(const PathVerdict& verdict);

    QWidget& window_;
    MemoEditor& memo_;
    prelvan::ElidedLabel& status_;
    prelvan::Dialogs& dialogs_;
    prelvan::LongAction& longAction_;
    // The question about a changed path, waiting for a long action to end.
    QMetaObject::Connection pendingQuestion_;
    prelvan::BackgroundTask<std::shared_ptr<const RunCheck>> task_{*this};
};

} // namespace prelvan
