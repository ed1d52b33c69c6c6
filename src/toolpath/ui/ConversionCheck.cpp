#include "toolpath/ui/ConversionCheck.h"

#include "toolpath/Dialect.h"
#include "toolpath/ui/BackplotReading.h"
#include "toolpath/ui/PathVerdict.h"
#include "widgets/Dialogs.h"
#include "widgets/ElidedLabel.h"
#include "widgets/LongAction.h"
#include "widgets/MemoEditor.h"
#include "widgets/WindowTexts.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

using prelvan::messageText;

ConversionCheck::ConversionCheck(QWidget& window, MemoEditor& memo, prelvan::ElidedLabel& status,
                                 prelvan::Dialogs& dialogs, prelvan::LongAction& longAction, QObject* parent)
    : QObject(parent), window_(window), memo_(memo), status_(status), dialogs_(dialogs),
      longAction_(longAction)
{
    connect(&memo_, &MemoEditor::textChanged, this, &ConversionCheck::textChanged);
    connect(&memo_, &MemoEditor::textReplaced, this, &ConversionCheck::textChanged);
}

ConversionCheck::~ConversionCheck() = default;

void ConversionCheck::textChanged()
{
    ++generation_;
    status_.clear();
}

void ConversionCheck::start(std::shared_ptr<const std::string> sourceCp1251,
                            std::shared_ptr<const std::string> convertedCp1251, prelvan::ConversionKind kind)
{
    const auto dialects = prelvan::conversionDialects(kind);
    if (!dialects || !sourceCp1251 || !convertedCp1251)
        return;
    status_.setText(messageText(prelvan::kPathCheckRunning));
    ++running_;
    const quint64 generation = generation_;
    // The texts are the check's own: nothing it reads belongs to the editor. Only the verdict comes
    // back: the source's findings may run to hundreds of thousands, too many to copy and free here.
    auto* watcher = new QFutureWatcher<PathVerdict>(this);
    connect(watcher, &QFutureWatcher<PathVerdict>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        --running_;
        if (generation == generation_)
            show(watcher->result());
        emit finished();
    });
    watcher->setFuture(QtConcurrent::run(
        [source = std::move(sourceCp1251), converted = std::move(convertedCp1251), pair = *dialects] {
            const auto before = readPath(*source, pair.from);
            const auto after = readPath(*converted, pair.to);
            return pathVerdict(checkConversion(*before, *after, pair), *after);
        }));
}

void ConversionCheck::show(const PathVerdict& verdict)
{
    status_.setText(verdict.text);
    if (!verdict.details.isEmpty())
        status_.setToolTip(verdict.details);
    if (verdict.kind != PathVerdict::Kind::Changed)
        return;
    // Undo and the caret wait for a long action that holds the text (a save begun meanwhile).
    if (!longAction_.isRunning()) {
        askAboutChange(verdict);
        return;
    }
    const quint64 generation = generation_;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(&longAction_, &prelvan::LongAction::finished, this, [this, verdict, generation, connection] {
            disconnect(*connection);
            if (generation == generation_)
                askAboutChange(verdict);
        });
}

void ConversionCheck::askAboutChange(const PathVerdict& verdict)
{
    enum Answer { GoToLine, Undo, Keep };
    const QStringList buttons{messageText(prelvan::kGoToChangedLine), messageText(prelvan::kUndoConversion),
                              messageText(prelvan::kKeepConversion)};
    switch (dialogs_.askChoice(&window_, verdict.details, buttons, Keep)) {
    case GoToLine:
        memo_.selectLine(verdict.line);
        break;
    case Undo:
        memo_.undo();
        break;
    default:
        break;
    }
}
