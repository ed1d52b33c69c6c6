#pragma once

#include "conversion/Conversion.h"
#include "toolpath/ui/BackplotReading.h"
#include "widgets/BackgroundTask.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace prelvan {

class BackplotView;
class MemoEditor;

// The backplot pane: the path of the editor's text in the dialect picked here, redrawn shortly
// after the text changes. The caret's line stands out on the path, and a click on the path puts the
// caret on that move's line. After a conversion run it lays the path before the run (grey) under
// the path after it and says whether they are the same path, or where they first part, with a
// button that goes to that line; any later change of the text (Undo of the run included) takes
// that away. Under the picture: the path's extents, lengths and feed time, and what is wrong in
// the program by itself, the first findings listed with their lines (a row goes to its line).
//
// The text is read off the GUI thread on a copy, only while the pane is visible; a change
// overtakes the reading in hand (it stops early and is never shown), so only the newest text's
// path is shown. After a conversion run the pane shows the run's check (ConversionCheck's), with
// the paths it has read, instead of reading the text again.
class BackplotPane : public QWidget {
    Q_OBJECT
public:
    explicit BackplotPane(MemoEditor& editor, QWidget* parent = nullptr);
    ~BackplotPane() override;

    // The conversion chosen for the next run: its source dialect becomes the pane's.
    void followConversion(prelvan::ConversionKind kind);
    // A run has just replaced the editor's text with its conversion; its check is on the way.
    void showConversion(prelvan::ConversionKind kind);
    // The check of that run: its paths and verdict are shown as they are, not read again.
    void showRunCheck(std::shared_ptr<const RunCheck> check);
    // The run's undo step was undone (the text is its source again) or redone.
    void conversionRunPassed(bool undone);
    // A new text (Open, Clear): its dialect is what it reads as, read with its path.
    void documentReplaced();

    prelvan::Dialect dialect() const;
    bool overlayShown() const;
    BackplotView* view() const { return view_; }

    QComboBox* dialectBox;
    QLabel* dialectNote; // which dialect is shown and why
    QPushButton* fitButton;
    QLabel* figuresLabel;          // extents, lengths and feed time of the path
    QLabel* findingsHeading;       // how many findings, and how many are listed
    QListWidget* findingsList;     // a row per finding; its line in Qt::UserRole
    QLabel* checkLabel;            // the verdict after a conversion run
    QPushButton* divergenceButton; // goes to the first divergence's line

signals:
    // A newly read path is on the screen.
    void pathShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Why the pane reads the text in its dialect.
    enum class DialectReason { Detected, NotDetected, AfterConversion, BeforeConversion, Chosen, Picked };
    void setDialect(prelvan::Dialect dialect, DialectReason reason);
    void showDialectNote(DialectReason reason);

    void textChanged();
    void dialectPicked();
    // What is shown no longer fits the text or the dialect.
    void invalidate();
    void startReading();
    void readingFinished(const BackplotReading& reading);
    void showFindings(const BackplotReading& reading);
    void goToFinding(QListWidgetItem* item);
    void showCheck(const PathVerdict& verdict, const std::optional<prelvan::Divergence>& divergence);
    void clearOverlay();
    void goToDivergence();

    MemoEditor& editor_;
    BackplotView* view_;
    QTimer delay_;      // gathers a burst of edits into one reading
    bool stale_ = true; // no reading started since the last change
    // The run whose result the editor holds, while it does, and its check once made.
    std::optional<prelvan::DialectPair> run_;
    std::shared_ptr<const RunCheck> runCheck_;
    std::optional<prelvan::Dialect>
        chosenSource_;          // of the conversion chosen last, for a text that cannot tell
    bool detectPending_ = true; // the text's dialect is to be read with its next path
    // The dialects of the conversion runs in the editor's undo and redo history, latest last.
    std::vector<prelvan::DialectPair> undoRuns_, redoRuns_;
    int divergenceLine_ = 0;
    // A change of text, dialect or run overtakes the reading in hand: its result is dropped.
    prelvan::BackgroundTask<BackplotReading> reading_{*this};
};

} // namespace prelvan
