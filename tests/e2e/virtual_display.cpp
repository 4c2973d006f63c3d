/*
 * Starts an Xvfb server on a display number of its own choosing, learns that number through a
 * pipe, and opens one Xlib connection that all the query methods share. The constructor must
 * finish before any query, because it sets m_name and m_connection; it throws if the server never
 * reports a number or cannot be reached. The window queries walk the root window's children and
 * read their _NET_WM_PID and _NET_WM_NAME properties. SendCloseRequest sends the WM_DELETE_WINDOW
 * message a window manager would send. The destructor closes the connection, asks the server to
 * end, and kills it if it is still running after five seconds.
 */
#include "virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace fenmarch::e2e {
namespace {

// Windows may vanish between listing and asking about them; such errors are expected.
int IgnoreError(Display*, XErrorEvent*)
{
    // Returning normally lets the Xlib call that failed hand its own failure status back to its
    // caller, instead of the default handler ending the test process.
    return 0;
}

// Reads the display number Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd, std::chrono::milliseconds timeout)
{
    // Reads one byte at a time so nothing past the newline is consumed. Each poll waits only for
    // the time left before the shared deadline, so a server that writes nothing makes this return
    // an empty string once `timeout` has passed.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        // An expired deadline, a poll timeout or a poll error all give an empty string, which the
        // constructor treats as a failed start.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return {};
        char c;
        const ssize_t n = read(fd, &c, 1);
        // End of file: every write end closed before a full line arrived, as happens when Xvfb
        // exits without reporting.
        if (n == 0)
            return {};
        if (n > 0)
            number += c;
        else if (errno != EINTR)
            return {};
    }
    // Drops the newline, so "0\n" becomes "0".
    number.pop_back();
    return number;
}

// Returns the first 32-bit CARDINAL item of `property`, or 0 when the request fails or the
// property is missing or has another type or format. A caller cannot tell a stored 0 from a
// missing property.
unsigned long CardinalProperty(Display* display, WindowId window, Atom property)
{
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        data && count == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    // Freed whenever Xlib returned a buffer, even if the type or count checks rejected its
    // contents.
    if (data)
        XFree(data);
    return value;
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::filesystem::path& logFile)
{
    // O_CLOEXEC keeps both ends out of unrelated children. The write end goes to Xvfb, and the
    // "-displayfd 3" argument tells Xvfb to write its number to descriptor 3.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    SpawnOptions options;
    options.stdoutFile = logFile;
    options.stderrFile = logFile;
    options.handedFd = pipeFds[1];
    m_server = std::make_unique<ChildProcess>(
        "Xvfb",
        std::vector<std::string>{"-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                                 "tcp", "-noreset"},
        options);
    // The parent's copy of the write end must be closed. Otherwise ReadDisplayNumber never sees
    // end of file when Xvfb dies early, and it waits out the full 20 seconds.
    close(pipeFds[1]);
    const std::string number = ReadDisplayNumber(pipeFds[0], std::chrono::seconds(20));
    close(pipeFds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start; see " + logFile.string());
    // For example, "0\n" from Xvfb gives the name ":0".
    m_name = ":" + number;

    // XSetErrorHandler applies to the whole process, so it covers every Xlib connection the test
    // opens, not only this one.
    XSetErrorHandler(IgnoreError);
    m_connection = XOpenDisplay(m_name.c_str());
    if (!m_connection)
        throw std::runtime_error("cannot connect to Xvfb on " + m_name);
}

VirtualDisplay::~VirtualDisplay()
{
    // The connection is closed before the server is signalled, so this client never loses its
    // server while still connected.
    if (m_connection)
        XCloseDisplay(m_connection);
    ::kill(m_server->Pid(), SIGTERM);
    // SIGTERM lets Xvfb shut down on its own; Kill is used only if it has not exited within five
    // seconds.
    if (!m_server->WaitForExit(std::chrono::seconds(5)))
        m_server->Kill();
}

std::vector<WindowId> VirtualDisplay::VisibleWindowsOf(pid_t pid)
{
    // Passing False creates the atom if it does not exist, so the lookup cannot fail. Windows
    // without the property read as 0 and so never match a real pid.
    const Atom pidAtom = XInternAtom(m_connection, "_NET_WM_PID", False);
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<WindowId> windows;
    // If the tree query fails, an empty list is returned.
    if (!XQueryTree(m_connection, DefaultRootWindow(m_connection), &root, &parent, &children,
                    &count))
        return windows;
    // XQueryTree lists children bottom to top: stacking order, which without a window
    // manager is the order in which they were first mapped.
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // Keeps only viewable windows whose _NET_WM_PID equals `pid`. A window destroyed after
        // listing fails the attribute query, and the ignoring error handler turns that failure
        // into a skip.
        if (XGetWindowAttributes(m_connection, children[i], &attributes) &&
            attributes.map_state == IsViewable &&
            CardinalProperty(m_connection, children[i], pidAtom) == static_cast<unsigned long>(pid))
            windows.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return windows;
}

std::string VirtualDisplay::WindowCaption(WindowId window)
{
    // Asks for up to 4096 32-bit units of the UTF-8 title, so a longer title is cut off. A window
    // with no _NET_WM_NAME, or one of another type, gives an empty caption.
    const Atom name = XInternAtom(m_connection, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_connection, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* data = nullptr;
    std::string caption;
    if (XGetWindowProperty(m_connection, window, name, 0, 4096, False, utf8, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 8)
        caption.assign(reinterpret_cast<const char*>(data), count);
    if (data)
        XFree(data);
    return caption;
}

WindowId VirtualDisplay::FocusedWindow()
{
    // The value is returned exactly as Xlib reports it, so it may be None (0) or PointerRoot
    // rather than a real window. The revert mode is ignored.
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(m_connection, &focus, &revertTo);
    return focus;
}

void VirtualDisplay::SendCloseRequest(WindowId window)
{
    // Zero-initialised so the unused data fields are sent as zeros.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // This is the shape a client registered for WM_DELETE_WINDOW expects: type WM_PROTOCOLS,
    // format 32, the protocol atom in l[0] and a timestamp in l[1].
    event.xclient.message_type = XInternAtom(m_connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] =
        static_cast<long>(XInternAtom(m_connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window. XFlush sends
    // it right away, because nothing else may flush this connection before the test checks the
    // result.
    XSendEvent(m_connection, window, False, NoEventMask, &event);
    XFlush(m_connection);
}

} // namespace fenmarch::e2e
