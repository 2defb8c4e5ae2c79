#pragma once

#include <QColor>
#include <QEvent>
#include <QObject>
#include <QPalette>
#include <QWidget>

namespace kx {

// The white of a control being edited and the pale yellow of one that is not; one filter may
// serve many controls.
class tFocusColours final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            if (auto* w = qobject_cast<QWidget*>(watched))
                Set(*w, e->type() == QEvent::FocusIn);
        return false;
    }
    static void Set(QWidget& w, bool edited)
    {
        QPalette pal = w.palette();
        pal.setColor(QPalette::Base, edited ? QColor(Qt::white) : QColor(0xff, 0xff, 0xe1));
        w.setPalette(pal);
    }
};

} // namespace kx
