/*
 * Provides a one-line and a multi-line edit box that keep their text as bytes for the data
 * exchange and apply the typing limit only to the player's edits. SetBytes shows the decoded bytes
 * under the m_settingText guard and remembers both the bytes and the text shown for them. Bytes
 * returns those exact bytes while the text is unchanged, and encodes the text again only after an
 * edit. Each textChanged is checked by ApplyTypingLimit against m_lastText, the last accepted
 * text. A change notification follows only when the kept text differs from m_lastText.
 */
#include "toolkit/text_controls.h"

#include "toolkit/byte_text.h"
#include "toolkit/typing_limit.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <limits>

namespace fenmarch {

LimitedLineEdit::LimitedLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // The limit is applied to typing only (see OnTextChanged); Qt's own cuts programmatic text.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &LimitedLineEdit::OnTextChanged);
}

void LimitedLineEdit::SetBytes(const std::string& bytes)
{
    // While the guard is set, OnTextChanged ignores the signal that setText raises. Text set this
    // way is never cut or reported. The flag resets when SetBytes returns.
    QScopedValueRollback guard(m_settingText, true);
    setText(DecodeBytes(bytes));
    // setText leaves the cursor at the end, so this moves it back to show the start of a long
    // text.
    setCursorPosition(0);
    m_setBytes = bytes;
    // The text is read back from the widget rather than taken from DecodeBytes, so the comparison
    // in Bytes matches what text() returns.
    m_setText = text();
    m_lastText = m_setText;
}

std::string LimitedLineEdit::Bytes() const
{
    // Bytes that would not survive decoding and encoding again still come back exactly as set, as
    // long as the player leaves the text alone.
    return text() == m_setText ? m_setBytes : EncodeText(text());
}

void LimitedLineEdit::FocusAndSelectAll()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void LimitedLineEdit::OnTextChanged(const QString& newText)
{
    if (m_settingText)
        return;
    const LimitedEdit kept = ApplyTypingLimit(m_lastText, newText, cursorPosition(), Limit());
    // The text is rewritten only when the limit cut something. Doing it under the guard stops the
    // rewrite from entering this method again.
    if (kept.text != newText) {
        QScopedValueRollback guard(m_settingText, true);
        setText(kept.text);
        setCursorPosition(kept.cursor);
    }
    // An edit cut all the way back to the previous text, such as typing while at the limit, raises
    // no notification.
    if (kept.text == m_lastText)
        return;
    m_lastText = kept.text;
    NotifyChange();
}

LimitedTextEdit::LimitedTextEdit(QWidget* parent, bool wantReturn)
    : QPlainTextEdit(parent), m_wantReturn(wantReturn)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &LimitedTextEdit::OnTextChanged);
}

void LimitedTextEdit::SetBytes(const std::string& bytes)
{
    QScopedValueRollback guard(m_settingText, true);
    QString shown = DecodeBytes(bytes);
    // The text is stored with "\r\n" when it has no line breaks or when it contains any "\r\n".
    // Only text with "\n" breaks and no "\r\n" is stored with "\n". For example, "a\nb" gives
    // false, while "a" and "a\r\nb" give true.
    m_crlf = !shown.contains(QLatin1Char('\n')) || shown.contains(QLatin1String("\r\n"));
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(shown);
    m_setBytes = bytes;
    m_setText = toPlainText();
    m_lastText = m_setText;
}

std::string LimitedTextEdit::Bytes() const
{
    const QString shown = toPlainText();
    if (shown == m_setText)
        return m_setBytes;
    QString typed = shown;
    // Every break becomes "\r\n", so once the text is edited its breaks are stored alike.
    if (m_crlf)
        typed.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return EncodeText(typed);
}

void LimitedTextEdit::FocusAndSelectAll()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only a plain Return or Enter is ignored when returns are not wanted. With a modifier held,
    // the key still goes to the editor.
    if (isReturn && !m_wantReturn && event->modifiers() == Qt::NoModifier) {
        event->ignore(); // the dialog clicks its default button
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::OnTextChanged()
{
    if (m_settingText)
        return;
    const QString newText = toPlainText();
    const LimitedEdit kept =
        ApplyTypingLimit(m_lastText, newText, textCursor().position(), Limit(), m_crlf ? 2 : 1);
    if (kept.text != newText) {
        // Cut the surplus out of the document rather than resetting it, so the view stays put.
        QScopedValueRollback guard(m_settingText, true);
        QTextCursor cursor(document());
        cursor.setPosition(kept.cursor);
        // The removed span starts at kept.cursor and is as long as the part that was cut. For
        // example, if 10 characters are pasted and 4 fit, the 6 characters after the kept ones are
        // removed.
        cursor.setPosition(kept.cursor + static_cast<int>(newText.size() - kept.text.size()),
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
    if (kept.text == m_lastText)
        return;
    m_lastText = kept.text;
    NotifyChange();
}

} // namespace fenmarch
