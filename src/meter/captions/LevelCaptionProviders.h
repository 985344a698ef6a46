#pragma once
#include "meter/captions/SoundLevelDataProviderProtocol.h"

/// The level in words: the localised "db0", "db10", ... "db130" for the level rounded to the
/// nearest ten ((level + 5) / 10 x 10, the division cut toward zero). Never too loud.
class HumanDescriptionSoundLevelDataProvider : public SoundLevelDataProviderProtocol {
public:
    QString stringDescriptionForDbValue(int level) const override;
    bool isTooLoud(int) const override { return false; }
    /// The localisation key for `level`.
    static QString keyForLevel(int level);
};

/// Loud or not against a limit for everybody: too loud above 90 dB.
class AllSafeSoundLevelDataProvider : public SoundLevelDataProviderProtocol {
public:
    QString stringDescriptionForDbValue(int level) const override;
    bool isTooLoud(int level) const override { return level > maxValue(); }
    virtual int maxValue() const { return 90; }
};

/// Loud or not against a limit for babies: too loud above 60 dB; the verdict carries the
/// baby note in brackets.
class BabySafeSoundLevelDataProvider : public AllSafeSoundLevelDataProvider {
public:
    QString stringDescriptionForDbValue(int level) const override;
    int maxValue() const override { return 60; }
};
