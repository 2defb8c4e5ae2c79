#pragma once

#include "core/ui/HelpDialog.h"

#include <QString>
#include <QStringList>

#include <vector>

class QListWidget;
class QPushButton;

namespace kx {

class tColumnList;

// A compartment the picker offers: its text and its GUID.
struct rKandidat
{
    QString text;
    QString guid;
};

class T_VyberUsek : public T_HelpDialog
{
    Q_OBJECT
public:
    T_VyberUsek(const QString& subject, const QString& current, const std::vector<rKandidat>& candidates,
                QWidget* parent = nullptr);
    // On OK the chosen item's text, a tab and its GUID; otherwise the current value.
    QString Result() const;

    QListWidget* Useky;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    QString fCurrent;
    std::vector<rKandidat> fCandidates;
};

class T_VyberPolozky : public T_HelpDialog
{
    Q_OBJECT
public:
    T_VyberPolozky(const QString& title, int columns, bool one, const QStringList& selection,
                   const QStringList& all, QWidget* parent = nullptr);
    ~T_VyberPolozky() override;
    // The ticked items in list order.
    QStringList Ticked() const;
    void Inverze();

    bool fOne;
    bool JeResize = false;
    tColumnList* cbMistnosti;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* btInverze;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool fPlaced = false;
    bool fTicking = false;
};

// Picks the compartment whose previous state a compartment takes over.
QString Vyber_Usek(const QString& subject, const QString& current, const std::vector<rKandidat>& candidates);
// Picks items of a list; true on OK, the selection then holding the ticked items.
bool Vyber_Polozky(const QString& title, int columns, bool one, QStringList& selection, const QStringList& all);

} // namespace kx
