#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kx {

// The dialog "Typ konstrukce": a construction kind's text, closure flag and usage set.
class T_EditKP : public QDialog
{
    Q_OBJECT
public:
    explicit T_EditKP(QWidget* parent = nullptr);
    void SetValues(const QString& text, bool uzaver, std::uint64_t usage);

    QLineEdit* edText = nullptr;
    QCheckBox* cbUzaver = nullptr;
    QLineEdit* edLzePouzitPro = nullptr;
    QPushButton* btPouziti = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btStorno = nullptr;
    std::uint64_t aPouziti = 0;

private:
    void ChooseUsage();
};

// Shows T_EditKP with the values; on OK they come back changed and the result is true.
bool EditShortPopis(QString& text, bool& uzaver, std::uint64_t& usage, QWidget* parent = nullptr);

// An input box of one or more values. OK is refused (the box stays) while the check says no.
// False on Cancel; the values keep what was entered.
bool InputValues(const QString& caption, const QStringList& prompts, QStringList& values,
                 const std::function<bool(const QStringList&)>& accept = {}, QWidget* parent = nullptr);
bool InputValue(const QString& caption, const QString& prompt, QString& value,
                const std::function<bool(const QString&)>& accept = {}, QWidget* parent = nullptr);

} // namespace kx
