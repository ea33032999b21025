#include "platform/WidgetEvents.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/Twips.h"

namespace {

// A control with its own handler for a kind of mouse event keeps those
// events to itself: Qt would otherwise pass what the control does not accept
// (a label's click, a button's move) on to the parent's handler too, which
// then runs as well and overwrites the control's help text or look.
class MouseHooks : public QObject {
public:
    explicit MouseHooks(QWidget* w)
        : QObject(w), ownsAllMouse_(w->testAttribute(Qt::WA_NoMousePropagation))
    {
        w->installEventFilter(this);
    }

    static MouseHooks* of(QWidget* w)
    {
        for (QObject* c : w->children())
            if (auto* h = dynamic_cast<MouseHooks*>(c)) return h;
        return new MouseHooks(w);
    }

    std::function<void()> click, doubleClick;
    std::function<void(const MouseArgs&)> down, move;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        keepToItself(w, event->type());
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (down) down(MouseArgsOf(*static_cast<QMouseEvent*>(event)));
            pressed_ = true;
            break;
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (pressed_ && click && me->button() == Qt::LeftButton &&
                w->rect().contains(me->position().toPoint()))
                click();
            pressed_ = false;
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (doubleClick) doubleClick();
            break;
        case QEvent::MouseMove:
            if (move) move(MouseArgsOf(*static_cast<QMouseEvent*>(event)));
            break;
        default: break;
        }
        return false;
    }

private:
    bool handles(QEvent::Type type) const
    {
        switch (type) {
        case QEvent::MouseMove: return bool(move);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return click || doubleClick || down;
        default: return false;
        }
    }

    // Qt looks at the attribute after the control has had the event, so it
    // can be set per event: kinds without a handler still reach the parent.
    void keepToItself(QWidget* w, QEvent::Type type) const
    {
        switch (type) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: w->setAttribute(Qt::WA_NoMousePropagation, ownsAllMouse_ || handles(type)); break;
        default: break;
        }
    }

    const bool ownsAllMouse_;
    bool pressed_ = false;
};

class FocusHook : public QObject {
public:
    FocusHook(QWidget* w, std::function<void()> handler) : QObject(w), handler_(std::move(handler))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) handler_();
        return false;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

void OnFocusIn(QWidget* w, std::function<void()> h)
{
    new FocusHook(w, std::move(h));
}

MouseArgs MouseArgsOf(const QMouseEvent& e)
{
    MouseArgs a;
    const Qt::MouseButtons b = e.type() == QEvent::MouseMove ? e.buttons() : Qt::MouseButtons(e.button());
    if (b & Qt::LeftButton) a.button |= MouseButton::Left;
    if (b & Qt::RightButton) a.button |= MouseButton::Right;
    if (b & Qt::MiddleButton) a.button |= MouseButton::Middle;
    if (e.modifiers() & Qt::ShiftModifier) a.shift |= ShiftState::Shift;
    if (e.modifiers() & Qt::ControlModifier) a.shift |= ShiftState::Ctrl;
    if (e.modifiers() & Qt::AltModifier) a.shift |= ShiftState::Alt;
    a.x = PxToTwips(qRound(e.position().x()));
    a.y = PxToTwips(qRound(e.position().y()));
    return a;
}

void OnClick(QWidget* w, std::function<void()> h) { MouseHooks::of(w)->click = std::move(h); }
void OnDoubleClick(QWidget* w, std::function<void()> h) { MouseHooks::of(w)->doubleClick = std::move(h); }
void OnMouseDown(QWidget* w, std::function<void(const MouseArgs&)> h) { MouseHooks::of(w)->down = std::move(h); }
void OnMouseMove(QWidget* w, std::function<void(const MouseArgs&)> h)
{
    w->setMouseTracking(true);
    MouseHooks::of(w)->move = std::move(h);
}
