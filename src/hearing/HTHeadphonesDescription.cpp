/*
 * Turns a headphone description into display text and moves it into and out of a keyed archive.
 * stringDescription maps the fixed product types to names and otherwise falls back to the user's
 * name; encodeWithCoder writes the type and, unless it is null, the name, and decode reads both
 * back into a new shared instance.
 */
#include "hearing/HTHeadphonesDescription.h"

QString HTHeadphonesDescription::stringDescription() const
{
    switch (headphoneType_) {
    case EarPods:
        return QStringLiteral("Apple Earpods");
    case AirPods:
        return QStringLiteral("Apple Airpods");
    case AirPodsPro:
        return QStringLiteral("Apple Airpods Pro");
    case NoHeadphones:
        return QStringLiteral("None");
    default:
        // Other, OnEar and any unlisted number all land here, so they show the user's name or
        // "unknown".
        return otherName_.isEmpty() ? QStringLiteral("unknown") : otherName_;
    }
}

void HTHeadphonesDescription::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(QStringLiteral("headphoneType"), headphoneType_);
    if (!otherName_.isNull())
        coder.encode(QStringLiteral("otherName"), otherName_);
}

std::shared_ptr<Archivable> HTHeadphonesDescription::decode(const KeyedDecoder& decoder)
{
    return std::make_shared<HTHeadphonesDescription>(qint32(decoder.decodeInteger(QStringLiteral("headphoneType"))),
                                                     decoder.decodeString(QStringLiteral("otherName")));
}
