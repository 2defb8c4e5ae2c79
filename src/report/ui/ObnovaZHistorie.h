#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace kx {

// "Obnova souboru z historie": the history copies of a file with their revision "~n~", time and
// size, highest number first (a revision whose number is no integer counts as 0); the chosen one
// is restored by the caller after the user confirmed it.
class T_ObnovaZHistorie : public QDialog
{
    Q_OBJECT

public:
    explicit T_ObnovaZHistorie(QWidget* parent = nullptr);

    // Lists the copies of the file (history folder: HistoryPath, or "__historie" beside the file)
    // and lets the user choose; true with the chosen copy's path in OldFile.
    bool ObnovZHistorie(const QString& iFileName, QString& OldFile, const QString& HistoryPath);

    QTreeWidget* List() const noexcept { return fList; }

private:
    // "Obnovit": asks before the chosen revision overwrites the file.
    void Restore();

    QTreeWidget* fList;
    QPushButton* fRestore = nullptr;
};

// Shows the window for the file and frees it; true with the chosen copy in OldFile.
bool ObnovZHistorie(const QString& iFileName, QString& OldFile, const QString& HistoryPath);

} // namespace kx
