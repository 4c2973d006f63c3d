#pragma once

#include "toolkit/afx_types.h"

#include <string>
#include <vector>

class QWidget;

namespace fenmarch {

// The application object: exactly one per process. The toolkit makes the Qt application,
// which sees none of the arguments, hands them to the object and calls its start-up hook once.
class CWinApp {
public:
    explicit CWinApp(const char* title);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Runs the application and returns the process's exit status. Without any display to show
    // windows on, says so on stderr and returns 1.
    int Run(int argc, char** argv);

    // The start-up hook. The run ends when it returns, with the status set by EndProcess (0
    // when none was set); there is no message loop beyond the hook's own modal dialogs.
    virtual BOOL InitInstance() = 0;

    // Gives all later dialogs the three-dimensional control look.
    void Enable3dControls();

    // The arguments after the program's own name, as the system handed them over.
    const std::vector<std::string>& Arguments() const { return m_arguments; }
    const char* Title() const { return m_title; }

    // The main window, which owns the dialogs that are run without an owner of their own.
    QWidget* m_pMainWnd = nullptr;

protected:
    // Sets the status the process ends with once the start-up hook returns.
    void EndProcess(int status) { m_exitStatus = status; }

private:
    const char* m_title;
    std::vector<std::string> m_arguments;
    int m_exitStatus = 0;
};

QWidget* AfxGetMainWnd();
// The application's title, which captions message boxes.
const char* AfxGetAppTitle();

} // namespace fenmarch
