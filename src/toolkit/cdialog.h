#pragma once

#include "toolkit/afx_types.h"
#include "toolkit/command_table.h"
#include "toolkit/cwnd.h"
#include "toolkit/dialog_template.h"
#include "toolkit/exchange.h"

#include <QDialog>
#include <QIcon>
#include <map>
#include <vector>

namespace fenmarch {

// A dialog built from a dialog template, with an exchange table that binds fields to controls
// and a command table that routes control notifications to handlers.
class CDialog : public QDialog {
public:
    // Without an owner the dialog is owned, while it runs, by the application's main window.
    explicit CDialog(const DialogTemplate& dialogTemplate, QWidget* owner = nullptr);

    // Builds the window and its controls, initialises it, runs it modally and returns the end
    // code: IDOK from OnOK, IDCANCEL from OnCancel (the cancel button, Escape, the close box).
    INT_PTR DoModal();
    // Builds, initialises and shows the window without running it modally.
    BOOL Create();

    // FALSE: every field into its control, in table order, setting each typing limit.
    // TRUE: every control into its field, in table order; stops at the first text over its limit,
    // reports it, selects that control's text and returns FALSE.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    CWnd* GetDlgItem(int id);
    void EndDialog(int result);
    void SetIcon(const QIcon& icon, BOOL bigIcon);

    // The initialisation hook: shows the fields. TRUE lets the toolkit focus the first tab stop.
    virtual BOOL OnInitDialog();
    // Reads the controls into the fields and ends with IDOK when that succeeds.
    virtual void OnOK();
    // Ends with IDCANCEL without reading the controls.
    virtual void OnCancel();

    // Escape and the close box arrive here: routed to OnCancel.
    void reject() override;

protected:
    void SetExchange(std::vector<DataBinding> bindings) { m_exchange = std::move(bindings); }
    void SetCommands(std::vector<CommandRoute> routes) { m_commands = std::move(routes); }

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    void BuildControls();
    QWidget* CreateControl(const ControlTemplate& control);
    void Notify(int id, Notification code);
    QWidget* FirstTabStop() const;

    const DialogTemplate& m_template;
    QWidget* m_owner;
    QIcon m_icon;
    std::map<int, CWnd> m_items;
    std::vector<QWidget*> m_controls;
    std::vector<DataBinding> m_exchange;
    std::vector<CommandRoute> m_commands;
    bool m_inTransfer = false;
    bool m_focusFirstTabStop = false;
};

} // namespace fenmarch
