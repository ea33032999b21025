#pragma once
// The program's windows, created on first use (as hiding a window that does
// not exist yet creates it), and the showing and hiding of child windows.
// Each window's header declares its accessor (form1() in diary/Form1.h, ...),
// defined beside the window through LoadedWindow.
#include <QPointer>
#include <functional>

class QMdiArea;
class QString;
class QWidget;

// The frame window as the windows below the shell see it. The frame itself
// (MDIForm1) belongs to the shell, above every subsystem.
class FrameWindow {
public:
    virtual QWidget& frameWidget() = 0;
    virtual QMdiArea& childArea() = 0;
    // Outer place and width in twips, as the window system places it.
    virtual int leftTwips() const = 0;
    virtual int topTwips() const = 0;
    virtual int widthTwips() const = 0;
    // The side menu's quit button, which the work windows keep at the
    // frame's right edge as they resize.
    virtual QWidget* quitButton() const = 0;
    // Writes the mouse-help line.
    virtual void showHelpText(const QString& text) = 0;
    // The frame's close during UnloadAllWindows must not start it again.
    virtual void markUnloadingAll() = 0;

protected:
    ~FrameWindow() = default;
};

// The frame, created on first use (by the shell, core/ShellRequests.h).
FrameWindow& TheFrame();
bool FrameExists();
// The shell registers the frame it has created.
void SetFrame(FrameWindow& frame);
// Puts the frame's quit button back at the frame's right edge, as a work
// window does when it resizes; nothing when there is no frame yet.
void KeepFrameQuitButtonInPlace();

// How a window is placed when it is loaded: in the frame's area, as a free
// window over the frame, or never shown.
enum class WindowKind { Child, Free, Hidden };
// Places a window just created, hides it and remembers it in load order;
// `forget` lets its accessor create a new one after it is unloaded.
void RegisterLoadedWindow(QWidget& window, WindowKind kind, std::function<void()> forget);

template <class W>
QPointer<W>& loadedWindowSlot()
{
    static QPointer<W> w;
    return w;
}

// The one window of class W, created on first use.
template <class W>
W& LoadedWindow(WindowKind kind)
{
    QPointer<W>& w = loadedWindowSlot<W>();
    if (!w) {
        w = new W;
        RegisterLoadedWindow(*w, kind, [] { loadedWindowSlot<W>().clear(); });
    }
    return *w;
}

// Whether the window of class W has been created; one that has not is not shown.
template <class W>
bool WindowLoaded()
{
    return !loadedWindowSlot<W>().isNull();
}

// A child window of the frame in front, maximised; a free window shown.
void ShowWindowMaximised(QWidget& window);
void ShowWindow(QWidget& window);
void HideWindow(QWidget& window);
bool IsWindowShown(const QWidget& window);

// Unloads every window except the frame, in the order they were loaded
// (each window's own unload runs), then the frame.
void UnloadAllWindows();
// Deletes every window without its unload handling (tests, end of run).
void DestroyAllWindows();
