#pragma once

#include <QTabWidget>

namespace kx {

// A page control without tabs or frame: the pages fill the control and the program switches them
// (a sequence of pages such as a wizard).
class TPageControlEx : public QTabWidget
{
public:
    explicit TPageControlEx(QWidget* parent = nullptr);
};

} // namespace kx
