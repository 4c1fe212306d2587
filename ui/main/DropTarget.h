#pragma once

#include <QObject>

#include <functional>
#include <string>

class QWidget;

// Lets a widget take dropped files and folders: the first local path of a drop (as
// bytes, so a name that is not UTF-8 survives) goes to the callback; further items are
// ignored. Nothing is checked here; the path is validated when a comparison starts.
class CDropTarget : public QObject {
    Q_OBJECT
public:
    CDropTarget(QWidget& widget, std::function<void(const std::string&)> onDrop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string&)> m_onDrop;
};
