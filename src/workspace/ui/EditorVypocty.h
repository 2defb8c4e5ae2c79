#pragma once

namespace kx {

// What the window's delay timer and its results ask of a family editor that has the pages.
// The window finds it on its editor by a cast; an editor without it is calculated through the
// window's own compartment and room entries.
class IEditorVypocty
{
public:
    virtual ~IEditorVypocty() = default;
    // The editor's active page: 0 fire risk, 1 constructions, 2 escape routes, 3 distances,
    // 4 fire fighting, 5 smoke venting.
    virtual int AktivniStranka() const = 0;
    // The index of the change-group choice Skupina34.
    virtual int Skupina34() const { return -1; }
    // The entries (each stores its object first); the room and compartment entries end in the
    // window's VypocetMistnosti / VypocetUseku.
    virtual void VypocetMistnosti() = 0;
    virtual void VypocetUseku() = 0;
    virtual void VypocetCesty() {}
    virtual void VypocetOdstupu() {}
    virtual void VypocetVetrani() {}
    // After a background result: the editor's room list of the compartment repainted and its
    // current page refreshed (change tracking is suspended meanwhile).
    virtual void RepaintMistnostiU() {}
    virtual void UpdatePage(int /*page*/) {}
};

} // namespace kx
