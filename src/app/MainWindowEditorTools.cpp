// Editor tools of the main window: find and replace, upper case, font and printer set-up.
#include "app/MainWindow.h"
#include "app/ui/Dialogs.h"
#include "app/ui/FontChoice.h"
#include "app/ui/LongAction.h"
#include "app/ui/MemoEditor.h"
#include "app/ui/ReplaceDialog.h"
#include "common/ReplaceAll.h"
#include "common/UserMessages.h"

#include <QApplication>

#include <memory>
#include <new>
#include <optional>

namespace {

// The view borrows the array's bytes, so the array must outlive it and stay unchanged. That is why
// callers pass a named variable and not a temporary that they keep using.
std::string_view viewOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

// The dialog is created on the first click and reused afterwards, so its signals are connected
// once. Connecting on each click would run the slots several times for one button press.
void TForm1::ToolButton9Click()
{
    if (!ReplaceDialog1) {
        ReplaceDialog1 = new ReplaceDialog(this);
        // Both buttons replace everything.
        connect(ReplaceDialog1, &ReplaceDialog::replace, this, &TForm1::ReplaceDialog1Replace);
        connect(ReplaceDialog1, &ReplaceDialog::replaceAll, this, &TForm1::ReplaceDialog1Replace);
        connect(ReplaceDialog1, &ReplaceDialog::find, this, &TForm1::ReplaceDialog1Find);
    }
    ReplaceDialog1->showBesideOwner();
}

// The editor's UTF-8 text is searched directly: a UTF-8 search text can only match whole characters,
// CR LF stays two bytes, and characters outside code page 1251 survive the replacement. Offsets into
// it are the editor's own positions, so the caret needs no conversion.
void TForm1::ReplaceDialog1Replace()
{
    // A replacement asked for while another action runs is dropped, because that action may still
    // be reading the editor's text in place.
    if (!ReplaceDialog1 || longAction_->isRunning())
        return;
    // The selection stays hidden until `done` shows it again, which it does on success, on no
    // match and on failure alike.
    memo1->setHideSelection(true);
    const std::string find = ReplaceDialog1->findText().toStdString();
    const std::string replacement = ReplaceDialog1->replaceText().toStdString();
    // Read in place: the editor is read-only while the action runs.
    const std::string_view text = memo1->utf8Text();
    // Shared by `work`, which fills it, and `done`, which reads it. A set `caret` means that the
    // new document was loaded completely; otherwise the editor keeps its text.
    struct Replaced {
        prelvan::PreparedDocument document;
        std::optional<std::size_t> caret;
        QString failure;
    };
    auto replaced = std::make_shared<Replaced>();
    replaced->document = prelvan::PreparedDocument(*memo1);
    // `find` and `replacement` are copied into the closure because this method's locals are gone
    // by the time the work may run. `text` copies only a pointer and a length.
    auto work = [text, find, replacement, replaced](prelvan::ActionProgress& progress) {
        try {
            const prelvan::ReplaceOutcome outcome = prelvan::replaceAll(text, find, replacement);
            // With no match both `caret` and `failure` stay empty, so `done` merely restores the
            // selection and the text is not replaced by an identical one.
            if (outcome.replacements == 0)
                return;
            progress.setPhase(QStringLiteral("Загрузка…"));
            replaced->document.append(outcome.text, [&](int percent) { progress.setPercent(percent); });
            // Set last on purpose: if the loading above throws, `caret` stays empty and `done`
            // does not show a half-filled document.
            replaced->caret = outcome.caret;
        } catch (const std::bad_alloc&) {
            replaced->failure = QString::fromUtf8(prelvan::kOutOfMemoryMessage);
        } catch (const std::exception& failure) {
            replaced->failure = QString::fromUtf8(failure.what());
        }
    };
    auto done = [this, replaced] {
        if (replaced->caret) {
            memo1->showDocument(std::move(replaced->document), true);
            memo1->selectRange(*replaced->caret, *replaced->caret);
        }
        memo1->setHideSelection(false);
        if (!replaced->failure.isEmpty())
            dialogs_.reportError(this, replaced->failure);
    };
    longAction_->start(text.size(), QStringLiteral("Замена…"), work, done);
}

void TForm1::ReplaceDialog1Find()
{
    if (!ReplaceDialog1)
        return;
    // Kept in a variable because the searches below view its bytes, and its size in bytes, not
    // characters, gives the end of the match.
    const QByteArray find = ReplaceDialog1->findText().toUtf8();
    const std::string_view text = memo1->utf8Text();
    const auto selectionEnd =
        static_cast<std::size_t>(memo1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
    // Starting at the end of the selection makes repeated searches move on. In "ab ab" with bytes
    // 0 to 2 selected, "ab" is found at 3 and 3 to 5 is selected; the next search finds nothing
    // from 5 and wraps round to 0.
    std::size_t at = prelvan::findFrom(text, viewOf(find), selectionEnd);
    if (at == std::string_view::npos)
        at = prelvan::findFrom(text, viewOf(find), 0);
    if (at == std::string_view::npos) {
        QApplication::beep();
        return;
    }
    memo1->selectRange(at, at + std::size_t(find.size()));
}

// Only the Latin letters change, so the text keeps its length and the view and selection can stay
// where they were.
void TForm1::ToolButton5Click()
{
    if (longAction_->isRunning())
        return;
    // Read in place: the editor is read-only while the action runs.
    const std::string_view text = memo1->utf8Text();
    // `changed` tells `done` whether there is a complete document to show, so it must be false
    // after any failure.
    struct Raised {
        prelvan::PreparedDocument document;
        bool changed = false;
        QString failure;
    };
    auto raised = std::make_shared<Raised>();
    raised->document = prelvan::PreparedDocument(*memo1);
    auto work = [text, raised](prelvan::ActionProgress& progress) {
        try {
            std::string upper(text);
            for (char& c : upper) {
                // Bytes of multi-byte UTF-8 characters lie outside this range, so Cyrillic letters
                // pass through untouched. For 'a', 97 - 32 gives 65, which is 'A'.
                if (c >= 'a' && c <= 'z') {
                    c = char(c - ('a' - 'A'));
                    raised->changed = true;
                }
            }
            if (!raised->changed)
                return;
            progress.setPhase(QStringLiteral("Загрузка…"));
            raised->document.append(upper, [&](int percent) { progress.setPercent(percent); });
        } catch (const std::bad_alloc&) {
            // The loop may already have set this before the loading ran out of memory; left true,
            // it would make `done` show a partly loaded document.
            raised->changed = false;
            raised->failure = QString::fromUtf8(prelvan::kOutOfMemoryMessage);
        } catch (const std::exception& failure) {
            raised->changed = false;
            raised->failure = QString::fromUtf8(failure.what());
        }
    };
    auto done = [this, raised] {
        if (!raised->failure.isEmpty())
            dialogs_.reportError(this, raised->failure);
        if (!raised->changed)
            return;
        // Read just before the swap, not when the action starts, so that a selection or scroll
        // position changed meanwhile is kept. Anchor and caret are stored separately to preserve
        // the selection's direction.
        const long anchor = memo1->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
        const long caret = memo1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const int firstLine = memo1->firstVisibleLine();
        memo1->showDocument(std::move(raised->document), true);
        memo1->selectRange(std::size_t(anchor), std::size_t(caret));
        // Restored last, so that any scrolling caused by setting the selection does not stick.
        memo1->setFirstVisibleLine(firstLine);
    };
    longAction_->start(text.size(), QStringLiteral("Обработка…"), work, done);
}

void TForm1::fondClick()
{
    const QFont current = memo1->font();
    // An empty result leaves the font alone. The dialog gets an adapted font, so its answer is
    // combined with the current one before the two are compared.
    const std::optional<QFont> chosen = dialogs_.getFont(this, prelvan::fontForFontDialog(current));
    if (!chosen)
        return;
    const QFont next = prelvan::fontAfterFontDialog(current, *chosen);
    if (next != current)
        memo1->setFont(next);
}

void TForm1::PrinteryClick()
{
    // This is the same printer object that printing uses, created on first use, so choices made
    // here carry over to the next listing.
    dialogs_.printerSetup(this, printer());
}
