// Files dropped on the main window, the editor included: the window opens them as Open would.
#include "app/MainWindow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace prelvan {

namespace {

// The first local file among the dragged items, or empty.
QString draggedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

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
    event->acceptProposedAction();
    openDocument(file);
}

bool TForm1::fileDragFilter(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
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

} // namespace prelvan
