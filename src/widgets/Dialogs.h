#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

class QDialog;
class QPrinter;
class QWidget;

namespace prelvan {

// A text of the window catalog (widgets/WindowTexts.h) as the windows show it.
inline QString messageText(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Every message box, question and common dialog of the program goes through here, so that tests
// can answer them without a modal loop.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Plain message box with an OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // Confirmation with Yes and No, Yes the default; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // Confirmation with Yes, No and "Отмена", Yes the default; Escape and the close box cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // The general error report: a message box with the error's own text.
    virtual void reportError(QWidget* parent, const QString& text) = 0;
    // A message (error true: the general error report) that names a line of the editor, with a
    // button "Перейти к строке" beside OK; true when that button was pressed.
    virtual bool reportAtLine(QWidget* parent, const QString& text, bool error) = 0;
    // A message with buttons of the caller's own, in order, the first the default; the index of the
    // button pressed, `escape` for Escape and the close box.
    virtual int askChoice(QWidget* parent, const QString& text, const QStringList& buttons, int escape) = 0;
    // Asks for a line number from 1 to last, offering current; nothing when cancelled. A parent
    // inside a window (the editor) has the question over it rather than centred on the window.
    virtual std::optional<int> getLineNumber(QWidget* parent, int current, int last) = 0;

    // File dialogs without filters; an empty name when cancelled. The open dialog starts in
    // `folder`; the save dialog in the folder of `initialName` with its file name filled in (a
    // folder alone fills in nothing). Neither asks before an existing file is replaced: the
    // caller does that where a file is written.
    virtual QString getOpenFileName(QWidget* parent, const QString& folder) = 0;
    virtual QString getSaveFileName(QWidget* parent, const QString& initialName) = 0;

    virtual std::optional<QFont> getFont(QWidget* parent, const QFont& initial) = 0;
    virtual void printerSetup(QWidget* parent, QPrinter& printer) = 0;
    // true when the user chose to print.
    virtual bool printSetup(QWidget* parent, QPrinter& printer) = 0;

    // Shows one of the program's own windows modally and returns its result.
    virtual int showModal(QDialog& window) = 0;
};

// The real dialogs of the desktop.
class QtDialogs : public Dialogs {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& text) override;
    void reportError(QWidget* parent, const QString& text) override;
    bool reportAtLine(QWidget* parent, const QString& text, bool error) override;
    int askChoice(QWidget* parent, const QString& text, const QStringList& buttons, int escape) override;
    std::optional<int> getLineNumber(QWidget* parent, int current, int last) override;
    QString getOpenFileName(QWidget* parent, const QString& folder) override;
    QString getSaveFileName(QWidget* parent, const QString& initialName) override;
    std::optional<QFont> getFont(QWidget* parent, const QFont& initial) override;
    void printerSetup(QWidget* parent, QPrinter& printer) override;
    bool printSetup(QWidget* parent, QPrinter& printer) override;
    int showModal(QDialog& window) override;
};

} // namespace prelvan
