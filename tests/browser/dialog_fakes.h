#pragma once

#include "browser/browser_dialogs.h"

#include <QStringList>

namespace fenmarch::testing {

// Records the errors the browser would show instead of showing them.
class RecordingMessages final : public MessagePresenter {
public:
    void showError(QWidget*, const QString& text) override { errors.append(text); }
    QStringList errors;
};

// Answers every request for a directory with `answer` (empty: the player cancelled).
class FixedChooser final : public DirectoryChooser {
public:
    QString chooseDirectory(QWidget*, const QString&, const QString&) override
    {
        ++asked;
        return answer;
    }
    QString answer;
    int asked = 0;
};

} // namespace fenmarch::testing
