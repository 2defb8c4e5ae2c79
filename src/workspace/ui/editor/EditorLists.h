#pragma once

#include <QString>

class QWidget;

namespace kx {

class T_Vypocet;

// One object list of the editor: its number (the tag of its box, header button and menu items),
// the names and the texts of its pieces.
struct tSeznamDef
{
    int number = 0;
    const char16_t* box = u"";
    // The pattern of a new item's name; empty where the variant dialog names it.
    const char16_t* newName = u"";
    const char16_t* header = u"";
    const char16_t* button = u"";
    const char16_t* hint = u"";
    const char16_t* menu = u"";
    // Captions of new, copy, delete and rename in the menu (the room menu has its own).
    const char16_t* captions[4] = {u"", u"", u"", u""};
};

// The list of a number (1, 3 to 10); number 0 with empty names for the others.
const tSeznamDef& SeznamDef(int number);

// The compartment's room list with its header (list 1), for the fire-risk page.
QWidget* MistnostiUsekuPanel(T_Vypocet& editor, QWidget* parent);
// The escape-route, distance and venting pages: their three chains of lists above the named
// containers that the variants and their items bind.
void VytvorStrankuCest(T_Vypocet& editor, QWidget* page);
void VytvorStrankuOdstupu(T_Vypocet& editor, QWidget* page);
void VytvorStrankuVetrani(T_Vypocet& editor, QWidget* page);

} // namespace kx
