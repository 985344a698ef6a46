/*
 * Keeps the table of preset device models and the single current profile, and refits that profile
 * when the window size changes. followWindowSize() keeps the current device if the size matches it
 * either way round, else takes the first preset of that size, else builds a custom device.
 * mainScreenBounds() and windowInsets() then derive the size and insets from the stored portrait
 * values and the landscape flag.
 */
#include "platform/device/DeviceProfile.h"

#include "platform/foundation/SharedInstances.h"

namespace {

using Idiom = UserInterfaceIdiom;
using Cutout = DeviceProfile::Cutout;

// Points, scale, native portrait height (pixels), portrait insets and cut-out of each model
// the per-model tables distinguish. Phones with a home indicator keep 34 points at the bottom;
// tablets with one keep 20.
const std::vector<DeviceProfile>& presetTable()
{
    // Models that share a point size differ only in native height and insets, and size lookups
    // take the earlier row: 375 x 812 gives iPhone XS, not iPhone 12 mini, and 768 x 1024 gives
    // iPad Air 2. The iPhone 4S height of 960 is not in the screen-type table, so its type is
    // unknown.
    static const std::vector<DeviceProfile> table = {
        {"iPhone 4S", Idiom::Phone, {320, 480}, 2, 960, {20, 0, 0, 0}, Cutout::None},
        {"iPhone SE", Idiom::Phone, {320, 568}, 2, 1136, {20, 0, 0, 0}, Cutout::None},
        {"iPhone 8", Idiom::Phone, {375, 667}, 2, 1334, {20, 0, 0, 0}, Cutout::None},
        {"iPhone 8 Plus", Idiom::Phone, {414, 736}, 3, 2208, {20, 0, 0, 0}, Cutout::None},
        {"iPhone XS", Idiom::Phone, {375, 812}, 3, 2436, {44, 0, 34, 0}, Cutout::Notch},
        {"iPhone XR", Idiom::Phone, {414, 896}, 2, 1792, {48, 0, 34, 0}, Cutout::Notch},
        {"iPhone XS Max", Idiom::Phone, {414, 896}, 3, 2688, {44, 0, 34, 0}, Cutout::Notch},
        {"iPhone 12", Idiom::Phone, {390, 844}, 3, 2532, {47, 0, 34, 0}, Cutout::Notch},
        {"iPhone 14 Pro", Idiom::Phone, {393, 852}, 3, 2556, {59, 0, 34, 0}, Cutout::DynamicIsland},
        {"iPhone 12 Pro Max", Idiom::Phone, {428, 926}, 3, 2778, {47, 0, 34, 0}, Cutout::Notch},
        {"iPhone 14 Pro Max", Idiom::Phone, {430, 932}, 3, 2796, {59, 0, 34, 0}, Cutout::DynamicIsland},
        {"iPhone 12 mini", Idiom::Phone, {375, 812}, 3, 2340, {50, 0, 34, 0}, Cutout::Notch},
        {"iPad Pro 12.9", Idiom::Pad, {1024, 1366}, 2, 2732, {24, 0, 20, 0}, Cutout::None},
        {"iPad Pro 11", Idiom::Pad, {834, 1194}, 2, 2388, {24, 0, 20, 0}, Cutout::None},
        {"iPad Pro 10.5", Idiom::Pad, {834, 1112}, 2, 2224, {20, 0, 0, 0}, Cutout::None},
        {"iPad 10.2", Idiom::Pad, {810, 1080}, 2, 2160, {20, 0, 0, 0}, Cutout::None},
        {"iPad Air 2", Idiom::Pad, {768, 1024}, 2, 2048, {20, 0, 0, 0}, Cutout::None},
        {"iPad 2", Idiom::Pad, {768, 1024}, 1, 1024, {20, 0, 0, 0}, Cutout::None},
        {"iPad Air 4", Idiom::Pad, {820, 1180}, 2, 2360, {24, 0, 20, 0}, Cutout::None},
        {"iPad mini 6", Idiom::Pad, {744, 1133}, 2, 2266, {24, 0, 20, 0}, Cutout::None},
    };
    return table;
}

DeviceProfile& currentProfile()
{
    static DeviceProfile profile = DeviceProfile::defaultProfile();
    static bool resetRegistered = false;
    // The reset callback restores the default and clears the flag, so the next access registers it
    // again.
    if (!resetRegistered) {
        resetRegistered = true;
        SharedInstances::registerReset([] {
            profile = DeviceProfile::defaultProfile();
            resetRegistered = false;
        });
    }
    return profile;
}

bool sameSizeEitherWay(const QSizeF& portrait, const QSizeF& size)
{
    // Compares the portrait size with the size as given and with width and height swapped, so 844
    // x 390 matches a 390 x 844 portrait.
    return portrait == size || portrait == size.transposed();
}

}  // namespace

DeviceProfile::DeviceProfile(QString name, UserInterfaceIdiom idiom, QSizeF portraitSize, double scale,
                             double nativeHeight, SafeAreaInsets portraitInsets, Cutout cutout)
    : name_(std::move(name)), idiom_(idiom), portraitSize_(portraitSize), scale_(scale),
      nativeHeight_(nativeHeight), portraitInsets_(portraitInsets), cutout_(cutout)
{
}

const std::vector<DeviceProfile>& DeviceProfile::presets()
{
    return presetTable();
}

DeviceProfile DeviceProfile::preset(const QString& name)
{
    for (const DeviceProfile& profile : presetTable()) {
        if (profile.name() == name)
            return profile;
    }
    return defaultProfile();
}

DeviceProfile DeviceProfile::defaultProfile()
{
    for (const DeviceProfile& profile : presetTable()) {
        if (profile.name() == QLatin1String("iPhone 12"))
            return profile;
    }
    // Reached only if the table has no "iPhone 12" row; the result is then a default-constructed
    // profile with an empty name.
    return {};
}

const DeviceProfile& DeviceProfile::current()
{
    return currentProfile();
}

void DeviceProfile::setCurrent(const DeviceProfile& profile)
{
    currentProfile() = profile;
}

void DeviceProfile::followWindowSize(const QSizeF& windowSize)
{
    // A square window counts as portrait.
    const bool landscape = windowSize.width() > windowSize.height();
    DeviceProfile& current = currentProfile();
    if (sameSizeEitherWay(current.portraitSize_, windowSize)) {
        current.landscape_ = landscape;
        return;
    }
    for (const DeviceProfile& profile : presetTable()) {
        if (sameSizeEitherWay(profile.portraitSize_, windowSize)) {
            current = profile.turnedToLandscape(landscape);
            return;
        }
    }
    // A custom device is stored in portrait. A 700 x 500 window becomes 500 x 700, which is a
    // phone because 500 is below 600, with scale 2, native height 0 and only a 20-point top inset.
    const QSizeF portrait = landscape ? windowSize.transposed() : windowSize;
    const bool tablet = portrait.width() >= 600;
    current = DeviceProfile(QStringLiteral("Custom"), tablet ? Idiom::Pad : Idiom::Phone, portrait, 2,
                            0, {20, 0, 0, 0}, Cutout::None)
                  .turnedToLandscape(landscape);
}

QSizeF DeviceProfile::mainScreenBounds() const
{
    return landscape_ ? portraitSize_.transposed() : portraitSize_;
}

DeviceProfile DeviceProfile::turnedToLandscape(bool landscape) const
{
    DeviceProfile turned(*this);
    turned.landscape_ = landscape;
    return turned;
}

SafeAreaInsets DeviceProfile::windowInsets() const
{
    if (!landscape_ || idiom_ == Idiom::Pad)
        return portraitInsets_;
    // A phone hides its status bar in landscape; one with a home indicator keeps the cut-out's
    // depth on both sides and a shorter indicator strip at the bottom.
    if (portraitInsets_.bottom <= 0)
        return {};
    // Example: iPhone 12 in landscape gives {0, 47, 21, 47}, while iPhone 8 in landscape gives all
    // zeros because its portrait bottom is 0.
    return {0, portraitInsets_.top, 21, portraitInsets_.top};
}
