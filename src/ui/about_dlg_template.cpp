/*
 * Lays out the about box in dialog units. It holds a framed, sunken title that has
 * FENMARCH_VERSION_SHORT pasted in when compiled, and credit labels. The terms of use sit on two
 * centred lines with the program icon between them. Setup notes follow in a sunken label whose
 * lines break at each "\n". OK is the only button and is the default, so Enter closes the box.
 */
#include "ui/about_dlg_template.h"

#include "toolkit/afx_types.h"
#include "version.h"

namespace fenmarch {
namespace {

// The credits and addresses are the Fenmarch team's own.
constexpr ControlTemplate kControls[] = {
    {IDOK, ControlKind::PushButton, "OK", 129, 194, 50, 14, kDefaultButton | kTabStop},
    {IDC_STATIC, ControlKind::Label, "(c) 1998 by the Fenmarch Team", 96, 43, 107, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "team@example.org", 109, 55, 87, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "http://fenmarch.example.org/", 78, 66, 139, 8, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "Fenmarch Version " FENMARCH_VERSION_SHORT " - Dorvin Edition",
     76, 15, 155, 12, kCentred | kSunken | kThinFrame},
    // The terms of use, with the program icon between their two lines.
    {IDC_STATIC, ControlKind::Label, "Fenmarch is free to use and to pass on unchanged.", 40, 80,
     230, 8, kCentred},
    {IDC_STATIC, ControlKind::Icon, ":/icons/fenmarch-32.png", 145, 93, 20, 20, kNoStyle},
    {IDC_STATIC, ControlKind::Label, "It comes without any warranty: use it at your own risk.", 40,
     118, 230, 8, kCentred},
    {IDC_STATIC, ControlKind::Label,
     "You must use Gamespy 2.02 or later and \nDISABLE \"Use Network Connections for "
     "Quakeworld\"\nin Gamespy's \"Tools / Options / Quakeworld Client \"",
     59, 134, 186, 27, kCentred | kSunken},
    {IDC_STATIC, ControlKind::Label, "Get the Dorvin proxy at http://dorvin.example.org/", 51, 174,
     219, 8, kNoStyle},
};

} // namespace

// The box is 310 × 215 dialog units. OK starts at y 194 and is 14 high, so it ends at 208, inside
// the bottom edge.
const DialogTemplate kAboutDialogTemplate = {IDD_ABOUT_DIALOG, "About Fenmarch - The Fenmarch Team",
                                             310, 215, kControls};

} // namespace fenmarch
