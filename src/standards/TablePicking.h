#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace kx {

class TTabFile;

// The picker's no-value marker: the Single negative zero. It compares equal to zero, so a cell
// holding 0 counts as no value as well.
inline constexpr float NeniPrirazeno = -0.0f;

// What the picker hands back: the sums of the first three value columns, or for a text table
// (type 3) the texts of the first two (at most 7 characters each). The named views are the
// meanings the callers give the slots of their table.
struct RResult
{
    std::array<float, 3> A{};
    std::array<QString, 2> B;

    static constexpr int MaxTextLen = 7;

    void Clear() { *this = RResult(); }

    float& An() { return A[0]; } // TabPnAn
    float& Pn() { return A[1]; }
    float& P1() { return A[0]; } // TabP1P2
    float& P2() { return A[1]; }
    float& KP2T() { return A[0]; } // TabKP2
    float& KP2K() { return A[1]; }
    float& KP2P() { return A[2]; }
    float& S() { return A[0]; } // Tab1
    float& Kn() { return A[1]; }
    float& H() { return A[0]; } // TabK2
    float& K() { return A[1]; }
    float& Ro() { return A[0]; } // TabG
    float& M() { return A[1]; }
    float& Am() { return A[0]; } // TabAm
    float& Ov() { return A[0]; }
    float& SkUzivani() { return A[0]; } // TabSU
    QString& Vyroba() { return B[0]; }  // TabSR
    QString& Skladovani() { return B[1]; }
    float& VP1() { return A[0]; } // TabA1
    float& VP2() { return A[1]; }
    float& VP3() { return A[2]; }
};

// Column c of a picker line whose cells end in the markers 1, 2, 3, ...: the text before marker 1
// for c = 0, else the text between marker c and marker c+1 (empty when the line has fewer cells).
QString getText(const QString& line, int c);

// The number of a cell: blanks and carriage returns dropped, only the upper end of a range
// ("10 až 20" reads 20), nothing from "(" on ("200 (300)" reads 200). An empty text, "-", "N",
// a text containing "--" or one that does not convert gives NeniPrirazeno.
float getFloat(const QString& text);

// The selection rule: the chosen lines summed into res (value column k into slot k; a text table
// puts the texts, the last line winning). True when the choice gives at least one value and no
// required cell is empty.
bool OkVyber(const TTabFile& table, const QStringList& chosen, RResult& res);

// The hint of a line: every note whose identifier i occurs in the line as "(i)", one line each,
// "i) " and the note text, in note order.
QString NoteHint(const TTabFile& table, const QString& line);

// A search in the picker's lines (compared in lower case unless matchCase). From the line after
// start downwards (or before it upwards) to the end, then wrapping round to the line beside start.
// start < 0 searches the whole list once.
struct FindResult
{
    int Index = -1;       // the line found, -1 for none
    bool Wrapped = false; // the search went on from the other end
};
FindResult FindLine(const QStringList& lines, int start, const QString& text, bool down, bool matchCase);

} // namespace kx
