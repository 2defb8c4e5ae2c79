#pragma once

#include <QDir>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace kxscreens {

// Saves the picture of a widget already on screen as "<name>.png" in out, once it has settled.
inline bool GrabShown(QWidget& w, const QDir& out, const QString& name)
{
    QTest::qWait(300);
    const QString file = out.filePath(name + QStringLiteral(".png"));
    const bool ok = w.grab().save(file);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot save", qPrintable(file));
    return ok;
}

// Shows a window, waits until it is painted, saves its picture as "<name>.png" in out, then hides
// it (a dialog shown again later keeps its state) or closes it.
inline bool SaveWidget(QWidget& w, const QDir& out, const QString& name, bool closeAfter = true)
{
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    const bool ok = GrabShown(w, out, name);
    if (closeAfter)
        w.close();
    else
        w.hide();
    return ok;
}

} // namespace kxscreens
