#pragma once
#include <QString>

#include "platform/foundation/KeyedArchive.h"

/// The headphones a hearing test was taken with. Archived with "headphoneType" and
/// "otherName". A plain value; any thread.
class HTHeadphonesDescription : public Archivable {
public:
    static constexpr auto kClassName = "HTHeadphonesDescription";

    /// Values of headphoneType().
    enum Type : qint32 {
        Other = 0,      ///< named by the user (otherName())
        OnEar = 1,
        EarPods = 2,
        AirPods = 3,
        AirPodsPro = 4,
        NoHeadphones = 5,  ///< the built-in speaker, both ears at once
    };

    HTHeadphonesDescription() = default;
    explicit HTHeadphonesDescription(qint32 type, QString otherName = {})
        : headphoneType_(type), otherName_(std::move(otherName)) {}

    qint32 headphoneType() const { return headphoneType_; }
    void setHeadphoneType(qint32 type) { headphoneType_ = type; }
    QString otherName() const { return otherName_; }
    void setOtherName(const QString& name) { otherName_ = name; }

    /// "Apple Earpods", "Apple Airpods", "Apple Airpods Pro", "None" for types 2 to 5; else the
    /// user's name for them, or "unknown" when there is none.
    QString stringDescription() const;

    QString archiveClassName() const override { return QString::fromLatin1(kClassName); }
    void encodeWithCoder(KeyedEncoder& coder) const override;
    static std::shared_ptr<Archivable> decode(const KeyedDecoder& decoder);

private:
    qint32 headphoneType_ = Other;
    QString otherName_;
};
