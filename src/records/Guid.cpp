/*
 * Converts 16-byte GUIDs to and from text, keyed archives and raw buffers. Parsing checks the
 * length and the bracket and hyphen positions first, then packs hex digits two per byte in order.
 * Formatting walks the same bytes, with the flag bits choosing hyphens, wrapping and case.
 */
#include "records/Guid.h"

#include <QUuid>

#include <cstring>

namespace {
constexpr auto kDataKey = "data";

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
}  // namespace

Guid::Guid(const QString& text)
{
    if (!guidBytesFromString(text, bytes_))
        throw WrongFormat(QStringLiteral("The string %1 is not a value guid").arg(text));
}

Guid Guid::randomGuid()
{
    const QByteArray raw = QUuid::createUuid().toRfc4122();
    Bytes bytes{};
    // toRfc4122 gives the 16 bytes in RFC 4122 order, the size of Bytes.
    std::memcpy(bytes.data(), raw.constData(), bytes.size());
    return Guid(bytes);
}

const Guid& Guid::emptyGuid()
{
    // A function-local static, built once on first use; isEmpty() compares against it.
    static const Guid empty;
    return empty;
}

std::optional<Guid> Guid::guidFromString(const QString& text)
{
    Bytes bytes{};
    if (!guidBytesFromString(text, bytes))
        return std::nullopt;
    return Guid(bytes);
}

bool Guid::guidBytesFromString(const QString& text, Bytes& bytes)
{
    bytes.fill(0);
    const qsizetype length = text.size();
    if (length == 0)
        return false;
    const QChar first = text.front();
    const bool bracketed = first == u'(' || first == u'{';
    if (bracketed) {
        // Accepted lengths are 32 bare digits and 36 hyphenated, or those plus two brackets (34
        // and 38); the closing bracket must match the opening one.
        if (length != 34 && length != 38)
            return false;
        if (text.back() != (first == u'(' ? u')' : u'}'))
            return false;
    } else if (length != 32 && length != 36) {
        return false;
    }
    if ((bracketed && length == 38) || (!bracketed && length == 36)) {
        const int offset = bracketed ? 1 : 0;
        // In a 36-character text the hyphens sit at 8, 13, 18 and 23; a bracketed 38-character
        // text shifts them to 9, 14, 19 and 24.
        for (int position : {8, 13, 18, 23})
            if (text.at(position + offset) != u'-')
                return false;
    }

    int digits = 0;
    qsizetype index = 0;
    for (; index < length; ++index) {
        const QChar c = text.at(index);
        // Hyphens and brackets are skipped wherever they stand, so only hex digits count towards
        // the 32.
        if (c == u'-' || c == u'{' || c == u'}' || c == u'(' || c == u')')
            continue;
        const int nibble = hexValue(c);
        if (nibble < 0 || digits == 32)
            break;
        uint8_t& byte = bytes[size_t(digits / 2)];
        // An even digit fills the high nibble and clears the low one, and the odd digit after it
        // fills the low nibble: "3f" gives 0x30, then 0x3f.
        byte = uint8_t(digits % 2 == 0 ? nibble << 4 : byte | nibble);
        ++digits;
    }
    // A non-hex character or a 33rd digit stops the loop before the end, so both conditions are
    // needed.
    if (index == length && digits == 32)
        return true;
    bytes.fill(0);  // a refused text leaves no half-parsed bytes behind
    return false;
}

QString Guid::stringValueWithFormat(int flags) const
{
    const char* digits = (flags & UpperCase) ? "0123456789ABCDEF" : "0123456789abcdef";
    QString text;
    text.reserve(38);
    for (size_t i = 0; i < bytes_.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping; 38 is the longest
        // form, with braces.
        if ((flags & Hyphens) && (i == 4 || i == 6 || i == 8 || i == 10))
            text += u'-';
        text += QLatin1Char(digits[bytes_[i] >> 4]);
        text += QLatin1Char(digits[bytes_[i] & 0x0f]);
    }
    // Braces win when both wrapping bits are set.
    if (flags & Braces)
        return u'{' + text + u'}';
    if (flags & Parentheses)
        return u'(' + text + u')';
    return text;
}

void Guid::byteDataToBuffer(uint8_t* buffer) const
{
    std::memcpy(buffer, bytes_.data(), bytes_.size());
}

uint32_t Guid::hash() const
{
    uint32_t result = 0;
    for (size_t word = 0; word < 4; ++word) {
        const size_t base = word * 4;
        result ^= uint32_t(bytes_[base]) | uint32_t(bytes_[base + 1]) << 8 | uint32_t(bytes_[base + 2]) << 16
                  | uint32_t(bytes_[base + 3]) << 24;
    }
    return result;
}

QVariantMap Guid::encode() const
{
    return {{QString::fromLatin1(kDataKey), QByteArray(reinterpret_cast<const char*>(bytes_.data()), qsizetype(bytes_.size()))}};
}

Guid Guid::decode(const QVariantMap& archive)
{
    const QByteArray data = archive.value(QString::fromLatin1(kDataKey)).toByteArray();
    if (data.size() != 16)
        return Guid();
    Bytes bytes{};
    std::memcpy(bytes.data(), data.constData(), bytes.size());
    return Guid(bytes);
}
