#pragma once

#include <QString>

class QWidget;

namespace fenmarch {

// Tells the player about an error, or asks a yes-or-no question. The real one is a message
// box; tests record the texts and answer as told.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // True when the player answers yes.
    virtual bool confirm(QWidget* parent, const QString& question) = 0;
};

// The caption of every question for the game directory.
inline const QString kGameDirCaption =
    QStringLiteral("Choose the game directory (the one that holds id1)");

// Asks the player for a directory; an empty string when the player cancels.
class DirectoryChooser {
public:
    virtual ~DirectoryChooser() = default;
    virtual QString chooseDirectory(QWidget* parent, const QString& caption,
                                    const QString& start) = 0;
};

class MessageBoxPresenter final : public MessagePresenter {
public:
    void showError(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& question) override;
};

// For a qw:// link started without any display: the error goes to standard error.
// Nobody can answer there: every question is answered no.
class StandardErrorPresenter final : public MessagePresenter {
public:
    void showError(QWidget* parent, const QString& text) override;
    bool confirm(QWidget*, const QString&) override { return false; }
};

class FileDialogChooser final : public DirectoryChooser {
public:
    QString chooseDirectory(QWidget* parent, const QString& caption, const QString& start) override;
};

} // namespace fenmarch
