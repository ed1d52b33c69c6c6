#pragma once

#include "widgets/Cp1251.h"
#include "widgets/PreparedDocument.h"

#include <Qsci/qsciscintilla.h>

#include <string>
#include <string_view>
#include <vector>

namespace prelvan {

class NcHighlighter;

// The main window's multi-line editor. It holds the program text in UTF-8 with CR LF line ends and
// gives the rest of the program the memo it expects: the whole text as code page 1251 bytes, a line
// count that ignores an empty last line, selection by position, and the hide-selection setting.
// Line numbers stand in its left margin and the NC words are coloured as they are shown.
//
// A whole new text built off the GUI thread comes in as a new document (showDocument). The one it
// replaces is kept, so Undo brings it back in one step, and Redo the new one again: undo and redo
// first walk the edits inside the document shown, then step between the kept documents, the same
// order a single history would have.
class MemoEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit MemoEditor(QWidget* parent = nullptr);
    ~MemoEditor() override;

    // The whole text as code page 1251 bytes, with the place of any character it cannot hold.
    prelvan::Cp1251Text programText() const;
    // Replaces the whole text. Undoable unless undoable is false (a freshly opened file). A
    // non-zero undoMarker rides in the same undo step and is reported by undoMarkerPassed when
    // that step is undone or redone. Like every whole-text change below, refused (false) while the
    // text is locked.
    bool setProgramText(std::string_view cp1251, bool undoable = true, int undoMarker = 0);
    // Shows an empty text; undoable, with undoMarker riding in the step as for setProgramText.
    bool clearText(int undoMarker = 0);
    bool isEmpty() const;

    // Lines as a memo counts them: a text ending with a line break has as many lines as breaks.
    int lineCount() const;
    // 1-based number of the line holding the character at a byte offset of the editor's text.
    int lineNumberAt(std::size_t offset) const;

    // When on, the selection is hidden while another window has the focus.
    void setHideSelection(bool hide);
    bool hideSelection() const { return hideSelection_; }

    // The editor's own UTF-8 text, without a copy; valid until the text next changes. Offsets into
    // it are the editor's positions.
    std::string_view utf8Text() const;
    // Replaces the whole text with UTF-8 text as one undo step.
    bool replaceUtf8Text(std::string_view utf8);

    // A worker reads utf8Text() in place: until unlockText the editor is read-only, and the
    // whole-text changes, undo and redo are refused, so the text it reads stays where it is.
    void lockText();
    void unlockText();
    bool isTextLocked() const { return textLocked_; }
    // Selection by position (offsets into utf8Text()); the caret goes to `to` and is kept in view.
    void selectRange(std::size_t from, std::size_t to);

    // Puts the caret at the start of a 1-based line (clamped to the text), shows the line with some
    // text around it and gives the editor the focus.
    void goToLine(int number);
    // goToLine, with that line's text selected (its line break left out).
    void selectLine(int number);
    // 1-based line of the caret.
    int caretLine() const;

    // Line numbers and NC colouring, both on at start; off gives the plain editor.
    void setDecorated(bool on);
    bool isDecorated() const;

    // Shows a document prepared off the GUI thread, the caret at its start. Undoable keeps the
    // document it replaces for Undo; otherwise (a freshly opened file) the history is dropped.
    // A non-zero undoMarker is reported by undoMarkerPassed when this change is undone or redone.
    bool showDocument(prelvan::PreparedDocument document, bool undoable, int undoMarker = 0);

    // Whether the text differs from the one last marked saved, across whole-text changes and
    // their undo: undoing back to the saved text makes it saved again.
    bool hasUnsavedChanges() const;
    // The text shown is the saved one (just opened or written).
    void markSaved();

    bool canUndo() const;
    bool canRedo() const;

public slots:
    void undo() override;
    void redo() override;

signals:
    // A key went down, before it changes the text. A key that is also a shortcut of the window may
    // be announced twice (once before the window takes it).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // The undo step carrying the marker was undone (undone true) or redone.
    void undoMarkerPassed(int marker, bool undone);
    // hasUnsavedChanges() may have changed.
    void unsavedChanged();
    // The whole text was replaced at once (a document shown, setProgramText, replaceUtf8Text, and
    // undo or redo from one document to another): such changes make no textChanged.
    void textReplaced();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class prelvan::PreparedDocument;
    // A loader for a new document (see PreparedDocument), made by a component never shown: the
    // component that makes one forgets which of its document's lines it shows, and would show the
    // first line alone until its next document.
    void* createLoader();

    // A document kept for undo or redo, holding a reference; `undosInside` is how many edits had
    // been undone inside it when it was left, so redo walks them first; `marker` is the undo marker
    // of the whole-text change between it and the document after it.
    struct KeptDocument {
        void* document;
        int undosInside;
        int marker;
    };
    void applySelectionVisibility(bool focused);
    // Any edit but undo and redo ends what could be redone.
    void editMade();
    void* keepShownDocument();
    void showKept(void* document);
    void releaseAll(std::vector<KeptDocument>& documents);
    void release(void* document);
    void* shownDocument() const;
    void updateLineNumberWidth();

    bool hideSelection_ = true;
    bool textLocked_ = false;
    bool readOnlyBeforeLock_ = false;
    std::vector<KeptDocument> undoDocuments_;
    std::vector<KeptDocument> redoDocuments_;
    int undosInside_ = 0; // edits undone inside the shown document since it was shown
    bool inUndoOrRedo_ = false;
    // The document whose save point holds the saved text; null when no document holds it any more.
    void* savedDocument_ = nullptr;
    prelvan::NcHighlighter* highlighter_;
    QsciScintillaBase* loaderMaker_;
    int lineNumberDigits_ = 0;
};

} // namespace prelvan
