#pragma once
#include <QPointer>
#include <QString>

#include "platform/views/Window.h"
#include "ui/PaletteColor.h"

/// The colour-scheme holder: which scheme is applied ("default" dark, "whiteScheme" light), the
/// interface style that scheme-dependent colours resolve against, and the status-bar style.
///
/// Applying a scheme sets the interface style, sets the application window's interface-style
/// override (light for "whiteScheme", dark otherwise, so the platform's own alerts follow), and posts "kColorSchemeDidChanged" (no object, no
/// user info) on the default notification centre, also when the scheme is already current.
/// Observing screens then refresh their widget trees (RefreshColorScheme).
/// The chosen scheme is stored as a string under "kColorSchemeKey" (absent means "default").
///
/// Main thread only, but for appearance(), whose first creation is thread-safe.
class PBAppearance {
public:
    static constexpr const char* kDefaultSchemeId = "default";
    static constexpr const char* kWhiteSchemeId = "whiteScheme";
    static constexpr const char* kColorSchemeKey = "kColorSchemeKey";
    static constexpr const char* kColorSchemeDidChanged = "kColorSchemeDidChanged";

    /// Status-bar content styles: light content over the dark scheme, dark (default) otherwise.
    enum StatusBarStyle { StatusBarStyleDefault = 0, StatusBarStyleLightContent = 1 };

    /// The shared instance, created on first use ("default" scheme until one is applied).
    static PBAppearance& appearance();

    QString currentSchemeId() const { return currentSchemeId_; }
    /// Light for "whiteScheme", dark for any other identifier.
    InterfaceStyle interfaceStyle() const { return style_; }

    /// Applies the scheme `schemeId` (unvalidated, stores nothing) and posts the notification.
    void setSchemeWithId(const QString& schemeId);

    /// The application's window, whose interface style follows the scheme (set by the
    /// application delegate before it applies the stored scheme). Held weakly.
    void setApplicationWindow(Window* window);

    /// True exactly when the current identifier is "default".
    bool isDefaultScheme() const;
    StatusBarStyle preferredStatusBarStyle() const;

    /// Store "whiteScheme" / "default" under "kColorSchemeKey", synchronise the store, apply it.
    static void setupWhiteTheme();
    static void setupDarkTheme();

    /// Start-up: applies the stored scheme, or "default" when none (or an empty one) is stored.
    static void applyStoredScheme();

private:
    PBAppearance() = default;

    QPointer<Window> window_;
    QString currentSchemeId_ = QString::fromLatin1(kDefaultSchemeId);
    InterfaceStyle style_ = InterfaceStyle::Dark;
};
