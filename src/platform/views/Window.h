#pragma once
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class ViewController;

/// The light or dark look the window asks of the platform's own views (alerts, overlays);
/// unspecified means dark here, the look of the application's default scheme.
enum class UserInterfaceStyle { Unspecified = 0, Light = 1, Dark = 2 };

/// The phone screen: a top-level widget holding the root screen's view, with the containers of
/// modal presentations stacked above it. It has the device's safe-area insets and keeps the
/// status-bar style of the screen in front. One window is the key window, the one alerts,
/// overlays and "the application's window" refer to.
/// Main thread only.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    /// The window made key last (and still alive), or none.
    static Window* keyWindow();
    /// Makes this the key window, shows it, and lets the root screen appear.
    void makeKeyAndVisible();

    ViewController* rootViewController() const;
    /// Replaces the root screen; its view fills the window. The old root disappears and, when
    /// the window adopted it, is deleted.
    void setRootViewController(ViewController* controller);

    /// Insets (points) that content keeps clear of: status bar, notch, home indicator. A change
    /// asks the root screen's view to lay out again.
    QMargins safeAreaInsets() const { return safeAreaInsets_; }
    void setSafeAreaInsets(const QMargins& insets);

    /// The status-bar style (0 dark content, 1 light content) of the screen in front: the
    /// top-most presented screen, else the root screen.
    int statusBarStyle() const { return statusBarStyle_; }
    void setNeedsStatusBarAppearanceUpdate();
    /// Whether the status bar is hidden over the whole window (the upside-down turn hides it).
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }

    /// The interface orientations (InterfaceOrientationMask) the screen in front allows; every
    /// orientation but upside down while there is no screen.
    int supportedInterfaceOrientations() const;

    UserInterfaceStyle overrideUserInterfaceStyle() const { return interfaceStyle_; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle style);
    /// True unless the window asks for the light look.
    bool isDarkInterface() const { return interfaceStyle_ != UserInterfaceStyle::Light; }

    /// Registers a presentation container so it follows the window's size.
    void addPresentationContainer(QWidget* container);
    /// The part of the window the user works in: the top-most shown presentation container, or
    /// the root screen's view. Screens it covers take no keyboard focus.
    QWidget* frontArea() const;
    /// Takes the keyboard focus from a control outside frontArea() (a covered screen's button
    /// would otherwise still answer Space and Enter).
    void keepFocusInFront();

protected:
    /// Tab and Backtab move among the controls of frontArea() only (of the panel inside it that
    /// keeps the keyboard, KeyboardActivation::keepKeyboardInside), and only among those in
    /// sight: a control under another view or outside the window is not reached.
    bool focusNextPrevChild(bool next) override;
    /// Esc closes the top-most popup, sheet or alert in frontArea() (in the panel that keeps the
    /// keyboard) that has a close, or takes
    /// the screen in front back (KeyboardActivation::closeOnEscape marks what closes).
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeKeyWindow();
    /// The screen in front, where presentations stack (the top-most presented one or the root).
    ViewController* frontViewController() const;

    QPointer<ViewController> root_;
    QList<QPointer<QWidget>> containers_;
    QMargins safeAreaInsets_;
    int statusBarStyle_ = 0;
    bool statusBarHidden_ = false;
    UserInterfaceStyle interfaceStyle_ = UserInterfaceStyle::Unspecified;
};
