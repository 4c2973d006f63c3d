/*
 * Defines the TestDialog used by the toolkit tests from three constant tables: control templates
 * in dialog units, an exchange table binding controls to TestFields members, and command routes to
 * the dialog's handlers. The constructor binds the exchange table to this object's fields and the
 * command table to this object. Order in kControls sets the Tab order the key tests check, and
 * order in kExchange sets the order a transfer runs and stops in.
 */
#include "test_dialog.h"

namespace fenmarch::testing {
namespace {

// clang-format off
constexpr ControlTemplate kControls[] = {
    {IDC_FIRST, ControlKind::Edit, "", 5, 5, 100, 12, kBorder | kTabStop},
    {IDC_LIMITED, ControlKind::Edit, "", 5, 20, 100, 12, kBorder | kTabStop},
    {IDC_UNTABBED, ControlKind::Edit, "", 5, 35, 100, 12, kBorder},
    {IDC_TICKED, ControlKind::CheckBox, "Ticked", 5, 50, 100, 10, kTabStop},
    {IDC_NOTES, ControlKind::Edit, "", 5, 65, 100, 40, kMultiLine | kWantReturn | kBorder | kTabStop},
    {IDC_LAST, ControlKind::Edit, "", 5, 110, 100, 12, kBorder | kTabStop},
    {IDC_ACTION, ControlKind::PushButton, "Action", 5, 125, 50, 14, kTabStop},
    {IDC_HIDDEN, ControlKind::PushButton, "Hidden", 60, 125, 50, 14, kHidden | kTabStop},
    {IDOK, ControlKind::PushButton, "OK", 5, 145, 50, 14, kDefaultButton | kTabStop},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 60, 145, 50, 14, kTabStop},
    {IDC_STATIC, ControlKind::GroupBox, "Group", 0, 0, 120, 165, kNoStyle},
};
// clang-format on

const DialogTemplate kTemplate = {1, "Test dialog", 120, 165, kControls};

// The limits 5 and 10 are the ones the exchange tests go past; IDC_UNTABBED takes no part in the
// exchange.
constexpr ExchangeEntry<TestFields> kExchange[] = {
    DDX_Text(IDC_FIRST, &TestFields::first),
    DDX_Text(IDC_LIMITED, &TestFields::limited, DDV_MaxChars{5}),
    DDX_Check(IDC_TICKED, &TestFields::ticked),
    DDX_Text(IDC_NOTES, &TestFields::notes, DDV_MaxChars{10}),
    DDX_Text(IDC_LAST, &TestFields::last),
};

// Only IDC_FIRST and IDC_LIMITED report edits; Hidden is routed to OnAction but, being hidden, is
// never reached by Tab.
const CommandEntry<TestDialog> kCommands[] = {
    {IDC_ACTION, BN_CLICKED, &TestDialog::OnAction},
    {IDC_HIDDEN, BN_CLICKED, &TestDialog::OnAction},
    {IDC_FIRST, EN_CHANGE, &TestDialog::OnEdited},
    {IDC_LIMITED, EN_CHANGE, &TestDialog::OnEdited},
};

} // namespace

TestDialog::TestDialog() : CDialog(kTemplate)
{
    SetExchange(BindExchange(std::span(kExchange), fields));
    SetCommands(BindCommands(std::span(kCommands), *this));
}

} // namespace fenmarch::testing
