#include "core/AppWindows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <vector>

#include "core/Form70.h"
#include "core/Form72.h"
#include "core/Form80.h"
#include "core/MDIForm1.h"
#include "daytexts/Form4.h"
#include "daytexts/Form71.h"
#include "diary/Form1.h"
#include "diary/Form2.h"
#include "diary/Form5.h"
#include "diary/Form6.h"
#include "diary/Form7.h"
#include "maintenance/Form3.h"

namespace {

// Every window in the order it was loaded, with a way to forget it so that
// its accessor creates a new one next time.
struct Loaded {
    QPointer<QWidget> widget;
    std::function<void()> forget;
};

std::vector<Loaded>& loadOrder()
{
    static std::vector<Loaded> order;
    return order;
}

QPointer<MDIForm1>& frame()
{
    static QPointer<MDIForm1> f;
    return f;
}

enum class Kind { Child, Free, Hidden };

template <class W>
W& window(Kind kind)
{
    static QPointer<W> w;
    if (!w) {
        w = new W;
        if (kind == Kind::Child && frame()) {
            QMdiSubWindow* sub = frame()->mdiArea->addSubWindow(w, Qt::FramelessWindowHint);
            sub->hide();
        } else if (kind == Kind::Free && frame()) {
            w->setParent(frame(), Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        }
        w->hide();
        loadOrder().push_back({w.data(), [] { w.clear(); }});
    }
    return *w;
}

QWidget* shownPart(const QWidget& w)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget());
    return sub ? static_cast<QWidget*>(sub) : const_cast<QWidget*>(&w);
}

void destroy(QWidget* w)
{
    delete shownPart(*w);
}

}  // namespace

MDIForm1& mdiForm1()
{
    if (!frame()) frame() = new MDIForm1;
    return *frame();
}
bool MDIForm1Exists() { return !frame().isNull(); }

Form1& form1() { return window<Form1>(Kind::Child); }
Form2& form2() { return window<Form2>(Kind::Child); }
Form3& form3() { return window<Form3>(Kind::Child); }
Form4& form4() { return window<Form4>(Kind::Child); }
Form5& form5() { return window<Form5>(Kind::Free); }
Form6& form6() { return window<Form6>(Kind::Free); }
Form7& form7() { return window<Form7>(Kind::Free); }
Form70& form70() { return window<Form70>(Kind::Child); }
Form71& form71() { return window<Form71>(Kind::Free); }
Form72& form72() { return window<Form72>(Kind::Child); }
Form80& form80() { return window<Form80>(Kind::Hidden); }

void ShowWindowMaximised(QWidget& w)
{
    QWidget* part = shownPart(w);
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
    order.swap(loadOrder());
    for (Loaded& l : order) {
        if (l.widget) {
            QCloseEvent close;
            QCoreApplication::sendEvent(l.widget.data(), &close);
            QWidget* part = shownPart(*l.widget);
            part->hide();
            part->deleteLater();
        }
        l.forget();
    }
    if (frame()) {
        frame()->unloadingAll = true;
        frame()->hide();
        frame()->deleteLater();
        frame().clear();
    }
}

void DestroyAllWindows()
{
    std::vector<Loaded> order;
    order.swap(loadOrder());
    for (Loaded& l : order) {
        if (l.widget) destroy(l.widget);
        l.forget();
    }
    delete frame().data();
}
