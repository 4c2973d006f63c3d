#include "toolkit/cwinapp.h"

#include "platform/display.h"
#include "toolkit/dialog_units.h"

#include <QApplication>
#include <QFont>
#include <cstdio>

namespace fenmarch {
namespace {

CWinApp* g_app = nullptr;

} // namespace

CWinApp::CWinApp(const char* title) : m_title(title)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    g_app = nullptr;
}

int CWinApp::Run(int argc, char** argv)
{
    // Qt aborts when it finds no display; tell the player instead.
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "%s: no display to show the launcher on (DISPLAY and "
                     "WAYLAND_DISPLAY are not set)\n",
                     argc > 0 ? argv[0] : "fenmarch");
        return 1;
    }
    m_arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Every argument belongs to the game, so Qt gets only the program's name: it would act on
    // -reverse, -style, -qwindowtitle and the like itself. QApplication keeps references to
    // its argc and argv, which therefore live until it is gone.
    static char fallbackName[] = "fenmarch";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    // The dialogs are laid out in the dialog font; as the application's font it is also the one
    // Qt's widgets start from before they take their dialog's, so only one font is loaded.
    QApplication::setFont(DialogFont());
    InitInstance();
    return m_exitStatus;
}

void CWinApp::Enable3dControls()
{
    // Every Qt style draws raised buttons and sunken edit boxes already; the desktop's own
    // style is kept so the launcher looks at home.
}

QWidget* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

const char* AfxGetAppTitle()
{
    return g_app ? g_app->Title() : "";
}

} // namespace fenmarch
