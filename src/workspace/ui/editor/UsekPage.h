#pragma once

#include <QWidget>

namespace kx {

class T_Vypocet;

// The fire-risk page of the compartment editor: building data, the classification of the room
// fire risk and the change group; the family editors put their fire-risk inputs into Panel3.
class tUsekPage : public QWidget
{
    Q_OBJECT

public:
    tUsekPage(T_Vypocet* editor, QWidget* parent);

    // The fire-risk input panel of the family.
    QWidget* Panel3() const noexcept { return fPanel3; }
    T_Vypocet* Editor() const noexcept { return fEditor; }

private:
    T_Vypocet* fEditor;
    QWidget* fPanel3 = nullptr;
};

} // namespace kx
