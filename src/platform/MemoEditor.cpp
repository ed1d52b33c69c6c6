/*
 * A Scintilla text widget that holds its text as UTF-8 and exchanges program text in code page
 * 1251. Offsets taken by its methods are therefore byte positions in the UTF-8 text, where a
 * Cyrillic letter counts as two. Replacing or clearing the whole text runs under a guard that
 * silences change notices, while undo and redo by the user still report the markers that
 * setProgramText() put in the history. Focus changes and setHideSelection() meet in
 * applySelectionVisibility(), which decides whether the selection shows.
 */
#include "platform/MemoEditor.h"

#include <QKeyEvent>

namespace {

// Holds back the widget's change notices while the whole text is replaced at once: each would carry
// a copy of the text, turned into a QString for assistive technology, which costs as much as taking
// the text. Nothing here listens to them, and the widget repaints and resizes its scroll range
// anyway. Undo is recorded as usual.
class QuietWholeTextChange {
public:
    explicit QuietWholeTextChange(QsciScintillaBase& editor)
        : editor_(editor), mask_(editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK))
    {
        editor_.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    }
    ~QuietWholeTextChange()
    {
        // The saved mask is put back rather than a fixed one, so a guard inside another restores
        // silence and only the outer one ends it.
        editor_.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask_));
    }
    QuietWholeTextChange(const QuietWholeTextChange&) = delete;
    QuietWholeTextChange& operator=(const QuietWholeTextChange&) = delete;

private:
    QsciScintillaBase& editor_;
    long mask_;
};

} // namespace

MemoEditor::MemoEditor(QWidget* parent) : QsciScintilla(parent)
{
    setUtf8(true);
    // This sets the break that newly typed lines get; text already loaded keeps its own.
    setEolMode(QsciScintilla::EolWindows);
    setEolVisibility(false);
    setWrapMode(QsciScintilla::WrapNone);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // Tracking only widens the scroll range to fit the lines shown, so it starts from 1 pixel
    // instead of Scintilla's wide default.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    // Long programs: lay out lines only as they are shown.
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    // A container action is a marker in the undo history, not a text change. The signal carries
    // its token and whether it was passed by undo (true) or redo (false).
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int, int, int, int, int, int token, int) {
                if (type & SC_MOD_CONTAINER)
                    emit undoMarkerPassed(token, (type & SC_PERFORMED_UNDO) != 0);
            });
}

prelvan::Cp1251Text MemoEditor::programText() const
{
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    const auto* data = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return prelvan::utf8ToCp1251(std::string_view(data, length));
}

// An undoable replacement groups the clearing, the new text and the marker, so one undo takes back
// all three. Otherwise recording is off meanwhile and the old history is emptied, because its
// positions belong to the text that is gone. A marker of 0 means none.
void MemoEditor::setProgramText(std::string_view cp1251, bool undoable, int undoMarker)
{
    const QByteArray utf8 = prelvan::cp1251ToUtf8(cp1251);
    const QuietWholeTextChange quiet(*this);
    if (!undoable)
        SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    else
        SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(utf8.size()), utf8.constData());
    if (undoable && undoMarker != 0)
        SendScintilla(SCI_ADDUNDOACTION, static_cast<unsigned long>(undoMarker), 0L);
    if (!undoable) {
        SendScintilla(SCI_SETUNDOCOLLECTION, 1);
        SendScintilla(SCI_EMPTYUNDOBUFFER);
    } else {
        SendScintilla(SCI_ENDUNDOACTION);
    }
    SendScintilla(SCI_GOTOPOS, 0);
}

void MemoEditor::clearText()
{
    // The undo history is kept here, so undo can bring the cleared text back.
    const QuietWholeTextChange quiet(*this);
    SendScintilla(SCI_CLEARALL);
}

bool MemoEditor::isEmpty() const { return SendScintilla(SCI_GETLENGTH) == 0; }

// Counts lines without the empty one after a final break. "a", CR LF, "b", CR LF is three lines to
// Scintilla, the last starting at 6, the text's length, so the answer is 2. An empty text gives 0.
int MemoEditor::lineCount() const
{
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    const long lastLineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines - 1));
    const bool lastLineEmpty = lastLineStart == SendScintilla(SCI_GETLENGTH);
    return lastLineEmpty ? lines - 1 : lines;
}

int MemoEditor::lineNumberAt(std::size_t offset) const
{
    // Scintilla numbers lines from 0, the result from 1.
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset))) + 1;
}

void MemoEditor::setHideSelection(bool hide)
{
    hideSelection_ = hide;
    applySelectionVisibility(hasFocus());
}

// The view points into the editor's own buffer and holds only until the text changes. Copy it
// before editing, and do not hand it back to replaceUtf8Text(), which deletes the old text before
// inserting.
std::string_view MemoEditor::utf8Text() const
{
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    const auto* data = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return std::string_view(data, length);
}

void MemoEditor::replaceUtf8Text(std::string_view utf8)
{
    const QuietWholeTextChange quiet(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(SCI_ENDUNDOACTION);
}

void MemoEditor::selectRange(std::size_t from, std::size_t to)
{
    // The anchor goes to `from` and the caret to `to`, which is scrolled into view.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
}

void MemoEditor::keyPressEvent(QKeyEvent* event)
{
    // Listeners hear of the key before the editor acts on it, so they still see the text and caret
    // as they were.
    emit keyDown(event->key(), event->modifiers());
    QsciScintilla::keyPressEvent(event);
}

void MemoEditor::focusInEvent(QFocusEvent* event)
{
    QsciScintilla::focusInEvent(event);
    applySelectionVisibility(true);
}

void MemoEditor::focusOutEvent(QFocusEvent* event)
{
    QsciScintilla::focusOutEvent(event);
    applySelectionVisibility(false);
}

void MemoEditor::applySelectionVisibility(bool focused)
{
    SendScintilla(SCI_HIDESELECTION, (hideSelection_ && !focused) ? 1 : 0);
}
