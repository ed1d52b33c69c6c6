// Editor tools of the main window: find and replace, upper case, font and printer set-up.
#include "app/MainWindow.h"
#include "common/ReplaceAll.h"
#include "platform/Dialogs.h"
#include "platform/FontChoice.h"
#include "platform/MemoEditor.h"
#include "platform/ReplaceDialog.h"

#include <QApplication>

namespace {

std::string_view viewOf(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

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
    if (!ReplaceDialog1)
        return;
    memo1->setHideSelection(true);
    const QByteArray find = ReplaceDialog1->findText().toUtf8();
    const QByteArray replacement = ReplaceDialog1->replaceText().toUtf8();
    const prelvan::ReplaceOutcome outcome =
        prelvan::replaceAll(memo1->utf8Text(), viewOf(find), viewOf(replacement));
    if (outcome.replacements > 0) {
        memo1->replaceUtf8Text(outcome.text);
        memo1->selectRange(*outcome.caret, *outcome.caret);
    }
    memo1->setHideSelection(false);
}

void TForm1::ReplaceDialog1Find()
{
    if (!ReplaceDialog1)
        return;
    const QByteArray find = ReplaceDialog1->findText().toUtf8();
    const std::string_view text = memo1->utf8Text();
    const auto selectionEnd =
        static_cast<std::size_t>(memo1->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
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
    std::string text(memo1->utf8Text());
    bool changed = false;
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - ('a' - 'A'));
            changed = true;
        }
    }
    if (!changed)
        return;
    const long anchor = memo1->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = memo1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int firstLine = memo1->firstVisibleLine();
    memo1->replaceUtf8Text(text);
    memo1->selectRange(std::size_t(anchor), std::size_t(caret));
    memo1->setFirstVisibleLine(firstLine);
}

void TForm1::fondClick()
{
    const QFont current = memo1->font();
    const std::optional<QFont> chosen = dialogs_.getFont(this, prelvan::fontForFontDialog(current));
    if (!chosen)
        return;
    const QFont next = prelvan::fontAfterFontDialog(current, *chosen);
    if (next != current)
        memo1->setFont(next);
}

void TForm1::PrinteryClick()
{
    dialogs_.printerSetup(this, printer());
}
