#pragma once
#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

/// A 16-byte GUID, the name of a record's files. Text forms by flag bits:
///   1 hyphens in groups 8-4-4-4-12, 2 wrapped in "{...}", 4 wrapped in "(...)" (only without 2),
///   8 upper-case hex digits.
/// description() (flags 1) is the record file name: 36 lower-case characters.
/// A value type; any thread.
class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    enum Format : int { Hyphens = 1, Braces = 2, Parentheses = 4, UpperCase = 8 };

    /// Thrown by the parsing constructor; what() is the reason.
    class WrongFormat : public std::invalid_argument {
    public:
        static constexpr auto kName = "Guid wrong format";
        explicit WrongFormat(const QString& reason) : std::invalid_argument(reason.toStdString()) {}
    };

    /// The empty (all-zero) GUID.
    Guid() = default;
    explicit Guid(const Bytes& bytes) : bytes_(bytes) {}
    /// Parses a text form; throws WrongFormat ("The string %@ is not a value guid") on failure.
    explicit Guid(const QString& text);

    /// A new GUID from the system's random UUID generator.
    static Guid randomGuid();
    static const Guid& emptyGuid();
    /// The parsed GUID, or none.
    static std::optional<Guid> guidFromString(const QString& text);
    /// Fills `bytes` (cleared first) and answers true when `text` is a GUID text.
    static bool guidBytesFromString(const QString& text, Bytes& bytes);

    QString stringValueWithFormat(int flags) const;
    QString stringValue() const { return stringValueWithFormat(Hyphens); }
    QString description() const { return stringValue(); }
    QString compactStringValue() const { return stringValueWithFormat(0); }

    bool isEmpty() const { return *this == emptyGuid(); }
    const Bytes& uuidBytes() const { return bytes_; }
    void byteDataToBuffer(uint8_t* buffer) const;
    /// Exclusive-or of the four 32-bit little-endian words.
    uint32_t hash() const;
    bool operator==(const Guid&) const = default;

    /// Keyed-archive form: the 16 bytes under "data".
    QVariantMap encode() const;
    /// The GUID of an archive; the empty GUID when "data" does not hold exactly 16 bytes.
    static Guid decode(const QVariantMap& archive);

private:
    Bytes bytes_{};
};
