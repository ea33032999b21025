/*
 * Keeps the frame and every loaded window in function-local statics. RegisterLoadedWindow places a
 * new window in the frame's MDI area or as a free window over the frame, hides it and records it
 * in load order with a callback that clears its accessor's slot. Showing and hiding act on the
 * wrapping MDI sub-window when there is one. Both teardown functions empty the load order and
 * reset the frame, calling every callback, so the next accessor call builds a new window.
 */
#include "core/AppWindows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtGlobal>
#include <vector>

#include "core/ShellRequests.h"
#include "platform/Twips.h"

namespace {

// Every window in the order it was loaded, with a way to forget it so that
// its accessor creates a new one next time.
struct Loaded {
    // A QPointer becomes null when the widget is deleted elsewhere, so teardown skips windows
    // already gone.
    QPointer<QWidget> widget;
    std::function<void()> forget;
};

std::vector<Loaded>& loadOrder()
{
    static std::vector<Loaded> order;
    return order;
}

struct Frame {
    QPointer<QWidget> widget;
    // Used only while widget is non-null: FrameExists checks widget, not this pointer.
    FrameWindow* window = nullptr;
};

Frame& frame()
{
    static Frame f;
    return f;
}

QWidget* shownPart(const QWidget& w)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    // A widget added to the child area sits inside a QMdiSubWindow, and that wrapper is what must
    // be shown, hidden or deleted.
    return sub ? static_cast<QWidget*>(sub) : const_cast<QWidget*>(&w);
}

void destroy(QWidget* w)
{
    delete shownPart(*w);
}

}  // namespace

bool FrameExists() { return !frame().widget.isNull(); }

void SetFrame(FrameWindow& f)
{
    frame().widget = &f.frameWidget();
    frame().window = &f;
}

FrameWindow& TheFrame()
{
    if (!FrameExists()) {
        SetFrame(TheShell().createFrame());
    }
    return *frame().window;
}

void KeepFrameQuitButtonInPlace()
{
    if (!FrameExists()) return;
    QWidget* quit = frame().window->quitButton();
    // The x is the frame's width less 1600 twips, converted to pixels; y is kept.
    if (quit) quit->move(TwipsToPx(frame().window->widthTwips() - 1600), quit->y());
}

void RegisterLoadedWindow(QWidget& w, WindowKind kind, std::function<void()> forget)
{
    // Without a frame, a Child or Free window keeps its own placement and stays unparented; Hidden
    // windows never move.
    if (kind == WindowKind::Child && FrameExists()) {
        QMdiSubWindow* sub = frame().window->childArea().addSubWindow(&w, Qt::FramelessWindowHint);
        // addSubWindow would otherwise let the wrapper appear before the window is asked for.
        sub->hide();
    } else if (kind == WindowKind::Free && FrameExists()) {
        w.setParent(frame().widget, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    w.hide();
    loadOrder().push_back({&w, std::move(forget)});
}

void ShowWindowMaximised(QWidget& w)
{
    QWidget* part = shownPart(w);
    // The inner widget is shown too, since a wrapper shown over a hidden widget shows an empty
    // frame.
    w.show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(part)) {
        sub->showMaximized();
        sub->raise();
        if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        part->show();
        part->raise();
    }
}

void ShowWindow(QWidget& w)
{
    QWidget* part = shownPart(w);
    w.show();
    part->show();
    part->raise();
}

void HideWindow(QWidget& w)
{
    shownPart(w)->hide();
}

bool IsWindowShown(const QWidget& w)
{
    // Not hidden by the program, whether or not the frame is on screen yet.
    return !shownPart(w)->isHidden() && !w.isHidden();
}

void UnloadAllWindows()
{
    // Deletion waits for the event loop: the unload may run inside a handler
    // of one of these windows.
    std::vector<Loaded> order;
    // Swapping first means a window loaded by a close handler during the loop lands in the fresh
    // load order and stays registered.
    order.swap(loadOrder());
    for (Loaded& l : order) {
        if (l.widget) {
            QCloseEvent close;
            // sendEvent delivers the close at once, so the window's own unload runs before it is
            // hidden.
            QCoreApplication::sendEvent(l.widget.data(), &close);
            QWidget* part = shownPart(*l.widget);
            part->hide();
            part->deleteLater();
        }
        // Called even when the widget is already gone, so the accessor never keeps a stale slot.
        l.forget();
    }
    if (FrameExists()) {
        // Marked before the hide, so the frame's close handling does not start another unload.
        frame().window->markUnloadingAll();
        frame().widget->hide();
        frame().widget->deleteLater();
        frame() = {};
    }
}

void DestroyAllWindows()
{
    std::vector<Loaded> order;
    order.swap(loadOrder());
    for (Loaded& l : order) {
        // Deleted at once, unlike UnloadAllWindows, with no close event sent.
        if (l.widget) destroy(l.widget);
        l.forget();
    }
    // Deleting a null pointer does nothing, so this holds when no frame exists.
    delete frame().widget.data();
    frame() = {};
}
