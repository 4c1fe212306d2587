#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QWidget;

// Lets a widget take dropped files and folders: the local paths of a drop, in the drop's
// order, go to the callback (as bytes, so a name that is not UTF-8 survives); other items
// are ignored, and a drop without a local path is refused. Nothing is checked here; the
// paths are validated when a comparison starts.
class DropTarget : public QObject {
    Q_OBJECT
public:
    DropTarget(QWidget& widget, std::function<void(const std::vector<std::string>&)> onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::vector<std::string>&)> m_onDrop;
};
