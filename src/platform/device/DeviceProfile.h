#pragma once
#include <QSizeF>
#include <QString>

#include <vector>

#include "platform/device/ScreenType.h"

enum class UserInterfaceIdiom { Phone, Pad };

/// Safe-area insets in points.
struct SafeAreaInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

/// The form of the device the window plays: idiom, screen size in points, native pixel height,
/// safe-area insets and the camera cut-out. One profile is current; it is chosen at start-up
/// from the presets (default: a notch phone of 390 x 844 points) and follows the main window's
/// size (a window wider than tall is the same device turned to landscape). Every per-model
/// question (is it a tablet, which ScreenType, how big are the insets) is answered here; tests
/// set the current profile directly.
/// Main thread only (current()/setCurrent()); profile values may be copied to any thread.
class DeviceProfile {
public:
    enum class Cutout { None, Notch, DynamicIsland };

    DeviceProfile() = default;
    DeviceProfile(QString name, UserInterfaceIdiom idiom, QSizeF portraitSize, double scale,
                  double nativeHeight, SafeAreaInsets portraitInsets, Cutout cutout);

    /// One preset per screen type (and an older phone whose type is unknown), portrait.
    static const std::vector<DeviceProfile>& presets();
    /// The preset called `name`; the default preset when there is none of that name.
    static DeviceProfile preset(const QString& name);
    /// "iPhone 12" (390 x 844 pt, 2532 px high, notch).
    static DeviceProfile defaultProfile();

    /// The profile the application runs with (the default until set).
    static const DeviceProfile& current();
    static void setCurrent(const DeviceProfile& profile);
    /// The current profile fitted to a window of `windowSize` points: the same device when its
    /// size matches either way round, else the preset of that size, else a generic phone
    /// (short side below 600) or tablet of that size, native height 0 (screen type unknown).
    static void followWindowSize(const QSizeF& windowSize);

    QString name() const { return name_; }
    UserInterfaceIdiom idiom() const { return idiom_; }
    bool iPad() const { return idiom_ == UserInterfaceIdiom::Pad; }
    Cutout cutout() const { return cutout_; }

    /// Screen size in points as the device is held (width and height swap in landscape).
    QSizeF mainScreenBounds() const;
    QSizeF portraitSize() const { return portraitSize_; }
    double scale() const { return scale_; }
    /// Height of the portrait screen in pixels (the screen-type key).
    double nativeHeight() const { return nativeHeight_; }
    ScreenType screenType() const { return ScreenTypes::forNativeHeight(nativeHeight_); }

    bool isLandscape() const { return landscape_; }
    /// This device turned to landscape or back to portrait.
    DeviceProfile turnedToLandscape(bool landscape) const;

    /// The safe-area insets a window playing this device gets as the device is held (the device
    /// window applies them to the key window; screens read them there, see SafeArea). A tablet
    /// keeps its portrait insets; a phone in landscape hides its status bar (top 0) and, when it
    /// has a home indicator, keeps the portrait top on both sides and 21 points at the bottom.
    SafeAreaInsets windowInsets() const;

    /// This model has a home indicator: its window's bottom inset is above 0.
    bool isNotched() const { return windowInsets().bottom > 0; }
    /// Phones only: true when the window's top inset is 51 points or more.
    bool isDynamicIsland() const { return idiom_ == UserInterfaceIdiom::Phone && windowInsets().top >= 51; }

    /// Changes the portrait insets (tests use this for the edge values).
    void setPortraitInsets(const SafeAreaInsets& insets) { portraitInsets_ = insets; }

private:
    QString name_;
    UserInterfaceIdiom idiom_ = UserInterfaceIdiom::Phone;
    QSizeF portraitSize_;
    double scale_ = 1;
    double nativeHeight_ = 0;
    SafeAreaInsets portraitInsets_;
    Cutout cutout_ = Cutout::None;
    bool landscape_ = false;
};
