/*
 * Carries out the editor's tools: find and replace, go to line, upper case, font and printing.
 * Replace All and upper case run as long actions that build a new document beside the old one and
 * swap it in only when `done` runs, so a run without a change leaves the editor's document in
 * place. The replace dialog and the printer are created on first use and then kept, so later calls
 * find the same texts and printer settings. Printing writes the lines one after another to a
 * printer channel and does not use the long action.
 */
#include "app/EditorTools.h"

#include "app/DocumentCommands.h"
#include "common/ReplaceAll.h"
#include "widgets/DialogPlace.h"
#include "widgets/Dialogs.h"
#include "widgets/FontChoice.h"
#include "widgets/LongAction.h"
#include "widgets/MemoEditor.h"
#include "widgets/PrinterChannel.h"
#include "widgets/ReplaceDialog.h"
#include "widgets/WindowTexts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace prelvan {

using prelvan::messageText;

namespace {

// The view borrows the bytes, so the array has to outlive it; a temporary may be passed only if
// the view is used within the same expression.
std::string_view viewOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

EditorTools::EditorTools(QWidget& window, MemoEditor& memo, prelvan::Dialogs& dialogs,
                         prelvan::LongAction& longAction, const DocumentCommands& documents, QObject* parent)
    : QObject(parent), window_(window), memo_(memo), dialogs_(dialogs), longAction_(longAction),
      documents_(documents)
{
    // Any action's end clears the flag. While it is set, the running action is a Replace All, and
    // only then may closing the dialog cancel it.
    connect(&longAction_, &prelvan::LongAction::finished, this, [this] { replacing_ = false; });
}

void EditorTools::showReplaceDialog()
{
    if (!replaceDialog_) {
        replaceDialog_ = new ReplaceDialog(&window_);
        // Both buttons replace everything.
        connect(replaceDialog_, &ReplaceDialog::replace, this, &EditorTools::replaceAll);
        connect(replaceDialog_, &ReplaceDialog::replaceAll, this, &EditorTools::replaceAll);
        connect(replaceDialog_, &ReplaceDialog::find, this, &EditorTools::find);
        // Closing the dialog, by its "Отмена" or Esc, stops its Replace All.
        connect(replaceDialog_, &QDialog::rejected, this, [this] {
            if (replacing_)
                longAction_.cancel();
        });
        // setReplaceEnabled() does nothing while there is no dialog, so a new one has to pick up
        // the current state here.
        setReplaceEnabled(!longAction_.isRunning());
    }
    replaceDialog_->showOver(memo_);
}

void EditorTools::keepReplaceDialogOff(const QRect& area)
{
    // frameGeometry() of a window is in screen coordinates, so the area has to be given in them
    // too. A hidden dialog is left alone, as showOver() is given the editor when it is next shown.
    if (replaceDialog_ && replaceDialog_->isVisible() && replaceDialog_->frameGeometry().intersects(area))
        prelvan::placeOver(*replaceDialog_, memo_);
}

// The dialog itself stays usable: its texts can be typed and it can be closed.
void EditorTools::setReplaceEnabled(bool enabled)
{
    if (!replaceDialog_)
        return;
    replaceDialog_->ReplaceButton->setEnabled(enabled);
    replaceDialog_->ReplaceAllButton->setEnabled(enabled);
}

// The editor's UTF-8 text is searched directly: a UTF-8 search text can only match whole characters,
// CR LF stays two bytes, and characters outside code page 1251 survive the replacement. Offsets into
// it are the editor's own positions, so the caret needs no conversion.
void EditorTools::replaceAll()
{
    if (!replaceDialog_ || longAction_.isRunning())
        return;
    // Hidden for the length of the action; `done` and `cancelled` each turn it back on, and any
    // new way to end the action has to do the same.
    memo_.setHideSelection(true);
    // Both texts are copied now, because the dialog stays usable and may be typed in while the
    // action runs.
    const std::string find = replaceDialog_->findText().toStdString();
    const std::string replacement = replaceDialog_->replaceText().toStdString();
    struct Replaced {
        prelvan::PreparedDocument document;
        std::optional<std::size_t> caret;
        std::size_t count = 0;
    };
    auto replaced = std::make_shared<Replaced>();
    replaced->document = prelvan::PreparedDocument(memo_);
    auto work = [find, replacement, replaced](std::string_view text, prelvan::ActionProgress& progress) {
        const prelvan::ReplaceOutcome outcome =
            prelvan::replaceAll(text, find, replacement, 0, progress.cancelled());
        replaced->count = outcome.replacements;
        // Without a match the caret stays unset. `done` takes that as the sign to keep the old
        // document, and reports a count of 0.
        if (outcome.replacements == 0)
            return;
        progress.setDroppable();
        progress.setPhase(messageText(prelvan::kLoadingPhase));
        replaced->document.append(outcome.text, [&](int percent) { progress.setPercent(percent); });
        replaced->caret = outcome.caret;
    };
    auto done = [this, replaced] {
        if (replaced->caret) {
            memo_.showDocument(std::move(replaced->document), true);
            memo_.selectRange(*replaced->caret, *replaced->caret);
        }
        memo_.setHideSelection(false);
        emit statusText(messageText(prelvan::replacedStatus(replaced->count)));
    };
    emit statusText(messageText(prelvan::kReplacingStatus));
    // start() may return with the action already over. The finished signal has then cleared the
    // flag before this assignment, and without the isRunning() test it would be set again and stay
    // set.
    replacing_ = longAction_.start({.context = this,
                                    .phase = messageText(prelvan::kReplacePhase),
                                    .work = work,
                                    .done = done,
                                    .cancelled = [this] { memo_.setHideSelection(false); }}) &&
                 longAction_.isRunning();
}

void EditorTools::find()
{
    if (!replaceDialog_)
        return;
    const QByteArray find = replaceDialog_->findText().toUtf8();
    const std::string_view text = memo_.utf8Text();
    // Starting at the end of the selection makes a repeated Find step past the match it has just
    // selected. If nothing follows, the second search starts from 0 and so wraps round, which may
    // find the same match again.
    const auto selectionEnd =
        static_cast<std::size_t>(memo_.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    std::size_t at = prelvan::findFrom(text, viewOf(find), selectionEnd);
    if (at == std::string_view::npos)
        at = prelvan::findFrom(text, viewOf(find), 0);
    if (at == std::string_view::npos) {
        QApplication::beep();
        return;
    }
    // The length is in UTF-8 bytes, as the editor's positions are: three Cyrillic letters found at
    // 100 are selected from 100 to 106.
    memo_.selectRange(at, at + std::size_t(find.size()));
}

void EditorTools::findNext()
{
    // Without a search text there is nothing to repeat, so the dialog is opened to ask for one.
    if (replaceDialog_ && !replaceDialog_->findText().isEmpty())
        find();
    else
        showReplaceDialog();
}

// The upper limit is kept at 1 or more, so the range offered is never empty. A dismissed dialog
// gives no value, and the caret stays where it is.
void EditorTools::goToLine()
{
    // Every line of the editor, an empty last one included, can be reached.
    const int last = std::max(1, memo_.lines());
    // Asked over the editor, so that it covers no pane beside it.
    if (const std::optional<int> line = dialogs_.getLineNumber(&memo_, memo_.caretLine(), last))
        memo_.goToLine(*line);
}

// Only the Latin letters change, so the text keeps its length and the view and selection can stay
// where they were.
void EditorTools::upperCase()
{
    if (longAction_.isRunning())
        return;
    struct Raised {
        prelvan::PreparedDocument document;
        bool changed = false;
    };
    auto raised = std::make_shared<Raised>();
    raised->document = prelvan::PreparedDocument(memo_);
    auto work = [raised](std::string_view text, prelvan::ActionProgress& progress) {
        // The letters are changed in a copy, so an action stopped between pieces leaves the
        // editor's text as it was.
        std::string upper(text);
        bool changed = false;
        // In pieces, asking between them whether to stop.
        constexpr std::size_t kPiece = std::size_t(1) << 20;
        for (std::size_t from = 0; from < upper.size(); from += kPiece) {
            prelvan::stopIfCancelled(progress.cancelled());
            // The last piece may be shorter: 2,500,000 bytes are done as 0 to 1,048,576, then to
            // 2,097,152, then to 2,500,000.
            const std::size_t end = std::min(upper.size(), from + kPiece);
            for (std::size_t i = from; i < end; ++i) {
                char& c = upper[i];
                // Every byte of a multi-byte UTF-8 character is 0x80 or higher, so this test
                // cannot hit part of a Cyrillic letter. For a Latin one, 'a' (97) less 32 gives
                // 'A' (65).
                if (c >= 'a' && c <= 'z') {
                    c = char(c - ('a' - 'A'));
                    changed = true;
                }
            }
        }
        if (!changed)
            return;
        progress.setDroppable();
        progress.setPhase(messageText(prelvan::kLoadingPhase));
        raised->document.append(upper, [&](int percent) { progress.setPercent(percent); });
        raised->changed = true;
    };
    auto done = [this, raised] {
        if (!raised->changed)
            return;
        // Read before showDocument() replaces the document they refer to. Anchor and caret are
        // kept apart, not as start and end, so that a selection made backwards keeps its
        // direction.
        const long anchor = memo_.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
        const long caret = memo_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const int firstLine = memo_.firstVisibleLine();
        memo_.showDocument(std::move(raised->document), true);
        memo_.selectRange(std::size_t(anchor), std::size_t(caret));
        memo_.setFirstVisibleLine(firstLine);
    };
    longAction_.start(
        {.context = this, .phase = messageText(prelvan::kRunPhase), .work = work, .done = done});
}

void EditorTools::chooseFont()
{
    const QFont current = memo_.font();
    const std::optional<QFont> chosen = dialogs_.getFont(&window_, prelvan::fontForFontDialog(current));
    if (!chosen)
        return;
    const QFont next = prelvan::fontAfterFontDialog(current, *chosen);
    if (next != current)
        memo_.setFont(next);
}

void EditorTools::printerSetup()
{
    dialogs_.printerSetup(&window_, printer());
}

QPrinter& EditorTools::printer()
{
    // One printer serves both the set-up command and print(), so what is chosen in the one holds
    // for the other. Whether a system printer exists is looked up only at this first use.
    if (!printer_) {
        printer_ = std::make_shared<QPrinter>();
        printer_->setCopyCount(1);
        // Without a system printer the listing goes into a PDF file, and the set-up dialogs have
        // a paper to work on.
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *printer_;
}

void EditorTools::print()
{
    // A PDF is named after the program and put beside it, until the user names it otherwise.
    if (printer().outputFormat() == QPrinter::PdfFormat && printer().outputFileName().isEmpty()) {
        const QString folder = documents_.lastFolder().isEmpty() ? QDir::homePath() : documents_.lastFolder();
        const QString file = documents_.currentFile();
        // /work/part.v2.nc gives /work/part.v2.pdf, as completeBaseName() drops only the last
        // suffix. An untitled text gives listing.pdf in the last folder used, or in the home
        // folder if there is none.
        const QFileInfo source(file.isEmpty() ? QDir(folder).filePath(QStringLiteral("listing")) : file);
        printer().setOutputFileName(
            source.absoluteDir().filePath(source.completeBaseName() + QStringLiteral(".pdf")));
    }
    if (!dialogs_.printSetup(&window_, printer()))
        return;
    try {
        prelvan::PrinterChannel channel(printer());
        printListing(channel);
        // Closed within the try, so that a PrintError raised on finishing the job is reported like
        // one raised while writing.
        channel.close();
    } catch (const prelvan::PrintError& error) {
        dialogs_.reportError(&window_, QString::fromUtf8(error.what()));
    }
}

void EditorTools::printListing(prelvan::PrinterChannel& channel)
{
    channel.setFont(memo_.font(), memo_.color());
    const QString indent(18, QLatin1Char(' '));
    const int lines = memo_.lineCount();
    for (int i = 0; i < lines; ++i) {
        QString line = memo_.text(i);
        // The editor returns a line together with its break, and CR LF takes two passes to remove.
        // writeLine() ends the line instead, so a break left in would reach the printer as text.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        channel.write(indent);
        channel.write(line);
        channel.writeLine();
    }
}

} // namespace prelvan
