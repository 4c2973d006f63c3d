#pragma once

#include <span>

namespace fenmarch {

// An Icon control shows the icon file its text names, at the icon's own size of 32 x 32 pixels
// (the size in the template is not used).
enum class ControlKind { PushButton, Edit, CheckBox, GroupBox, Label, Icon };

// Control styles. An edit box without kMultiLine is one line that scrolls sideways.
enum ControlStyle : unsigned {
    kNoStyle = 0,
    kTabStop = 1u << 0,       // reached with Tab
    kHidden = 1u << 1,        // created invisible
    kDefaultButton = 1u << 2, // clicked by Return unless another button has the focus
    kMultiLine = 1u << 3,     // several lines, long lines wrap, vertical scroll bar
    kWantReturn = 1u << 4,    // Return starts a new line instead of reaching the dialog
    kSunken = 1u << 5,        // sunken edge (of a dialog: around its client area)
    kThinFrame = 1u << 6,     // thin frame around a label
    kCentred = 1u << 7,       // centred label text
    kBorder = 1u << 8,        // edit box border
};

constexpr ControlStyle operator|(ControlStyle a, ControlStyle b)
{
    return static_cast<ControlStyle>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// One control of a dialog template. Positions and sizes are in dialog units.
struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, cx, cy;
    ControlStyle style;
};

// A dialog as data: its size in dialog units, caption and controls in template order, which
// is also the tab order, and its own style.
struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;
    std::span<const ControlTemplate> controls;
    ControlStyle style = kNoStyle;
};

} // namespace fenmarch
