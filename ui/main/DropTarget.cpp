#include "ui/main/DropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace {

// The bytes of the path as the URL carries them: percent-decoding the encoded path keeps
// bytes that are not UTF-8, which toLocalFile would replace.
std::string LocalPathBytes(const QUrl& url) {
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return std::string(path.constData(), static_cast<size_t>(path.size()));
}

std::optional<std::string> FirstLocalPath(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.path().isEmpty()) {
            return LocalPathBytes(url);
        }
    }
    return std::nullopt;
}

} // namespace

CDropTarget::CDropTarget(QWidget& widget, std::function<void(const std::string&)> onDrop)
    : QObject(&widget), m_onDrop(std::move(onDrop)) {
    widget.setAcceptDrops(true);
    widget.installEventFilter(this);
}

bool CDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (FirstLocalPath(drag->mimeData())) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (std::optional<std::string> path = FirstLocalPath(drop->mimeData())) {
            drop->acceptProposedAction();
            m_onDrop(*path);
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
