#pragma once

#include <QWidget>

namespace kx {

class T_Vypocet;

// The room panel of the editor: the inputs of the current room, bound through sxMistnost.
class tMistnostPanel : public QWidget
{
    Q_OBJECT

public:
    tMistnostPanel(T_Vypocet* editor, QWidget* parent);
    T_Vypocet* Editor() const noexcept { return fEditor; }

private:
    T_Vypocet* fEditor;
};

} // namespace kx
