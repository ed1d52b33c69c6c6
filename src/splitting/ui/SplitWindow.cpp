/*
 * Lays out the split window and runs a split from its button. The click handler checks the typed
 * size, then gives the long action two functions that share one SplitOutcome: work converts the
 * editor text to code page 1251 and cuts it into a FolderPartSink, and done reads the outcome and
 * tells the user. The work function uses only values captured by copy and no widgets; the
 * reporting is left to done. The sink gathers the parts in a batch, and commit() has to follow the
 * split for them to appear under their names.
 */
#include "splitting/ui/SplitWindow.h"

#include "common/ProgramLines.h"
#include "files/FileBatch.h"
#include "files/TextFile.h"
#include "splitting/ProgramSplitter.h"
#include "widgets/Cp1251.h"
#include "widgets/DesignFont.h"
#include "widgets/Dialogs.h"
#include "widgets/FileNames.h"
#include "widgets/LongAction.h"
#include "widgets/WindowTexts.h"

#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>
#include <optional>

namespace prelvan {

namespace {

// Writes each part as <folder><number>.txt, whole or not at all, once commit() puts them in
// place, and keeps the first failure. Reports the share of the text written so far.
class FolderPartSink : public prelvan::PartSink {
public:
    FolderPartSink(QString folder, std::size_t textSize, prelvan::ActionProgress& progress)
        : folder_(std::move(folder)), textSize_(textSize), progress_(progress)
    {
    }

    // Dropped uncommitted (a split stopped on request), the sink leaves no part and no temporary
    // file.
    bool writePart(int64_t number, std::string_view bytes) override
    {
        // A stop request is looked at once per part, before the part joins the batch.
        prelvan::stopIfCancelled(progress_.cancelled());
        const QString path =
            QDir::toNativeSeparators(folder_ + QString::number(number) + QStringLiteral(".txt"));
        const bool ok =
            keep(files_.add(prelvan::filePathFromQt(path), bytes, prelvan::SpecialTarget::Refuse));
        written_ += bytes.size();
        // With 5000 bytes in all and 1500 handed over, this reports 30. The total is zero for an
        // empty text, hence the guard against dividing by it, and the cap holds the figure at 100
        // should the parts add up to more than the text.
        if (textSize_ > 0)
            progress_.setPercent(int(std::min<std::size_t>(100, written_ * 100 / textSize_)));
        return ok;
    }
    // Goes through keep(), so a failed commit sets the message only when no part failed before it.
    bool commit() { return keep(files_.commit(progress_.cancelled())); }
    const QString& error() const { return error_; }

private:
    // Passes the result's success on and turns only the first failure into text; later ones leave
    // error_ as it is.
    bool keep(const prelvan::FileResult& result)
    {
        if (!result.ok && error_.isEmpty())
            error_ = prelvan::fileMessage(result);
        return result.ok;
    }

    QString folder_;
    std::size_t textSize_;
    prelvan::ActionProgress& progress_;
    std::size_t written_ = 0;
    QString error_;
    prelvan::FileBatch files_;
};

// What the split's work leaves for the window.
struct SplitOutcome {
    // Zero when the whole text could be converted. Above zero the split was never begun and result
    // holds nothing of use, so this is tested first.
    int64_t unmappableLine = 0;
    prelvan::SplitResult result;
    // The sink's first failure as a message; empty when there was none.
    QString error;
};

} // namespace

// The child widgets belong to their Qt parents and go with the window. The dialogs and the long
// action are kept as references and must outlive it. The caption is not set here but in
// FormActivate.
TForm5::TForm5(prelvan::Dialogs& dialogs, prelvan::LongAction& longAction, QString splitFolder, QString title,
               QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), dialogs_(dialogs),
      longAction_(longAction), givenFolder_(std::move(splitFolder)), title_(std::move(title))
{
    setObjectName(QStringLiteral("Form5"));
    setFont(prelvan::designFont(QStringLiteral("MS Sans Serif"), 11));
    setFixedSize(264, 176);
    move(528, 271);

    GroupBox1 = new QGroupBox(QStringLiteral("Разбивка файла на несколько частей "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 249, 161);

    RadioButton1 = new QRadioButton(QStringLiteral("На кол-во байт"), GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(16, 24, 113, 17);
    RadioButton1->setChecked(true);

    Edit1 = new QLineEdit(QStringLiteral("700"), GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(16, 56, 121, 21);

    Label1 = new QLabel(QStringLiteral("1часть/Кбайт"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(144, 59);
    Label1->adjustSize();

    ButtonObpabotka = new QPushButton(QStringLiteral("Обработка"), GroupBox1);
    ButtonObpabotka->setObjectName(QStringLiteral("ButtonObpabotka"));
    ButtonObpabotka->setGeometry(16, 91, 98, 33);
    connect(ButtonObpabotka, &QPushButton::clicked, this, &TForm5::ButtonObpabotkaClick);
    // One long action on the editor text at a time.
    connect(&longAction_, &prelvan::LongAction::runningChanged, ButtonObpabotka,
            [this](bool running) { ButtonObpabotka->setEnabled(!running); });

    ButtonNastroyka = new QPushButton(QStringLiteral("Настройка"), GroupBox1);
    ButtonNastroyka->setObjectName(QStringLiteral("ButtonNastroyka"));
    ButtonNastroyka->setGeometry(128, 91, 98, 33);
    connect(ButtonNastroyka, &QPushButton::clicked, this, &TForm5::ButtonNastroykaClick);
}

QString TForm5::fixedSplitFolder()
{
#ifdef Q_OS_WIN
    // The trailing separator is required in both branches: splitFolder() returns this string
    // unchanged, and the sink puts the part number straight after it.
    return QStringLiteral("E:\\Прелван\\Пров\\");
#else
    return QDir::homePath() + QStringLiteral("/Прелван/Пров/");
#endif
}

QString TForm5::splitFolder() const
{
    QString folder = givenFolder_;
    if (folder.isEmpty())
        return fixedSplitFolder();
    // Both separators are accepted as an ending, so none is doubled. A given folder "out" becomes
    // "out/", and the first part is then "out/1.txt" rather than "out1.txt".
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    return folder;
}

void TForm5::FormActivate()
{
    setWindowTitle(title_);
}

void TForm5::ButtonObpabotkaClick()
{
    // The button is disabled during a run, but this is a public slot and can be called without it.
    if (longAction_.isRunning())
        return;
    // Either refusal below returns before anything is started and leaves the window open with the
    // typed size still in the field.
    const prelvan::PartSizeReading size = prelvan::readPartSize(Edit1->text().toStdString());
    if (size.status == prelvan::PartSizeReading::NotAWholeNumber) {
        dialogs_.reportError(
            this, prelvan::messageText(prelvan::partSizeNotWholeMessage(Edit1->text().toStdString())));
        return;
    }
    if (size.status == prelvan::PartSizeReading::OutOfRange) {
        dialogs_.showMessage(
            this, prelvan::messageText(prelvan::partSizeOutOfRangeMessage(prelvan::kMaxPartSizeKb)));
        return;
    }

    const QString folder = splitFolder();
    // Taken from givenFolder_, because folder has been filled in by now and is never empty.
    const bool makeFolder = givenFolder_.isEmpty();
    const int32_t sizeKb = size.sizeKb;
    // Both functions hold a share of the outcome, so it survives the return of this handler and
    // lasts until the later of them is released.
    auto outcome = std::make_shared<SplitOutcome>();
    auto work = [folder, makeFolder, sizeKb, outcome](std::string_view utf8,
                                                      prelvan::ActionProgress& progress) {
        const prelvan::Cp1251Text text = prelvan::utf8ToCp1251(utf8, progress.cancelled());
        // One character without a place in code page 1251 refuses the whole text, before a folder
        // is made or a part written. The line is counted in the UTF-8 text, which the offset
        // refers to.
        if (text.firstUnmappable) {
            outcome->unmappableLine = prelvan::lineNumberAt(utf8, *text.firstUnmappable);
            return;
        }
#ifndef Q_OS_WIN
        // The fixed folder under the home folder is ours to make; a user has no E: drive to
        // prepare here. A folder given is taken as it is.
        if (makeFolder)
            QDir().mkpath(folder);
#else
        Q_UNUSED(makeFolder);
#endif
        // The total for the progress is the converted size, since the parts are cut from those
        // bytes; in UTF-8 a Cyrillic letter takes two bytes and would skew the share.
        FolderPartSink sink(folder, text.bytes.size(), progress);
        try {
            // The commit below runs whatever the status is, but its failure changes only Done to
            // WriteFailed. An earlier failure or an empty text keeps its own status.
            outcome->result = prelvan::splitProgram(text.bytes, sizeKb, sink, progress.cancelled());
            // The parts written before a failure stand, as they would had each been put in place
            // at once.
            if (!sink.commit() && outcome->result.status == prelvan::SplitResult::Done)
                outcome->result.status = prelvan::SplitResult::WriteFailed;
        } catch (const prelvan::Cancelled&) {
            // Removing the parts' temporary files waits for the disk: the window need not.
            progress.cleaningUp();
            // The sink is declared outside the try block, so it is destroyed only as this
            // exception leaves the function, after cleaningUp() has been called.
            throw;
        }
        // Copied out because the sink ends with this function while done still needs the message.
        outcome->error = sink.error();
    };
    auto done = [this, folder, outcome] {
        if (outcome->unmappableLine > 0) {
            dialogs_.showMessage(
                this, prelvan::messageText(prelvan::unmappableSplitRefused(outcome->unmappableLine)));
            return;
        }
        switch (outcome->result.status) {
        case prelvan::SplitResult::EmptyText:
            // The message constant is UTF-8 and the signal carries code page 1251, hence the
            // conversion.
            emit textForEditor(
                QByteArray::fromStdString(prelvan::utf8ToCp1251(prelvan::kSplitEmptyTextMessage).bytes));
            hide();
            return;
        case prelvan::SplitResult::WriteFailed:
            // The window stays open after a failed write, so the user can start again with the
            // same size.
            dialogs_.reportError(this, outcome->error);
            return;
        case prelvan::SplitResult::SizeOutOfRange: // refused above
            return;
        case prelvan::SplitResult::Done:
            hide();
            // The window is gone by now; the message belongs to the window the text came from.
            dialogs_.showMessage(parentWidget() ? parentWidget() : this,
                                 prelvan::messageText(prelvan::splitDoneMessage(
                                     QDir::toNativeSeparators(folder).toStdString())));
            return;
        }
    };
    longAction_.start(
        {.context = this, .phase = prelvan::messageText(prelvan::kSplitPhase), .work = work, .done = done});
}

void TForm5::ButtonNastroykaClick()
{
    emit settingsRequested();
}

void TForm5::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

// Qt sends ActivationChange both when the window gains and when it loses activation;
// isActiveWindow() keeps only the gain.
void TForm5::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

} // namespace prelvan
