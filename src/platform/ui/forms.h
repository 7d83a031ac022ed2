#pragma once
// The registry of the program's windows: one application-wide instance of each, created on first
// touch with its initial values, destroyed by unload (the next touch creates it afresh).
//
// The registry names no window: a caller that includes a window's header asks for it by its type,
//     forms().form<venda1>().show();
// and a subsystem that needs another's window goes through its opener (state/ui/openers.h).
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QWidget>
#include <map>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class Forms : public QObject {
    Q_OBJECT
  public:
    // The single instance of W, created (parentless, so a top-level window) when not loaded.
    template <class W>
    W &form() {
        static_assert(std::is_base_of_v<QWidget, W>, "a form is a widget");
        if (QWidget *loaded = find(typeid(W))) return *static_cast<W *>(loaded);
        W *created = new W();
        add(typeid(W), created);
        return *created;
    }
    template <class W>
    bool isLoaded() const {
        return find(typeid(W)) != nullptr;
    }
    // Hides the window at once and deletes it when control returns to the event loop, so a window
    // may unload itself from its own handler. Does nothing when W is not loaded.
    template <class W>
    void unload() {
        unload(typeid(W));
    }
    void unloadAll();
    // The program's end has begun (platform/programend.h): every window of ours, open now or shown
    // later, is disabled, so that no key or click starts anything while the end finishes.
    void endWork();

    // The window among ours that became active last (null before any).
    QWidget *activeForm() const { return active_; }

  signals:
    // One of our windows became the active one among our windows. Coming back from another program
    // to the same window, or from a box or window outside the registry, is not an activation, and
    // a disabled window never becomes the active one.
    void activated(QWidget *window);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *find(std::type_index type) const;
    void add(std::type_index type, QWidget *window);
    void unload(std::type_index type);

    std::map<std::type_index, QPointer<QWidget>> windows_;
    QPointer<QWidget> active_;
    QSet<QObject *> placed_;  // windows placed on the screen at their first showing
};

Forms &forms();

// Shows the window modally and returns when it is closed, hidden or destroyed. For a QDialog this
// is exec() and gives its result; otherwise 0. Once the program's end has begun it shows nothing
// and returns 0 (QDialog::Rejected) at once.
int showModal(QWidget *window);

// Keeps `window` above `owner` (a dialog the window manager holds above its owner): clicking the
// owner does not bury it. Call it before showing the window. Both stay independent windows of the
// registry.
void keepAbove(QWidget *window, QWidget *owner);
// Keeps a modal `window` above every window of the program that is not itself kept above another
// (a dialog of the program's window group). A modal window held above one owner would go under it
// while a modal box of its own is up, with some window managers.
void keepAboveProgram(QWidget *window);

enum class Modality { Modeless, Modal };

// The console's menu route: disables the console, then shows the window (a top-level window with no
// parent, so that it stays enabled), kept above the console. However the window goes away (closed, hidden or
// destroyed), the console is enabled again and activated, which gives its focus back. Once the
// program's end has begun it does nothing.
void showFromMenu(QWidget *console, QWidget *window, Modality modality = Modality::Modeless);

// Window geometry comes in twips: 15 twips to a pixel.
constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}
inline QSize twipsToPixels(int widthTwips, int heightTwips) {
    return {twipsToPixels(widthTwips), twipsToPixels(heightTwips)};
}
