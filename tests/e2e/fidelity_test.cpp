#include "launcher_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace fenmarch::e2e {
namespace {

// What the player sees of a window: its caption, its size and the pixels of its lower half,
// below the command line box (which shows the launcher's arguments).
struct WindowLook {
    std::string caption;
    int width = 0;
    int height = 0;
    std::vector<unsigned long> lowerHalf;
    bool operator==(const WindowLook&) const = default;
};

WindowLook LookOf(VirtualDisplay& display, WindowId window)
{
    WindowLook look;
    look.caption = display.WindowCaption(window);
    Display* connection = XOpenDisplay(display.Name().c_str());
    if (!connection)
        return look;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(connection, window, &attributes)) {
        look.width = attributes.width;
        look.height = attributes.height;
        const int top = attributes.height / 2;
        if (XImage* image = XGetImage(connection, window, 0, top, attributes.width,
                                      attributes.height - top, AllPlanes, ZPixmap)) {
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x)
                    look.lowerHalf.push_back(XGetPixel(image, x, y));
            XDestroyImage(image);
        }
    }
    XCloseDisplay(connection);
    return look;
}

// The look once painting has settled: the same twice in a row.
WindowLook SettledLookOf(VirtualDisplay& display, WindowId window)
{
    WindowLook look = LookOf(display, window);
    WaitUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            WindowLook again = LookOf(display, window);
            const bool settled = again == look;
            look = std::move(again);
            return settled;
        },
        std::chrono::seconds(10));
    return look;
}

// Qt's own options among the launcher's arguments are the game's words like any other: the
// panel keeps its caption, size, style and left-to-right layout.
TEST_F(LauncherTest, QtOptionsAmongTheArgumentsAreHandedToTheGameAndNotActedOn)
{
    StartLauncher(StandInSettings());
    const WindowLook plain = SettledLookOf(*m_display, m_panel);
    EscapeAndExpectExit();

    const Args words{"-reverse",         "-qwindowtitle", "Hijacked",
                     "-qwindowgeometry", "100x100+0+0",   "-style",
                     "windows",          "+name",         "x"};
    StartLauncher(StandInSettings(), words);
    const WindowLook started = SettledLookOf(*m_display, m_panel);
    EXPECT_EQ(started.caption, plain.caption);
    EXPECT_EQ(std::pair(started.width, started.height), std::pair(plain.width, plain.height));
    EXPECT_GT(plain.lowerHalf.size(), 10000u);
    EXPECT_TRUE(started.lowerHalf == plain.lowerHalf) << "the panel looks different";

    PressPanelButton(kVgaPrimary);
    Args expected{"-nosound", "-mem", "16"};
    expected.insert(expected.end(), words.begin(), words.end());
    EXPECT_EQ(WaitForStarts(1), std::vector{StartOf(kVgaExe, expected)});
    EscapeAndExpectExit();
}

// A script over the text box's 5000 bytes, counted with its line breaks as CR LF, stops the
// next transfer with the limit message, though it has fewer than 5000 characters on screen.
TEST_F(LauncherTest, AScriptOverTheTextBoxLimitInBytesIsReported)
{
    LauncherSettings settings = StandInSettings();
    settings.proxyCommands = std::string(60, 'p');
    std::string gameSpy;
    for (int line = 0; line < 99; ++line)
        gameSpy += std::string(48, 'x') + "\r\n"; // 4950 bytes, 4851 characters
    fenmarch::testing::WriteFile(m_base / "id1/GameSpy.cfg",
                                 gameSpy + "connect 192.0.2.7:27500\r\n");
    StartLauncher(settings);

    PressPanelButton(kSetProxyIp);
    ASSERT_TRUE(WaitForFile("id1/Fenmarch.cfg",
                            gameSpy + "alias proxyautoexec \"say .connect 192.0.2.7:27500 ; " +
                                settings.proxyCommands + "\"\r\n"));
    Press({"Tab", "space"}); // "auto Proxy IP Setting"
    WaitForWindows(2);
    Answer("Return");
    EscapeAndExpectExit();
}

} // namespace
} // namespace fenmarch::e2e
