#pragma once

#include <QListWidget>

namespace kx {

// A list that lays its items out in a given number of columns of equal width.
class tColumnList : public QListWidget
{
    Q_OBJECT
public:
    explicit tColumnList(QWidget* parent = nullptr);
    int Columns() const noexcept { return fColumns; }
    void SetColumns(int columns);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Relayout();
    int fColumns = 2;
};

} // namespace kx
