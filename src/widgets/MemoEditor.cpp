#include "widgets/MemoEditor.h"

#include "widgets/NcHighlighter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace prelvan {

namespace {

// Holds back the widget's change notices while the whole text is replaced at once: each would carry
// a copy of the text, turned into a QString for assistive technology, which costs as much as taking
// the text. Listeners get one textReplaced instead, and the widget repaints and resizes its scroll
// range anyway. Undo is recorded as usual.
class QuietWholeTextChange {
public:
    explicit QuietWholeTextChange(QsciScintillaBase& editor)
        : editor_(editor), mask_(editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK))
    {
        editor_.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    }
    ~QuietWholeTextChange()
    {
        editor_.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask_));
    }
    QuietWholeTextChange(const QuietWholeTextChange&) = delete;
    QuietWholeTextChange& operator=(const QuietWholeTextChange&) = delete;

private:
    QsciScintillaBase& editor_;
    long mask_;
};

// The component's accessibility layer counts the characters from the start of the text to the
// caret on every update of the view (each scroll, each paint after a change): with the caret deep in
// a program of a million lines that is a quarter of a second each time. Unless an assistive
// technology is listening when the editor is first asked for, the editor answers as a plain widget.
QAccessibleInterface* plainAccessibleEditor(const QString& className, QObject* object)
{
    if (className != QLatin1String("MemoEditor") || QAccessible::isActive())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

} // namespace

MemoEditor::MemoEditor(QWidget* parent) : QsciScintilla(parent)
{
    static const bool plainAccessibleInstalled = [] {
        QAccessible::installFactory(plainAccessibleEditor);
        return true;
    }();
    Q_UNUSED(plainAccessibleInstalled);
    setUtf8(true);
    setEolMode(QsciScintilla::EolWindows);
    setEolVisibility(false);
    setWrapMode(QsciScintilla::WrapNone);
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginsForegroundColor(QColor(128, 128, 128));
    setMarginsBackgroundColor(QColor(240, 240, 240));
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    // The caret's line stands out: it is where "К строке" and a click on the path take the user.
    // Without the focus it is hidden with the selection (see setHideSelection).
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(255, 248, 200));
    SendScintilla(SCI_SETCARETLINEVISIBLEALWAYS, 1);
    // Long programs: lay out lines only as they are shown.
    SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    highlighter_ = new prelvan::NcHighlighter(*this);
    highlighter_->applyFont(font());
    // Typing and undo announce their line changes; the whole-text changes below are made quietly
    // and update the margin themselves.
    connect(this, &QsciScintilla::linesChanged, this, &MemoEditor::updateLineNumberWidth);
    updateLineNumberWidth();
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (!inUndoOrRedo_)
            editMade();
    });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char*, int, int, int, int, int, int token, int) {
                if (type & SC_MOD_CONTAINER)
                    emit undoMarkerPassed(token, (type & SC_PERFORMED_UNDO) != 0);
            });
    connect(this, &QsciScintilla::modificationChanged, this, &MemoEditor::unsavedChanged);
    savedDocument_ = shownDocument();
    loaderMaker_ = new QsciScintillaBase(this);
    loaderMaker_->hide();
}

MemoEditor::~MemoEditor()
{
    releaseAll(undoDocuments_);
    releaseAll(redoDocuments_);
}

void* MemoEditor::shownDocument() const
{
    return reinterpret_cast<void*>(SendScintilla(SCI_GETDOCPOINTER));
}

// Drops our reference; a document no one refers to is freed, and its address may come back for
// another one, so it can no longer stand for the saved text.
void MemoEditor::release(void* document)
{
    if (document == savedDocument_)
        savedDocument_ = nullptr;
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
}

void MemoEditor::releaseAll(std::vector<KeptDocument>& documents)
{
    for (const KeptDocument& kept : documents)
        release(kept.document);
    documents.clear();
}

void MemoEditor::editMade()
{
    releaseAll(redoDocuments_);
    undosInside_ = 0;
}

void* MemoEditor::keepShownDocument()
{
    void* shown = shownDocument();
    SendScintilla(SCI_ADDREFDOCUMENT, 0UL, shown);
    return shown;
}

// Takes over one reference to `document`.
void MemoEditor::showKept(void* document)
{
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    // Code page and line ends belong to the document.
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
    SendScintilla(SCI_SETEOLMODE, static_cast<unsigned long>(SC_EOL_CRLF));
    // A kept document may carry colours from before the decoration was turned off.
    if (!isDecorated())
        SendScintilla(SCI_CLEARDOCUMENTSTYLE);
    // The swap announces no line changes, no change of the save point and no change of the text.
    updateLineNumberWidth();
    emit unsavedChanged();
    emit textReplaced();
}

void* MemoEditor::createLoader()
{
    return reinterpret_cast<void*>(
        loaderMaker_->SendScintilla(SCI_CREATELOADER, 0UL, static_cast<long>(SC_DOCUMENTOPTION_DEFAULT)));
}

bool MemoEditor::showDocument(prelvan::PreparedDocument document, bool undoable, int undoMarker)
{
    if (textLocked_)
        return false;
    if (undoable) {
        undoDocuments_.push_back({keepShownDocument(), 0, undoMarker});
    } else {
        releaseAll(undoDocuments_);
        // The shown document goes with the swap below.
        if (shownDocument() == savedDocument_)
            savedDocument_ = nullptr;
    }
    releaseAll(redoDocuments_);
    undosInside_ = 0;
    showKept(document.take());
    // The loader fills a document without recording undo.
    SendScintilla(SCI_SETUNDOCOLLECTION, 1UL);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0UL);
    return true;
}

bool MemoEditor::hasUnsavedChanges() const
{
    return shownDocument() != savedDocument_ || SendScintilla(SCI_GETMODIFY) != 0;
}

void MemoEditor::markSaved()
{
    savedDocument_ = shownDocument();
    SendScintilla(SCI_SETSAVEPOINT);
    emit unsavedChanged();
}

bool MemoEditor::canUndo() const
{
    return !isReadOnly() && (SendScintilla(SCI_CANUNDO) != 0 || !undoDocuments_.empty());
}

bool MemoEditor::canRedo() const
{
    return !isReadOnly() && (SendScintilla(SCI_CANREDO) != 0 || !redoDocuments_.empty());
}

void MemoEditor::undo()
{
    if (isReadOnly() || textLocked_)
        return;
    if (SendScintilla(SCI_CANUNDO)) {
        inUndoOrRedo_ = true;
        QsciScintilla::undo();
        inUndoOrRedo_ = false;
        ++undosInside_;
        return;
    }
    if (undoDocuments_.empty())
        return;
    const KeptDocument back = undoDocuments_.back();
    undoDocuments_.pop_back();
    redoDocuments_.push_back({keepShownDocument(), undosInside_, back.marker});
    showKept(back.document);
    // What was undone inside the document before it was replaced cannot be redone any more.
    undosInside_ = 0;
    if (back.marker != 0)
        emit undoMarkerPassed(back.marker, true);
}

void MemoEditor::redo()
{
    if (isReadOnly() || textLocked_)
        return;
    if ((undosInside_ > 0 || redoDocuments_.empty()) && SendScintilla(SCI_CANREDO)) {
        inUndoOrRedo_ = true;
        QsciScintilla::redo();
        inUndoOrRedo_ = false;
        if (undosInside_ > 0)
            --undosInside_;
        return;
    }
    if (redoDocuments_.empty())
        return;
    const KeptDocument forward = redoDocuments_.back();
    redoDocuments_.pop_back();
    undoDocuments_.push_back({keepShownDocument(), 0, forward.marker});
    showKept(forward.document);
    undosInside_ = forward.undosInside;
    if (forward.marker != 0)
        emit undoMarkerPassed(forward.marker, false);
}

prelvan::Cp1251Text MemoEditor::programText() const
{
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    const auto* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return prelvan::utf8ToCp1251(std::string_view(text, length));
}

bool MemoEditor::setProgramText(std::string_view cp1251, bool undoable, int undoMarker)
{
    if (textLocked_)
        return false;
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
        releaseAll(undoDocuments_);
    } else {
        SendScintilla(SCI_ENDUNDOACTION);
    }
    editMade();
    SendScintilla(SCI_GOTOPOS, 0);
    updateLineNumberWidth();
    emit textReplaced();
    return true;
}

bool MemoEditor::clearText(int undoMarker)
{
    if (textLocked_)
        return false;
    if (isEmpty())
        return true;
    // An empty document in its place: no longer for a million lines, and Undo brings the text back.
    return showDocument(prelvan::PreparedDocument(*this), true, undoMarker);
}

bool MemoEditor::isEmpty() const
{
    return SendScintilla(SCI_GETLENGTH) == 0;
}

int MemoEditor::lineCount() const
{
    const int lines = static_cast<int>(SendScintilla(SCI_GETLINECOUNT));
    const long lastLineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines - 1));
    const bool lastLineEmpty = lastLineStart == SendScintilla(SCI_GETLENGTH);
    return lastLineEmpty ? lines - 1 : lines;
}

int MemoEditor::lineNumberAt(std::size_t offset) const
{
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset))) + 1;
}

void MemoEditor::setHideSelection(bool hide)
{
    hideSelection_ = hide;
    applySelectionVisibility(hasFocus());
}

std::string_view MemoEditor::utf8Text() const
{
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    const auto* text = reinterpret_cast<const char*>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return std::string_view(text, length);
}

bool MemoEditor::replaceUtf8Text(std::string_view utf8)
{
    if (textLocked_)
        return false;
    const QuietWholeTextChange quiet(*this);
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, 0UL, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(utf8.size()), utf8.data());
    SendScintilla(SCI_ENDUNDOACTION);
    editMade();
    updateLineNumberWidth();
    emit textReplaced();
    return true;
}

void MemoEditor::lockText()
{
    if (textLocked_)
        return;
    readOnlyBeforeLock_ = isReadOnly();
    setReadOnly(true);
    textLocked_ = true;
}

void MemoEditor::unlockText()
{
    if (!textLocked_)
        return;
    textLocked_ = false;
    setReadOnly(readOnlyBeforeLock_);
}

void MemoEditor::selectRange(std::size_t from, std::size_t to)
{
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(from), static_cast<long>(to));
}

void MemoEditor::goToLine(int number)
{
    const int line = std::clamp(number, 1, std::max(1, lines())) - 1;
    const int onScreen = static_cast<int>(SendScintilla(SCI_LINESONSCREEN));
    const int first = firstVisibleLine();
    if (line < first || line >= first + onScreen)
        setFirstVisibleLine(std::max(0, line - onScreen / 3));
    SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(line));
    setFocus();
}

void MemoEditor::selectLine(int number)
{
    goToLine(number);
    const auto line = static_cast<unsigned long>(caretLine() - 1);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    // The caret at the start keeps the line's beginning in view however long it is.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(end), start);
}

int MemoEditor::caretLine() const
{
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION,
                                          static_cast<unsigned long>(SendScintilla(SCI_GETCURRENTPOS)))) +
           1;
}

void MemoEditor::setDecorated(bool on)
{
    highlighter_->setEnabled(on);
    lineNumberDigits_ = -1;
    updateLineNumberWidth();
}

bool MemoEditor::isDecorated() const
{
    return highlighter_->isEnabled();
}

void MemoEditor::updateLineNumberWidth()
{
    const int digits = isDecorated() ? static_cast<int>(QString::number(lines()).size()) : 0;
    if (digits == lineNumberDigits_)
        return;
    lineNumberDigits_ = digits;
    if (digits == 0)
        setMarginWidth(0, 0);
    else // one digit more than the count needs leaves room on both sides
        setMarginWidth(0, QString(digits + 1, QLatin1Char('9')));
}

bool MemoEditor::event(QEvent* event)
{
    // A window shortcut takes its key before keyPressEvent; the key still went down in the editor.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        emit keyDown(key->key(), key->modifiers());
    }
    return QsciScintilla::event(event);
}

void MemoEditor::changeEvent(QEvent* event)
{
    QsciScintilla::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The widget gives a new font to its plain style only; the colours and the margin follow.
        highlighter_->applyFont(font());
        setMarginsFont(font());
        lineNumberDigits_ = -1;
        updateLineNumberWidth();
    }
}

void MemoEditor::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key(), event->modifiers());
    // The component's own key bindings would undo inside the shown document only.
    const QKeyCombination key = event->keyCombination();
    if (event->matches(QKeySequence::Undo) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_Z) ||
        key == QKeyCombination(Qt::AltModifier, Qt::Key_Backspace)) {
        undo();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
        redo();
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void MemoEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    // The standard menu starts with Undo and Redo, enabled by the shown document's history alone.
    const QList<QAction*> items = menu->actions();
    if (items.size() >= 2) {
        items[0]->setEnabled(canUndo());
        items[1]->setEnabled(canRedo());
    }
    menu->exec(event->globalPos());
    delete menu;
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

} // namespace prelvan
