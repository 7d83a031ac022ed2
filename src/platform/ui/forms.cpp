#include "platform/ui/forms.h"

#include "platform/programend.h"
#include "platform/ui/placement.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

// Runs a callback once, the first time a window is hidden by the program (hide(), close(), a
// dialog's done()) or destroyed. A minimised window is hidden by the window system only
// (spontaneously) and is still open, so that does not count.
class GoneWatcher : public QObject {
  public:
    GoneWatcher(QWidget *window, std::function<void()> onGone, QObject *parent = nullptr,
                bool deleteWhenFired = false)
        : QObject(parent), window_(window), onGone_(std::move(onGone)), deleteWhenFired_(deleteWhenFired) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this] { fire(); });
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous()) fire();
        return false;
    }

  private:
    void fire() {
        if (fired_) return;
        fired_ = true;
        if (window_) window_->removeEventFilter(this);
        onGone_();
        if (deleteWhenFired_) deleteLater();
    }

    QPointer<QWidget> window_;
    std::function<void()> onGone_;
    bool deleteWhenFired_;
    bool fired_ = false;
};

// Asks the window system for the focus. A window kept above another counts as active while that one
// has the focus (activateWindow() would then ask nothing): it asks all the same.
void requestFocus(QWidget *window) {
    if (QWindow *handle = window->windowHandle())
        handle->requestActivate();
    else
        window->activateWindow();
}

// The first box of the window that takes the focus by Tab gets it, as an activation gives it.
void giveFirstFocus(QWidget *window) {
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

}  // namespace

Forms &forms() {
    static Forms registry;
    return registry;
}

QWidget *Forms::find(std::type_index type) const {
    const auto it = windows_.find(type);
    return it == windows_.end() ? nullptr : it->second.data();
}

void Forms::add(std::type_index type, QWidget *window) {
    windows_[type] = window;
    window->installEventFilter(this);
}

void Forms::unload(std::type_index type) {
    const auto it = windows_.find(type);
    if (it == windows_.end()) return;
    QPointer<QWidget> window = it->second;
    windows_.erase(it);
    if (!window) return;
    window->removeEventFilter(this);
    window->hide();
    window->deleteLater();
}

void Forms::unloadAll() {
    while (!windows_.empty()) unload(windows_.begin()->first);
}

void Forms::endWork() {
    for (const auto &[type, window] : windows_)
        if (window) window->setEnabled(false);
}

bool Forms::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show && ProgramEnd::begun()) {
        if (auto *window = qobject_cast<QWidget *>(watched); window && window->isWindow())
            window->setEnabled(false);
    }
    // Every window opens where the system places it, on the screen, at its first showing; later
    // showings keep where the operator left it.
    if (event->type() == QEvent::Show && !placed_.contains(watched)) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && window->isWindow()) {
            placed_.insert(watched);
            connect(watched, &QObject::destroyed, this, [this, watched] { placed_.remove(watched); });
            placeOnScreen(window);
            // A window that fills itself as it is shown may grow once its layout has caught up: it
            // is placed again then.
            QTimer::singleShot(0, window, [window, size = window->size()] {
                if (window->size() != size) placeOnScreen(window);
            });
        }
    }
    // A disabled window cannot become the active one: a click on the disabled console (which a
    // window manager may still focus) is no activation, and coming back from it is none either.
    // Enabled again while it holds the focus, it becomes the active one then.
    auto *window = qobject_cast<QWidget *>(watched);
    const bool activates = event->type() == QEvent::WindowActivate ||
                           (event->type() == QEvent::EnabledChange && window && window->isActiveWindow());
    if (activates && watched != active_) {
        if (window && window->isWindow() && window->isEnabled()) {
            active_ = window;
            emit activated(window);
        }
    }
    return false;
}

int showModal(QWidget *window) {
    // Nothing waits for the operator while the program ends.
    if (ProgramEnd::begun()) return 0;
    if (auto *dialog = qobject_cast<QDialog *>(window)) return dialog->exec();
    // Modality only takes effect when the window is shown, so an open window is shown again.
    if (window->isVisible()) window->hide();
    const Qt::WindowModality previous = window->windowModality();
    window->setWindowModality(Qt::ApplicationModal);
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    GoneWatcher watcher(window, [&loop] { loop.quit(); });
    window->show();
    window->raise();
    requestFocus(window);
    loop.exec(QEventLoop::DialogExec);
    if (guard) guard->setWindowModality(previous);
    return 0;
}

void keepAbove(QWidget *window, QWidget *owner) {
    // Window managers keep a dialog above the window it belongs to; a plain window they do not.
    if (window->windowType() != Qt::Dialog)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window->winId();  // the native windows exist from here on
    owner->winId();
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

void keepAboveProgram(QWidget *window) {
    if (window->windowType() != Qt::Dialog)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window->winId();
    window->windowHandle()->setTransientParent(nullptr);  // held above the whole group
}

void showFromMenu(QWidget *console, QWidget *window, Modality modality) {
    Q_ASSERT_X(!window->parentWidget(), "showFromMenu", "a window opened from the menu must have no parent");
    if (ProgramEnd::begun()) return;
    // Above the console while it is disabled: a click on the console does not bury the window.
    if (modality == Modality::Modal)
        keepAboveProgram(window);
    else
        keepAbove(window, console);
    console->setEnabled(false);
    QPointer<QWidget> target(console);
    // Owned by the console until it fires, then it goes.
    new GoneWatcher(
        window,
        [target] {
            if (!target) return;
            target->setEnabled(true);
            target->raise();
            target->activateWindow();
            // The window system may have made the console active already, as the window above it
            // went, while it was still disabled: nothing in it took the focus then.
            if (!target->focusWidget()) giveFirstFocus(target);
        },
        console, true);
    if (modality == Modality::Modal) {
        showModal(window);
    } else {
        window->show();
        window->raise();
        requestFocus(window);
    }
}
