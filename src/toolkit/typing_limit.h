#pragma once

#include <QString>

namespace fenmarch {

struct LimitedEdit {
    QString text;
    int cursor = 0;
};

// The character limit of an edit box, as Windows applies it: it holds back what the player
// types or pastes, never what the program puts in. Given the text before and after one edit
// and the cursor after it (the end of what was inserted), returns the text to keep: the edit
// itself when it stays within the limit or does not grow the text, otherwise the edit with its
// inserted characters cut to what still fits (deletions it made are kept). 0 means no limit.
// Lengths are those of the bytes the bound field holds (EncodedLength), a line break taking
// `lineBreakBytes`.
LimitedEdit ApplyTypingLimit(const QString& before, const QString& after, int cursorAfter,
                             int limit, int lineBreakBytes = 1);

} // namespace fenmarch
