/*
 * Keeps a drawn tool path in step with the editor's text. A change of text or dialect marks the
 * picture stale, and startReading then hands a request to a cancellable reading whose result comes
 * back through readingFinished to the view, the figures, the findings and the check line. Nothing
 * is read while the pane is hidden; the stale mark waits for showEvent. A conversion run adds a
 * second state: from showConversion until showRunCheck delivers the check, reading is held back,
 * and a later edit or dialect change drops the run together with its overlay.
 */
#include "toolpath/ui/BackplotPane.h"

#include "files/LargeBuffer.h"
#include "toolpath/PathCheck.h"
#include "toolpath/ui/BackplotView.h"
#include "toolpath/ui/PathVerdict.h"
#include "widgets/Cp1251.h"
#include "widgets/Dialogs.h"
#include "widgets/LongAction.h"
#include "widgets/MemoEditor.h"
#include "widgets/WindowTexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace prelvan {

namespace {

// Long enough to gather typing into one reading, short enough to feel immediate.
constexpr int kReadDelayMs = 300;

} // namespace

BackplotPane::BackplotPane(MemoEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("backplotPane"));
    dialectBox = new QComboBox(this);
    dialectBox->setObjectName(QStringLiteral("dialectBox"));
    dialectBox->setToolTip(QStringLiteral("Как читать программу"));
    // Each entry carries its dialect as data; dialect() and setDialect() go by that value, so the
    // order and wording of the entries can change freely.
    dialectBox->addItem(QStringLiteral("ПК"), int(prelvan::Dialect::Pc));
    dialectBox->addItem(QStringLiteral("ВМ"), int(prelvan::Dialect::Vm));
    dialectBox->addItem(QStringLiteral("МАЯК"), int(prelvan::Dialect::Mayak));
    dialectNote = new QLabel(this);
    dialectNote->setObjectName(QStringLiteral("dialectNote"));
    fitButton = new QPushButton(QStringLiteral("Вписать"), this);
    fitButton->setObjectName(QStringLiteral("fitButton"));
    view_ = new BackplotView(this);
    figuresLabel = new QLabel(this);
    figuresLabel->setObjectName(QStringLiteral("figuresLabel"));
    figuresLabel->setWordWrap(true);
    figuresLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    findingsHeading = new QLabel(this);
    findingsHeading->setObjectName(QStringLiteral("findingsHeading"));
    findingsHeading->hide();
    findingsList = new QListWidget(this);
    findingsList->setObjectName(QStringLiteral("findingsList"));
    findingsList->setUniformItemSizes(true);
    // A few rows: the picture keeps the room.
    findingsList->setMaximumHeight(6 * findingsList->fontMetrics().height() + 8);
    findingsList->hide();
    checkLabel = new QLabel(this);
    checkLabel->setObjectName(QStringLiteral("checkLabel"));
    checkLabel->setWordWrap(true);
    checkLabel->hide();
    divergenceButton = new QPushButton(this);
    divergenceButton->setObjectName(QStringLiteral("divergenceButton"));
    divergenceButton->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(dialectBox);
    top->addWidget(dialectNote);
    top->addStretch();
    top->addWidget(fitButton);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(checkLabel, 1);
    bottom->addWidget(divergenceButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(view_, 1);
    layout->addWidget(figuresLabel);
    layout->addLayout(bottom);
    layout->addWidget(findingsHeading);
    layout->addWidget(findingsList);

    delay_.setSingleShot(true);
    delay_.setInterval(kReadDelayMs);
    connect(&delay_, &QTimer::timeout, this, &BackplotPane::startReading);
    connect(&editor_, &MemoEditor::textChanged, this, &BackplotPane::textChanged);
    connect(&editor_, &MemoEditor::textReplaced, this, &BackplotPane::textChanged);
    connect(&editor_, &MemoEditor::cursorPositionChanged, view_,
            [this](int line, int) { view_->setHighlightLine(line + 1); });
    // QComboBox sends activated for the user's own choice and not for setCurrentIndex, so
    // setDialect can move the box without coming back here and starting a reading. A manual choice
    // also ends a pending detection, which would otherwise overwrite it.
    connect(dialectBox, &QComboBox::activated, this, [this] {
        detectPending_ = false;
        showDialectNote(DialectReason::Picked);
        dialectPicked();
    });
    connect(fitButton, &QPushButton::clicked, view_, &BackplotView::fit);
    connect(view_, &BackplotView::moveClicked, this, [this](int line) { editor_.goToLine(line); });
    connect(divergenceButton, &QPushButton::clicked, this, &BackplotPane::goToDivergence);
    // A click goes there, and so do Enter and a double click.
    connect(findingsList, &QListWidget::itemClicked, this, &BackplotPane::goToFinding);
    connect(findingsList, &QListWidget::itemActivated, this, &BackplotPane::goToFinding);
}

BackplotPane::~BackplotPane() = default;

prelvan::Dialect BackplotPane::dialect() const
{
    return prelvan::Dialect(dialectBox->currentData().toInt());
}

bool BackplotPane::overlayShown() const
{
    return view_->before() != nullptr;
}

// Changes the box and its note but starts no reading: a caller whose picture no longer fits must
// invalidate or call dialectPicked itself, while readingFinished calls this for a path that has
// just been read. The index is set before the note because the note quotes the box's current text.
void BackplotPane::setDialect(prelvan::Dialect dialect, DialectReason reason)
{
    detectPending_ = false;
    dialectBox->setCurrentIndex(dialectBox->findData(int(dialect)));
    showDialectNote(reason);
}

void BackplotPane::showDialectNote(DialectReason reason)
{
    QString why;
    switch (reason) {
    case DialectReason::Detected:
        why = QStringLiteral("определено по тексту");
        break;
    case DialectReason::NotDetected:
        why = QStringLiteral("по тексту не определено");
        break;
    case DialectReason::AfterConversion:
        why = QStringLiteral("после преобразования");
        break;
    case DialectReason::BeforeConversion:
        why = QStringLiteral("до преобразования");
        break;
    case DialectReason::Chosen:
        why = QStringLiteral("по выбранному преобразованию");
        break;
    case DialectReason::Picked:
        why = QStringLiteral("выбрано вручную");
        break;
    }
    dialectNote->setText(dialectBox->currentText() + QStringLiteral(" — ") + why);
}

// Remembers the source dialect even when the box already shows it, because a later detection that
// finds nothing falls back on it. In that case the note and a pending detection stay as they are.
void BackplotPane::followConversion(prelvan::ConversionKind kind)
{
    const auto dialects = prelvan::conversionDialects(kind);
    if (!dialects)
        return;
    chosenSource_ = dialects->from;
    if (dialects->from == dialect())
        return;
    setDialect(dialects->from, DialectReason::Chosen);
    dialectPicked();
}

// Moves the latest run between two stacks, so that repeated undo and redo walk through the runs in
// order. With a Pc to Vm run on undoRuns_, undoing moves it to redoRuns_ and sets Pc; redoing
// moves it back and sets Vm. With no run on the stack taken from, nothing changes.
void BackplotPane::conversionRunPassed(bool undone)
{
    std::vector<prelvan::DialectPair>& from = undone ? undoRuns_ : redoRuns_;
    std::vector<prelvan::DialectPair>& to = undone ? redoRuns_ : undoRuns_;
    if (from.empty())
        return;
    const prelvan::DialectPair run = from.back();
    from.pop_back();
    to.push_back(run);
    if (undone)
        setDialect(run.from, DialectReason::BeforeConversion);
    else
        setDialect(run.to, DialectReason::AfterConversion);
    dialectPicked();
}

// Asks for the dialect to be detected afresh and skips the typing delay, since a replaced document
// arrives in one piece.
void BackplotPane::documentReplaced()
{
    detectPending_ = true;
    invalidate();
    delay_.stop();
    startReading();
}

// Must come after the converted text is in the editor: a textChanged that follows would clear run_
// again. A new run empties the redo stack, as the undone runs no longer lead on from this text.
// The delay is stopped because the reading now waits for showRunCheck.
void BackplotPane::showConversion(prelvan::ConversionKind kind)
{
    const auto dialects = prelvan::conversionDialects(kind);
    if (!dialects)
        return;
    run_ = dialects;
    undoRuns_.push_back(*dialects);
    redoRuns_.clear();
    setDialect(dialects->to, DialectReason::AfterConversion);
    invalidate();
    checkLabel->setText(QStringLiteral("Проверка траектории…"));
    checkLabel->show();
    delay_.stop();
}

void BackplotPane::showRunCheck(std::shared_ptr<const RunCheck> check)
{
    if (!run_ || !check)
        return; // the text has changed since the run
    runCheck_ = std::move(check);
    invalidate();
    startReading();
}

void BackplotPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    delay_.stop();
    startReading();
}

// Each change restarts the single-shot delay, so a burst of typing gives one reading, 300 ms after
// its last change. A hidden pane just stays stale.
void BackplotPane::textChanged()
{
    clearOverlay();
    invalidate();
    if (isVisible())
        delay_.start();
}

void BackplotPane::dialectPicked()
{
    clearOverlay();
    invalidate();
    delay_.stop();
    startReading();
}

void BackplotPane::invalidate()
{
    reading_.cancel();
    stale_ = true;
}

void BackplotPane::startReading()
{
    // A run's path waits for its check, which reads it.
    if (!stale_ || !isVisible() || (run_ && !runCheck_))
        return;
    // Cleared before the reading starts, so that a change made while it runs sets the mark again
    // and is not lost.
    stale_ = false;
    BackplotRequest request;
    request.run = runCheck_;
    // A copy, since typing goes on meanwhile; backed by huge pages where offered, which makes
    // copying a large text several times cheaper on a virtual machine.
    if (!request.run) {
        const std::string_view text = editor_.utf8Text();
        // The order matters: reserve provides the buffer the advice applies to, the advice comes
        // before its pages are filled, and assign then fits the reserved capacity without moving
        // to another buffer.
        request.editorText.reserve(text.size());
        prelvan::adviseLargeBuffer(request.editorText.data(), text.size());
        request.editorText.assign(text);
    }
    request.dialect = dialect();
    request.detect = detectPending_;
    // The same fallback that readingFinished puts in the box when nothing is detected, so request
    // and box name one dialect.
    if (request.detect && chosenSource_)
        request.dialect = *chosenSource_;
    reading_.run([request = std::move(request)](
                     const prelvan::CancelCheck& cancelled) { return readBackplot(request, cancelled); },
                 [this](std::future<BackplotReading>& result) {
                     // get() rethrows what the reading threw, so its failures and those of showing
                     // the result end in the same handler.
                     try {
                         readingFinished(result.get());
                     } catch (...) {
                         // Out of memory, most likely: said where the figures would stand.
                         figuresLabel->setText(prelvan::LongAction::failureText(std::current_exception()));
                     }
                 });
}

// Settles the dialect first, then fills the view before showCheck, which looks up the marker's
// point in the view's paths. Calling setDialect here leaves stale_ alone, so detection does not
// set off a second reading.
void BackplotPane::readingFinished(const BackplotReading& reading)
{
    if (detectPending_) {
        if (reading.detected)
            setDialect(*reading.detected, DialectReason::Detected);
        else if (chosenSource_)
            setDialect(*chosenSource_, DialectReason::Chosen);
        else
            showDialectNote(DialectReason::NotDetected);
        detectPending_ = false;
    }
    view_->setPaths(reading.path, reading.run ? reading.run->before : nullptr);
    view_->setHighlightLine(editor_.caretLine());
    figuresLabel->setText(QString::fromStdString(reading.figures));
    showFindings(reading);
    if (reading.run)
        showCheck(reading.run->verdict, reading.run->divergence);
    emit pathShown();
}

void BackplotPane::showFindings(const BackplotReading& reading)
{
    findingsList->clear();
    // The total comes from the path, while the rows come from the reading's own list; the heading
    // is given both counts because they may differ. A missing path counts as no findings.
    const std::size_t total = reading.path ? reading.path->findings.size() : 0;
    findingsHeading->setVisible(total > 0);
    findingsList->setVisible(total > 0);
    if (total == 0)
        return;
    findingsHeading->setText(prelvan::messageText(prelvan::findingsHeading(total, reading.findings.size())));
    for (const BackplotReading::ListedFinding& finding : reading.findings) {
        auto* item = new QListWidgetItem(QString::fromStdString(finding.text), findingsList);
        item->setToolTip(item->text()); // a narrow pane cuts the row
        item->setData(Qt::UserRole, finding.line);
    }
}

void BackplotPane::goToFinding(QListWidgetItem* item)
{
    if (item)
        editor_.goToLine(item->data(Qt::UserRole).toInt());
}

// Three outcomes by colour: green for Kept, red for Changed with a known divergence, amber for the
// rest, including Changed without one. Button and marker belong to the red case and are cleared in
// the others.
void BackplotPane::showCheck(const PathVerdict& verdict, const std::optional<prelvan::Divergence>& divergence)
{
    // The window's own verdict on the run, word for word.
    checkLabel->setText(verdict.text);
    checkLabel->setToolTip(verdict.details.isEmpty() ? verdict.text : verdict.details);
    checkLabel->show();
    if (verdict.kind != PathVerdict::Kind::Changed || !divergence) {
        checkLabel->setStyleSheet(verdict.kind == PathVerdict::Kind::Kept
                                      ? QStringLiteral("color: #007000;")
                                      : QStringLiteral("color: #a06000;"));
        divergenceButton->hide();
        view_->setMarker(std::nullopt);
        return;
    }
    const prelvan::Divergence& d = *divergence;
    checkLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    divergenceLine_ = verdict.line;
    divergenceButton->setText(QStringLiteral("К строке %1").arg(divergenceLine_));
    divergenceButton->show();
    const prelvan::Toolpath* path = view_->path();
    // The marker goes to the converted path where it has the move. If that path ends early, say 10
    // moves and convertedMove 10, the index is past its last move (9) and the source path's move
    // is marked instead.
    if (path && d.convertedMove < path->moves.size())
        view_->setMarker(path->moves[d.convertedMove].end);
    else if (const prelvan::Toolpath* before = view_->before(); before && d.sourceMove < before->moves.size())
        view_->setMarker(before->moves[d.sourceMove].end);
}

// Removes what a run left in the pane. Resetting run_ also lifts the hold in startReading, so the
// text can be read without a check. The callers invalidate afterwards, as this does not mark the
// picture stale.
void BackplotPane::clearOverlay()
{
    if (!run_)
        return;
    run_.reset();
    runCheck_.reset();
    checkLabel->hide();
    checkLabel->clear();
    divergenceButton->hide();
    view_->setMarker(std::nullopt);
    view_->clearBefore();
}

// The button is shown only after showCheck has stored the line, so a click finds it set.
void BackplotPane::goToDivergence()
{
    editor_.goToLine(divergenceLine_);
}

} // namespace prelvan
