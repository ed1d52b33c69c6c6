/*
 * Lays out a fixed-size dialog from captions at set pixel positions and one button that accepts
 * it. The constructor fills every caption with its design text, and the caption next to the
 * version is then overwritten with the title passed in, each time the dialog is shown or its
 * window becomes active. Every widget has a Qt parent, which deletes it.
 */
#include "app/AboutBox.h"

#include "widgets/DesignFont.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace prelvan {

namespace {

// The label is sized to its text only once, here. A caller that changes the text later has to call
// adjustSize() again, as FormActivate() does.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, bool red)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (red) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(palette);
    }
    l->move(left, top);
    l->adjustSize();
    return l;
}

} // namespace

TAboutBox::TAboutBox(QString title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), title_(std::move(title))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Версия"));
    setFont(prelvan::designFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(298, 213);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Etched: a raised line inside a lowered one.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(24, 24, 33, 33);
    ProgramIcon->setScaledContents(true);
    // Without an application icon the pixmap would be null and the corner of the panel empty, so
    // the style's computer icon stands in.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    ProgramIcon->setPixmap(icon.pixmap(32, 32));

    ProductName = label(Panel1, "ProductName", QStringLiteral("Название продукта "), 88, 16, false);
    Label1 = label(Panel1, "Label1", QStringLiteral("Прелван"), 192, 16, true);
    Version = label(Panel1, "Version", QStringLiteral("Версия"), 88, 40, false);
    Label2 = label(Panel1, "Label2", QStringLiteral("1.2"), 144, 40, true);
    AuthorCaption = label(Panel1, "AuthorCaption", QStringLiteral("Автор"), 8, 80, false);
    Label3 = label(Panel1, "Label3", QStringLiteral("Команда Прелван"), 88, 80, true);
    Comments = label(Panel1, "Comments", QStringLiteral("Адрес"), 8, 104, false);
    Comments->setWordWrap(true);
    Label4 = label(Panel1, "Label4", QStringLiteral("Команда Прелван"), 88, 104, true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Centred to within a pixel: 111 on the left, and 298 - 111 - 75 = 112 on the right.
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::FormActivate()
{
    Label2->setText(title_);
    // The label was sized for its design text, so a longer title would be cut off without this.
    Label2->adjustSize();
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Before the first paint, so the design text never shows.
    FormActivate();
    QDialog::showEvent(event);
}

void TAboutBox::changeEvent(QEvent* event)
{
    // ActivationChange arrives both when the window gains and when it loses activation;
    // isActiveWindow() lets only the gain refresh the caption.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

} // namespace prelvan
