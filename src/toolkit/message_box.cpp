/*
 * Sends every AfxMessageBox call either to an installed handler or to a modal QMessageBox. The
 * handler is kept in one function-local static that CurrentHandler reaches. SetMessageBoxHandler
 * swaps in a new handler and returns the old one, so a caller can put it back. The Qt path turns
 * the Windows-style type bits into buttons and an icon, and turns the button pressed back into
 * IDOK or IDCANCEL.
 */
#include "toolkit/message_box.h"

#include "toolkit/byte_text.h"
#include "toolkit/cwinapp.h"
#include "toolkit/cwnd.h"

#include <QApplication>
#include <QMessageBox>

namespace fenmarch {
namespace {

MessageBoxHandler& CurrentHandler()
{
    // This is built on first use and starts empty, so the Qt box is shown until a handler is
    // installed.
    static MessageBoxHandler handler;
    return handler;
}

int ShowQtMessageBox(const std::string& text, unsigned type)
{
    // Only the MB_TYPEMASK bits pick the buttons. Any value there other than MB_OKCANCEL, such as
    // MB_OK, gives a single OK button.
    const bool withCancel = (type & MB_TYPEMASK) == MB_OKCANCEL;
    // The test needs every bit of MB_ICONEXCLAMATION to be set. Any other icon flag shows no icon.
    const auto icon = (type & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION ? QMessageBox::Warning
                                                                        : QMessageBox::NoIcon;
    // With a modal dialog open, the box is owned by it and stays above it. With none, owner is
    // null and the box is top-level.
    QWidget* owner = QApplication::activeModalWidget();
    QMessageBox box(icon, QString::fromUtf8(AfxGetAppTitle()), DecodeBytes(text),
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, owner);
    // Plain text, so characters that look like markup in the message are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    // When OK is the only button, Escape also answers OK, so a one-button box always returns IDOK.
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    // Any result other than Ok, such as closing the box another way, counts as IDCANCEL.
    const int answer = box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
    ReturnActivationTo(owner);
    return answer;
}

} // namespace

int AfxMessageBox(const std::string& text, unsigned type, unsigned /*helpId*/)
{
    const MessageBoxHandler& handler = CurrentHandler();
    // An empty std::function tests false, so clearing the handler brings back the Qt box.
    return handler ? handler(text, type) : ShowQtMessageBox(text, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    // std::exchange stores the new handler and gives back the previous one.
    // ScopedMessageBoxHandler keeps that value and restores it in its destructor.
    return std::exchange(CurrentHandler(), std::move(handler));
}

} // namespace fenmarch
