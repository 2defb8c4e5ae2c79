#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kx {

class Tdm;
class TLiteQuery;

// The lookup tables behind three fields of a construction record: construction kinds
// ("KratkePopisy"), long descriptions ("Popisy") and manufacturers ("Vyrobci"), over the data
// sets of the database module. Row 1 of each stands for "none". New rows belong to the own author;
// names are compared without regard to case. Write errors are raised as the database's exception.
class TLookupTables
{
public:
    explicit TLookupTables(Tdm& dm) : fDm(dm) {}

    struct Kind
    {
        int ID = 0;
        QString Popis;
        bool JeUzaver = false;
        std::uint64_t LzePouzitPro = 0;
        int Zdroj = 0;
    };
    struct Description
    {
        int ID = 0;
        QString Identifikator;
        QByteArray Popis;  // the compressed document; empty for none
        bool Null = true;
        int Zdroj = 0;
    };
    struct Manufacturer
    {
        int ID = 0;
        QString Nazev, Podklad, URL;
        bool UrlNull = true;
        int Zdroj = 0;
    };

    // Kinds. Null flags and sets read as false and 0.
    std::optional<Kind> FindKind(int id);
    int KindIdByText(const QString& text);  // 0 when none
    int AddKind(const QString& text, bool uzaver, std::uint64_t usage);
    void UpdateKind(int id, const QString& text, bool uzaver, std::uint64_t usage);
    void DeleteKind(int id);

    // Long descriptions.
    std::optional<Description> FindDescription(int id);
    bool DescriptionExists(const QString& name);
    // The first description whose name begins with the text; 0 when none does.
    int DescriptionStartingWith(const QString& text);
    // Appends a description with the compressed document when there is one; its ID, 0 when the
    // row is not found again by its name.
    int AddDescription(const QString& name, const std::optional<QByteArray>& compressed);
    void RenameDescription(int id, const QString& name);
    void SaveDescriptionText(int id, const QByteArray& compressed);
    void DeleteDescription(int id);

    // Manufacturers.
    std::optional<Manufacturer> FindManufacturer(int id);
    int ManufacturerIdByName(const QString& name);  // 0 when none
    int AddManufacturer(const QString& name, const QString& contact, const QString& url);
    void UpdateManufacturer(int id, const QString& name, const QString& contact, const QString& url);
    void DeleteManufacturer(int id);

private:
    bool Locate(TLiteQuery& q, int id);
    int IdByName(TLiteQuery& q, const QString& field, const QString& name);
    void Post(TLiteQuery& q);

    Tdm& fDm;
};

} // namespace kx
