#pragma once

#include <string>

namespace fenmarch {

inline constexpr int kMessageOk = 0;       // one OK button
inline constexpr int kMessageOkCancel = 1; // OK and Cancel
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;

// Shows a modal message to the player: "\n" breaks lines; returns kAnswerOk or kAnswerCancel
// (Escape counts as Cancel where Cancel exists).
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int Show(const std::string& text, int type) = 0;
};

} // namespace fenmarch
