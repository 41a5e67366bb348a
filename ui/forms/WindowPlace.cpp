#include "ui/forms/WindowPlace.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace quillora {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* xConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(std::strlen(name)), name), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether the X window manager says of the frames it draws what they are:
// _NET_FRAME_EXTENTS among the parts of the standard it names as supported
// (_NET_SUPPORTED on the root window).
bool managerTellsFrames(xcb_connection_t* connection)
{
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    if (extents == XCB_ATOM_NONE || supported == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!list || list->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / 4;
    return std::find(atoms, atoms + count, extents) != atoms + count;
}

// What the X window manager says of the frame it has drawn around `w`
// (_NET_FRAME_EXTENTS, which it sets once it has framed the window), or
// nothing when it has said nothing.
std::optional<QMargins> frameExtents(xcb_connection_t* connection, const QWidget* w)
{
    if (!w->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const xcb_atom_t atom = atomNamed(connection, "_NET_FRAME_EXTENTS");
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(w->winId()), atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
    // left, right, top, bottom
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// The frame the window manager has drawn around `w`; none before the
// manager has framed the window, or where nothing frames it. Under X the
// manager's own word counts, and a manager that says what its frames are
// has framed the window only once it has said it. Qt works the frame out
// from the windows around `w`, which while the manager is still building
// the frame (the window already inside it, the frame not yet at its size,
// or the window not yet at its own) gives sizes that are no frame at all;
// it is taken only where the manager never says what its frames are.
QMargins knownFrame(const QWidget* w)
{
    if (xcb_connection_t* connection = xConnection()) {
        if (const std::optional<QMargins> extents = frameExtents(connection, w))
            return *extents;
        if (managerTellsFrames(connection))
            return {};
    }
    const QWindow* handle = w->windowHandle();
    const QMargins m = handle ? handle->frameMargins() : QMargins();
    return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0 ? m : QMargins();
}

// The frame `window` will most likely get: its own when it has one, else
// that of another framed window of the program, its parent first.
QMargins likelyFrame(const QWidget* window)
{
    if (const QMargins own = knownFrame(window); !own.isNull())
        return own;
    if (const QWidget* parent = window->parentWidget()) {
        if (const QMargins m = knownFrame(parent->window()); !m.isNull())
            return m;
    }
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible())
            continue;
        if (const QMargins m = knownFrame(w); !m.isNull())
            return m;
    }
    return {};
}

QRect screenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window with its frame as it stands on the screen.
QRect withFrame(const QWidget* w) { return w->geometry().marginsAdded(knownFrame(w)); }

// The size `window` keeps. While the manager takes a window in, X may
// report it for a moment at a size it had before it was laid out (a
// message box is made at a default size and sized only as it shows), and
// Qt takes that report over; a window of fixed size (every window here but
// the file dialog) is placed by the size it is held to instead.
QSize keptSize(const QWidget* window)
{
    return window->size().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
}

// Moves `window` so that, with `frame` around it, it stands in the middle
// of `middle`, kept inside `screen` where it fits.
void place(QWidget* window, const QRect& middle, const QRect& screen, const QMargins& frame)
{
    QRect box(QPoint(), keptSize(window).grownBy(frame));
    box.moveCenter(middle.center());
    if (box.width() <= screen.width())
        box.moveLeft(std::clamp(box.left(), screen.left(), screen.right() + 1 - box.width()));
    if (box.height() <= screen.height())
        box.moveTop(std::clamp(box.top(), screen.top(), screen.bottom() + 1 - box.height()));
    const QRect inside = box.marginsRemoved(frame);
    if (window->geometry() != inside)
        window->setGeometry(inside);
}

const char* const kCentringName = "quillora-centring";

// Keeps a window's frame in the middle of the screen or of its parent:
// places the window when it shows, by the frame it will most likely get,
// and places it once more as soon as the window manager has framed it.
class Centring : public QObject {
public:
    enum class Over { Screen, Parent };

    Centring(QWidget* window, Over over, bool eachShowing)
        : QObject(window), window_(window), over_(over), eachShowing_(eachShowing)
    {
        setObjectName(QLatin1String(kCentringName));
        window->installEventFilter(this);
    }

    void placeNow(const QMargins& frame)
    {
        const QRect screen = screenArea();
        if (!screen.isValid())
            return;
        QRect middle = screen;
        if (over_ == Over::Parent) {
            const QWidget* parent = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
            if (parent && parent->isVisible())
                middle = withFrame(parent);
        }
        place(window_, middle, screen, frame);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            // Shown by the program, not brought back by the window system
            // from being minimised (the operator's place stays then).
            if (event->type() == QEvent::Show && !event->spontaneous())
                shown();
            else if (event->type() == QEvent::Hide && !event->spontaneous())
                hidden();
        } else if (watched == handle_ && waitingForFrame_ &&
                   (event->type() == QEvent::Expose || event->type() == QEvent::Move)) {
            framed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void shown()
    {
        placeNow(likelyFrame(window_));
        // The frame shows in the window's Expose and Move events once the
        // manager has taken the window in.
        if (window_->windowHandle() != handle_) {
            if (handle_)
                handle_->removeEventFilter(this);
            handle_ = window_->windowHandle();
            if (handle_)
                handle_->installEventFilter(this);
        }
        waitingForFrame_ = true;
    }

    void framed()
    {
        const QMargins frame = knownFrame(window_);
        if (frame.isNull() || !window_->isVisible())
            return;
        // Only once: from here on the window is where the operator puts it.
        waitingForFrame_ = false;
        placeNow(frame);
        if (!eachShowing_)
            deleteLater();
    }

    void hidden()
    {
        waitingForFrame_ = false;
        if (!eachShowing_)
            deleteLater();
    }

    QWidget* window_;
    Over over_;
    bool eachShowing_;
    QPointer<QWindow> handle_;
    bool waitingForFrame_ = false;
};

// The one centring of `window`, replacing any it had.
Centring* centring(QWidget* window, Centring::Over over, bool eachShowing)
{
    delete window->findChild<QObject*>(QLatin1String(kCentringName), Qt::FindDirectChildrenOnly);
    return new Centring(window, over, eachShowing);
}

}  // namespace

void centreOnScreen(QWidget* window) { centring(window, Centring::Over::Screen, false)->placeNow(likelyFrame(window)); }

void centreOverParentAtEachShowing(QWidget* window) { centring(window, Centring::Over::Parent, true); }

}  // namespace quillora
