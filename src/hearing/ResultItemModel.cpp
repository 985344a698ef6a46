/*
 * Converts one ear-test sample between three forms: the tracking controller's dictionary, the
 * keyed archive and the plain value type. All three paths use the same three keys.
 */
#include "hearing/ResultItemModel.h"

ResultItemModel ResultItemModel::initWithDictionary(const QVariantMap& dictionary)
{
    // toLongLong() of a double truncates toward zero.
    const auto whole = [&](const char* key) { return qint64(dictionary.value(QString::fromLatin1(key)).toDouble()); };
    return ResultItemModel(whole("timestamp"), whole("gain"), whole("frequency"));
}

void ResultItemModel::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(QStringLiteral("timestamp"), timestamp_);
    coder.encode(QStringLiteral("gain"), gain_);
    coder.encode(QStringLiteral("frequency"), frequency_);
}

std::shared_ptr<Archivable> ResultItemModel::decode(const KeyedDecoder& decoder)
{
    return std::make_shared<ResultItemModel>(decoder.decodeInteger(QStringLiteral("timestamp")),
                                             decoder.decodeInteger(QStringLiteral("gain")),
                                             decoder.decodeInteger(QStringLiteral("frequency")));
}
