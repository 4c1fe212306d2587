/*
 * Lets a widget take files and folders dropped on it: an event filter answers the widget's drag
 * events in its place and passes the local paths of a drop to a callback.
 */
#include "ui/main/DropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <vector>

namespace {

// The bytes of the path as the URL carries them: percent-decoding the encoded path keeps
// bytes that are not UTF-8, which toLocalFile would replace.
std::string LocalPathBytes(const QUrl& url) {
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing; "%E9" comes out as the
    // single byte 0xE9.
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return std::string(path.constData(), static_cast<size_t>(path.size()));
}

std::vector<std::string> LocalPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        // Other URLs are skipped: two files and one https link give two paths.
        if (url.isLocalFile() && !url.path().isEmpty()) {
            paths.push_back(LocalPathBytes(url));
        }
    }
    return paths;
}

} // namespace

// The widget, as parent, deletes this object, so whatever onDrop captures must live as long as the
// widget.
DropTarget::DropTarget(QWidget& widget,
                         std::function<void(const std::vector<std::string>&)> onDrop)
    : QObject(&widget), m_onDrop(std::move(onDrop)) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!LocalPaths(drag->mimeData()).empty()) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        // Consumed even when refused, or the widget's own drag handling would run and could accept
        // it.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The callback never gets an empty list.
        if (const std::vector<std::string> paths = LocalPaths(drop->mimeData()); !paths.empty()) {
            drop->acceptProposedAction();
            m_onDrop(paths);
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
