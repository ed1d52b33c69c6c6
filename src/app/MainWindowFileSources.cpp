// Ways a file comes into the main window besides the Open dialog: the recent files of the "Файл"
// menu, and a file dropped on the window (the editor included).
#include "app/MainWindow.h"
#include "app/ui/Dialogs.h"
#include "app/ui/MemoEditor.h"
#include "app/ui/RecentFiles.h"
#include "app/ui/SettingsStore.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

namespace {

// The first local file among the dragged items, or empty.
QString draggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    // Links that are not local files are skipped: a web link followed by two local files yields
    // the first of those files.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

void TForm1::rebuildRecentFilesMenu()
{
    RecentFiles->clear();
    const QStringList files = prelvan::SettingsStore(settingsFile_).readRecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString shown = QDir::toNativeSeparators(files[i]);
        // Shortened in the middle, so both the start of the path and the file name stay readable.
        // This comes before the ampersands are doubled, so the width is measured on the text as
        // shown and no pair is split.
        QString caption = fontMetrics().elidedText(shown, Qt::ElideMiddle, 420);
        // A single ampersand would mark a shortcut letter; "R&&D" is displayed as "R&D".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The caption is inserted last, so a "%1" inside a file name is not taken for a
        // placeholder.
        QAction* item = RecentFiles->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption));
        item->setToolTip(shown);
        item->setData(files[i]);
        // The path is captured by value, since `files` ends with this method.
        connect(item, &QAction::triggered, this, [this, file = files[i]] { openRecentFile(file); });
    }
    RecentFiles->setEnabled(!files.isEmpty());
}

// Reads the stored list afresh, writes it back with the path added, then rebuilds the menu from
// the store, so the menu shows what was really stored.
void TForm1::rememberRecentFile(const QString& path)
{
    const prelvan::SettingsStore store(settingsFile_);
    // A failure to store the list costs only the list: the file itself is open or saved.
    store.writeRecentFiles(prelvan::withRecentFile(store.readRecentFiles(), path));
    rebuildRecentFilesMenu();
}

void TForm1::forgetRecentFile(const QString& path)
{
    const prelvan::SettingsStore store(settingsFile_);
    store.writeRecentFiles(prelvan::withoutRecentFile(store.readRecentFiles(), path));
    rebuildRecentFilesMenu();
}

void TForm1::openRecentFile(const QString& path)
{
    // Checked when the item is chosen, because the file may have vanished since the menu was
    // built.
    if (!QFileInfo::exists(path)) {
        forgetRecentFile(path);
        dialogs_.showMessage(this,
                             QStringLiteral(" Файл %1 не найден. \n Он убран из списка последних файлов. ")
                                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    openDocument(path);
}

// Qt delivers the later drop only if the drag was accepted here.
void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString file = draggedFile(event->mimeData());
    if (file.isEmpty())
        return;
    // Accepted before opening, which may first ask about unsaved changes.
    event->acceptProposedAction();
    openDocument(file);
}

// True means the event was dealt with here; false leaves drags without a local file, such as
// dragged text, to their usual handling.
bool TForm1::fileDragFilter(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // The cast fits all three event types, as Qt derives the drag enter and move events from
        // QDropEvent.
        if (draggedFile(static_cast<QDropEvent*>(event)->mimeData()).isEmpty())
            return false;
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop:
        if (draggedFile(static_cast<QDropEvent*>(event)->mimeData()).isEmpty())
            return false;
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}
