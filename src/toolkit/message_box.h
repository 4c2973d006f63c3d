#pragma once

#include "toolkit/afx_types.h"

#include <functional>
#include <string>

namespace fenmarch {

// Every message box of the launcher goes through one replaceable handler, so tests answer
// them and record their texts. It receives the text and the type, and returns IDOK or IDCANCEL.
using MessageBoxHandler = std::function<int(const std::string& text, unsigned type)>;

// Shows `text` modally, captioned with the application's title, lines broken at "\n".
// MB_OK shows one OK button, MB_OKCANCEL OK and Cancel; Escape counts as Cancel where Cancel
// exists. Returns IDOK or IDCANCEL.
int AfxMessageBox(const std::string& text, unsigned type = MB_OK, unsigned helpId = 0);

// Installs a handler and returns the one it replaces; an empty handler restores the real box.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Installs a handler for the life of the object.
class ScopedMessageBoxHandler {
public:
    explicit ScopedMessageBoxHandler(MessageBoxHandler handler)
        : m_previous(SetMessageBoxHandler(std::move(handler)))
    {
    }
    ~ScopedMessageBoxHandler() { SetMessageBoxHandler(std::move(m_previous)); }
    ScopedMessageBoxHandler(const ScopedMessageBoxHandler&) = delete;
    ScopedMessageBoxHandler& operator=(const ScopedMessageBoxHandler&) = delete;

private:
    MessageBoxHandler m_previous;
};

} // namespace fenmarch
