#pragma once
#include "ui/Label.h"

/// A label whose text comes from a localisation key. When the key has a translation (its
/// localised text differs from the key) the label shows it; otherwise the label keeps the text
/// it was given. Main thread only.
class LocalisedLabel : public Label {
    Q_OBJECT
public:
    explicit LocalisedLabel(QWidget* parent = nullptr);

    QString titleLocalisationKey() const { return key_; }
    /// Stores the key and applies it at once.
    void setTitleLocalisationKey(const QString& key);

protected:
    /// Applies the key; subclasses choose how the translated text is styled.
    virtual void setLocalisedTitle();
    /// The key's translation, or nothing when the key is empty or untranslated.
    std::optional<QString> translation() const;

private:
    QString key_;
};

/// A localised label set as body text (line spacing 9).
class StyledBodyLocalisedLabel : public LocalisedLabel {
    Q_OBJECT
public:
    using LocalisedLabel::LocalisedLabel;

protected:
    void setLocalisedTitle() override;
};

/// A localised label set as a header (line spacing 14, the label's font and alignment).
class StyledHeaderLocalisedLabel : public LocalisedLabel {
    Q_OBJECT
public:
    using LocalisedLabel::LocalisedLabel;

protected:
    void setLocalisedTitle() override;
};
