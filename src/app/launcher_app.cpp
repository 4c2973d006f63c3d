/*
 * Runs the launcher as one modal dialog. InitInstance records the program's own arguments in the
 * shared state, builds the message, program and file services on its own stack, and hands both to
 * the main dialog.
 */
#include "app/launcher_app.h"

#include "launch/command_line.h"
#include "platform/file_replacer.h"
#include "platform/program_runner.h"
#include "ui/launcher_dlg.h"
#include "ui/message_boxes_adapter.h"

#include <QGuiApplication>

namespace fenmarch {

CLauncherApp::CLauncherApp() : CWinApp("Fenmarch") {}

BOOL CLauncherApp::InitInstance()
{
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Fenmarch"));

    m_state.launcherArgs = JoinArguments(Arguments());
    Enable3dControls();

    ToolkitMessageBoxes messages;
    DetachedProgramRunner programs;
    AtomicFileReplacer files;
    Services services{messages, programs, files};

    CLauncherDlg dlg(m_state, services);
    m_pMainWnd = &dlg;
    const INT_PTR code = dlg.DoModal();
    // The dialog is destroyed when this function returns, so the application must stop pointing at
    // it first.
    m_pMainWnd = nullptr;
    if (code == IDOK || code == IDCANCEL)
        EndProcess(1);
    return FALSE;
}

} // namespace fenmarch
