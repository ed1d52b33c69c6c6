#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace prelvan {

// A small modeless find-and-replace window, shown over the owner's editor. It only gathers the two texts
// and reports which button was pressed; the owner does the searching. There are no case or
// whole-word options: search is always exact and case-sensitive.
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget* owner);

    QString findText() const;
    QString replaceText() const;
    void setFindText(const QString& text);
    void setReplaceText(const QString& text);

    // Shows the window and gives it the focus; the first time, and whenever it was closed, at the
    // top-right corner of `area` (see placeOver).
    void showOver(const QWidget& area);

    QLineEdit* FindEdit;
    QLineEdit* ReplaceEdit;
    QPushButton* FindButton;
    QPushButton* ReplaceButton;
    QPushButton* ReplaceAllButton;
    QPushButton* CloseButton;

signals:
    void find();
    void replace();
    void replaceAll();
};

} // namespace prelvan
