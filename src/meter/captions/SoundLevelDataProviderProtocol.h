#pragma once
#include <QString>

/// Turns the current level into the caption under the gauge and the too-loud flag.
/// Main thread, once per measuring tick.
class SoundLevelDataProviderProtocol {
public:
    virtual ~SoundLevelDataProviderProtocol() = default;
    /// The caption for `level` (whole decibels).
    virtual QString stringDescriptionForDbValue(int level) const = 0;
    virtual bool isTooLoud(int level) const = 0;
};

/// The kinds of caption, by their stored raw values.
namespace SoundLevelType {
inline constexpr int description = 0;
inline constexpr int allSafeLevel = 1;
inline constexpr int babySafeLevel = 2;
inline constexpr int soundTypeDetection = 3;

/// "description", "allSafeLevel", "babySafeLevel", "soundTypeDetection"; "N/A" outside 0..3.
QString name(int type);
inline bool isValid(qint64 type) { return type >= description && type <= soundTypeDetection; }
}  // namespace SoundLevelType
