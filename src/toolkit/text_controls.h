#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>

namespace fenmarch {

// What the data exchange needs of an edit box: its text as bytes, its typing limit, and a
// notification for changes the player makes.
class TextControl {
public:
    virtual ~TextControl() = default;

    // Shows `bytes` whole, whatever the limit. Raises no change notification.
    virtual void SetBytes(const std::string& bytes) = 0;
    // The text as bytes: exactly those last set while the player has not edited it.
    virtual std::string Bytes() const = 0;
    // The length as the limit counts it: the bytes the bound field would hold.
    int Length() const { return static_cast<int>(Bytes().size()); }
    // The most bytes typing or pasting may produce; 0 = no limit.
    void SetLimit(int limit) { m_limit = limit; }
    int Limit() const { return m_limit; }
    // Called after every change that did not come from SetBytes.
    void SetChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    virtual void FocusAndSelectAll() = 0;

protected:
    void NotifyChange() const
    {
        if (m_onChange)
            m_onChange();
    }

    // The bytes last set and the text the widget showed for them.
    std::string m_setBytes;
    QString m_setText;

private:
    int m_limit = 0;
    std::function<void()> m_onChange;
};

// One-line edit box that scrolls sideways.
class LimitedLineEdit final : public QLineEdit, public TextControl {
public:
    explicit LimitedLineEdit(QWidget* parent);
    void SetBytes(const std::string& bytes) override;
    std::string Bytes() const override;
    void FocusAndSelectAll() override;

private:
    void OnTextChanged(const QString& text);

    QString m_lastText;
    bool m_settingText = false;
};

// Edit box of several lines with word wrap and a vertical scroll bar; Tab moves on to the
// next control. Line breaks show as breaks and are stored as "\r\n", as Windows stores them,
// unless the bytes last set broke their lines with bare "\n" only.
class LimitedTextEdit final : public QPlainTextEdit, public TextControl {
public:
    LimitedTextEdit(QWidget* parent, bool wantReturn);
    void SetBytes(const std::string& bytes) override;
    std::string Bytes() const override;
    void FocusAndSelectAll() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnTextChanged();

    QString m_lastText;
    bool m_settingText = false;
    bool m_crlf = true; // line breaks are stored as "\r\n"
    bool m_wantReturn;
};

} // namespace fenmarch
