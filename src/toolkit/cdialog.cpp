/*
 * Turns a DialogTemplate into a Qt dialog that behaves like a classic toolkit dialog. DoModal and
 * Create both go through Prepare, which reparents the window to its owner, rebuilds every control
 * from the template in dialog units and calls OnInitDialog; the first tab stop is then focused on
 * the next show. Clicks and edits reach Notify, which runs the matching command route or falls
 * back to OnOK and OnCancel. UpdateData moves the exchange table's fields into and out of the
 * controls. m_controls runs parallel to the template's controls, which FirstTabStop relies on.
 */
#include "toolkit/cdialog.h"

#include "toolkit/cwinapp.h"
#include "toolkit/dialog_units.h"
#include "toolkit/group_frame.h"
#include "toolkit/message_box.h"
#include "toolkit/sunken_edge.h"
#include "toolkit/text_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>

namespace fenmarch {
namespace {

constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

bool Has(ControlStyle style, ControlStyle flag)
{
    return (style & flag) != 0;
}

QLabel* MakeLabel(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(control.text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setIndent(0); // Qt would indent a framed label's text by an "x" on every side
    label->setAlignment((Has(control.style, kCentred) ? Qt::AlignHCenter : Qt::AlignLeft) |
                        Qt::AlignTop);
    // kSunken wins when a label has both frame styles.
    if (Has(control.style, kSunken))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (Has(control.style, kThinFrame))
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    return label;
}

QLabel* MakeIcon(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The control's text names an icon file, drawn at a fixed 32 x 32; BuildControls sizes the
    // label to this pixmap.
    label->setPixmap(QIcon(QString::fromUtf8(control.text)).pixmap(32, 32));
    return label;
}

} // namespace

CDialog::CDialog(const DialogTemplate& dialogTemplate, QWidget* owner)
    : QDialog(nullptr, kDialogFrame), m_template(dialogTemplate), m_owner(owner)
{
}

INT_PTR CDialog::DoModal()
{
    Prepare();
    const INT_PTR result = exec();
    // After exec returns, activation goes back to the owner even where no window manager would do
    // it.
    ReturnActivationTo(parentWidget());
    return result;
}

BOOL CDialog::Create()
{
    Prepare();
    show();
    return TRUE;
}

void CDialog::Prepare()
{
    QWidget* owner = m_owner ? m_owner : AfxGetMainWnd();
    // A dialog that is itself the main window must not become its own parent.
    if (owner == this)
        owner = nullptr;
    // setParent hides the widget and resets its window flags, so kDialogFrame is passed again and
    // the call is skipped when the parent is already right.
    if (parentWidget() != owner)
        setParent(owner, kDialogFrame);
    setWindowTitle(QString::fromUtf8(m_template.caption));
    if (!m_icon.isNull())
        setWindowIcon(m_icon);
    BuildControls();
    // This is recorded here and acted on in showEvent, once the window is visible and can take the
    // focus.
    m_focusFirstTabStop = OnInitDialog() != FALSE;
}

void CDialog::BuildControls()
{
    // A fresh window for every run, as the template describes it; the fields live on.
    qDeleteAll(m_controls);
    // m_items holds CWnd wrappers of the deleted widgets, so it is emptied along with them.
    m_controls.clear();
    m_items.clear();

    setFont(DialogFont());
    const DialogBaseUnits units = BaseUnitsOf(font());
    // A sunken client edge lies around the template's area, as a window's border would.
    const int edge = Has(m_template.style, kSunken) ? kSunkenEdgeWidth : 0;
    // For example, with base units 6 x 13, a 200 x 100 template becomes MulDiv(200, 6, 4) = 300 by
    // MulDiv(100, 13, 8) = 163 pixels.
    const QSize client = MapDialogRect(QRect(0, 0, m_template.cx, m_template.cy), units).size();
    setFixedSize(client.grownBy(QMargins(edge, edge, edge, edge)));

    QWidget* previousTabStop = nullptr;
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* widget = CreateControl(control);
        QRect place = MapDialogRect(QRect(control.x, control.y, control.cx, control.cy), units);
        if (control.kind == ControlKind::Icon)
            place.setSize(widget->sizeHint());
        widget->setGeometry(place.translated(edge, edge));
        if (Has(control.style, kHidden))
            widget->hide();
        if (control.kind == ControlKind::GroupBox) {
            // A group box only frames its neighbours: keep it behind them and out of the way.
            widget->lower();
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        // IDC_STATIC controls are still kept in m_controls but cannot be found through GetDlgItem.
        if (control.id != IDC_STATIC)
            m_items.emplace(control.id, CWnd(widget));
        if (Has(control.style, kTabStop)) {
            // Tab order follows template order, but only among controls with kTabStop.
            if (previousTabStop)
                setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
        m_controls.push_back(widget);
    }
}

QWidget* CDialog::CreateControl(const ControlTemplate& control)
{
    const QString text = QString::fromUtf8(control.text);
    // Controls without kTabStop can still be focused by clicking, just not by Tab.
    const Qt::FocusPolicy focus = Has(control.style, kTabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    const int id = control.id;
    switch (control.kind) {
    case ControlKind::PushButton: {
        auto* button = Has(control.style, kSunken) ? new SunkenEdgeButton(text, this)
                                                   : new QPushButton(text, this);
        // With auto-default, a focused button takes Return; kDefaultButton marks the button that
        // takes it otherwise.
        button->setAutoDefault(true);
        button->setDefault(Has(control.style, kDefaultButton));
        button->setFocusPolicy(focus);
        connect(button, &QPushButton::clicked, this, [this, id] { Notify(id, BN_CLICKED); });
        return button;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(text, this);
        box->setFocusPolicy(focus);
        connect(box, &QCheckBox::clicked, this, [this, id] { Notify(id, BN_CLICKED); });
        return box;
    }
    case ControlKind::Edit: {
        QWidget* edit = nullptr;
        TextControl* textControl = nullptr;
        if (Has(control.style, kMultiLine)) {
            auto* multi = new LimitedTextEdit(this, Has(control.style, kWantReturn));
            multi->setFrameShape(Has(control.style, kBorder) ? QFrame::StyledPanel
                                                             : QFrame::NoFrame);
            edit = multi;
            textControl = multi;
        } else {
            auto* line = new LimitedLineEdit(this);
            line->setFrame(Has(control.style, kBorder));
            edit = line;
            textControl = line;
        }
        edit->setFocusPolicy(focus);
        // Edits report through TextControl's handler; Notify drops these reports while UpdateData
        // is running.
        textControl->SetChangeHandler([this, id] { Notify(id, EN_CHANGE); });
        return edit;
    }
    case ControlKind::GroupBox:
        return new GroupFrame(text, this);
    case ControlKind::Label:
        return MakeLabel(control, this);
    case ControlKind::Icon:
        return MakeIcon(control, this);
    }
    return nullptr;
}

void CDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    if (Has(m_template.style, kSunken)) {
        QPainter painter(this);
        // Drawn after the base paint, so the edge lies over the background around the template's
        // area.
        DrawSunkenEdge(painter, *this, rect());
    }
}

void CDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // std::exchange clears the flag, so only the first show after each Prepare moves the focus.
    if (std::exchange(m_focusFirstTabStop, false)) {
        if (QWidget* first = FirstTabStop())
            first->setFocus(Qt::TabFocusReason);
    }
}

QWidget* CDialog::FirstTabStop() const
{
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        QWidget* widget = m_controls[i];
        // Index i matches the template because BuildControls pushes one widget per template
        // control, in order; controls that OnInitDialog disabled or hid are skipped.
        if (Has(m_template.controls[i].style, kTabStop) && widget->isEnabled() &&
            !widget->isHidden())
            return widget;
    }
    return nullptr;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    // m_inTransfer stays set until the function leaves, early returns included, so Notify ignores
    // the EN_CHANGE that SetBytes raises.
    QScopedValueRollback transfer(m_inTransfer, true);
    for (const DataBinding& binding : m_exchange) {
        QWidget* widget = GetDlgItem(binding.id)->Widget();
        // A check-box row's widget is cast straight to QCheckBox; when loading, only 1 ticks the
        // box.
        if (auto* const* flag = std::get_if<std::int32_t*>(&binding.field)) {
            auto* box = static_cast<QCheckBox*>(widget);
            if (saveAndValidate)
                **flag = box->isChecked() ? 1 : 0;
            else
                box->setChecked(**flag == 1);
            continue;
        }
        std::string& text = *std::get<std::string*>(binding.field);
        auto* edit = dynamic_cast<TextControl*>(widget);
        if (!saveAndValidate) {
            edit->SetBytes(text);
            // Loading also sets the typing limit; 0 means none.
            edit->SetLimit(binding.maxChars);
            continue;
        }
        // The field is written before the length check, so a text over the limit is still stored
        // when FALSE is returned.
        text = edit->Bytes();
        if (binding.maxChars > 0 && edit->Length() > binding.maxChars) {
            AfxMessageBox("Please enter no more than " + std::to_string(binding.maxChars) +
                              " characters.",
                          MB_OK | MB_ICONEXCLAMATION);
            edit->FocusAndSelectAll();
            return FALSE;
        }
    }
    return TRUE;
}

CWnd* CDialog::GetDlgItem(int id)
{
    const auto found = m_items.find(id);
    // Null for an unknown id, which includes IDC_STATIC.
    return found == m_items.end() ? nullptr : &found->second;
}

void CDialog::EndDialog(int result)
{
    done(result);
}

void CDialog::SetIcon(const QIcon& icon, BOOL /*bigIcon*/)
{
    // Qt picks the large and the small picture out of one icon.
    m_icon = icon;
    setWindowIcon(icon);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed validation leaves the dialog open, with the offending control's text selected.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::reject()
{
    // Routing Escape and the close box through OnCancel lets a subclass's override handle them as
    // well.
    OnCancel();
}

void CDialog::Notify(int id, Notification code)
{
    // A transfer's own text changes are not the player's doing.
    if (m_inTransfer && code == EN_CHANGE)
        return;
    // The first matching route wins, and a route for IDOK or IDCANCEL replaces the default OnOK or
    // OnCancel.
    for (const CommandRoute& route : m_commands) {
        if (route.id == id && route.code == code) {
            route.handler();
            return;
        }
    }
    if (code == BN_CLICKED && id == IDOK)
        OnOK();
    else if (code == BN_CLICKED && id == IDCANCEL)
        OnCancel();
}

} // namespace fenmarch
