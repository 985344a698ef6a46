/*
 * Turns a stored localisation key into label text: setting the key calls the virtual
 * setLocalisedTitle, which sets plain text here and body or header text in the subclasses.
 */
#include "ui/LocalisedLabel.h"

#include "platform/foundation/Localization.h"
#include "ui/LabelText.h"

LocalisedLabel::LocalisedLabel(QWidget* parent) : Label(parent) {}

void LocalisedLabel::setTitleLocalisationKey(const QString& key)
{
    key_ = key;
    setLocalisedTitle();
}

std::optional<QString> LocalisedLabel::translation() const
{
    if (key_.isEmpty())
        return std::nullopt;
    const QString text = Localization::localizedString(key_);
    // A lookup that returns the key itself counts as untranslated, so the label's current text
    // stays.
    if (text == key_)
        return std::nullopt;
    return text;
}

void LocalisedLabel::setLocalisedTitle()
{
    if (const auto text = translation())
        setText(*text);
}

void StyledBodyLocalisedLabel::setLocalisedTitle()
{
    if (const auto text = translation())
        LabelText::setBody(*this, *text);
}

void StyledHeaderLocalisedLabel::setLocalisedTitle()
{
    if (const auto text = translation())
        LabelText::setHeader(*this, *text);
}
