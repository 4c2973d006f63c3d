/*
 * The real message and directory services. Errors and yes-or-no questions go to Qt message boxes
 * titled "Fenmarch Servers", or, for StandardErrorPresenter, to standard error with the program
 * name in front. Directories come from Qt's directory picker.
 */
#include "browser/browser_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include <cstdio>

namespace fenmarch {

void MessageBoxPresenter::showError(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QStringLiteral("Fenmarch Servers"), text);
}

bool MessageBoxPresenter::confirm(QWidget* parent, const QString& question)
{
    // Any answer but Yes, closing the box included, counts as no.
    return QMessageBox::question(parent, QStringLiteral("Fenmarch Servers"), question) ==
           QMessageBox::Yes;
}

void StandardErrorPresenter::showError(QWidget*, const QString& text)
{
    std::fprintf(stderr, "fenmarch-servers: %s\n", qPrintable(text));
}

QString FileDialogChooser::chooseDirectory(QWidget* parent, const QString& caption,
                                           const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

} // namespace fenmarch
