/*
 * Checks the 16-byte guid type. Its text form is chosen by flag bits, every form must parse back
 * to the same bytes, and malformed text is refused by three entry points. Random guids serve as
 * record file names, the type archives into a keyed map, and its hash combines its bytes. Fixed
 * sample bytes give known texts, while a random guid is used for the round trips.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "records/Guid.h"
#include "support/TestSupport.h"

namespace {

const Guid::Bytes kSample = {0x1b, 0x4e, 0x28, 0xba, 0x2f, 0xa1, 0x11, 0xd2, 0x88, 0x3f, 0x00, 0x16, 0xd3, 0xcc, 0xa4, 0x27};

// The cases show the flag values: 1 adds hyphens, 2 adds braces, 4 adds parentheses and 8 gives
// upper case. For example, 11 = 8 + 2 + 1 gives upper case with hyphens inside braces, and 6 shows
// that braces win when both 2 and 4 are set.
TEST(Guid, TextFormsFollowTheFlagBits)
{
    const Guid guid(kSample);
    struct Case {
        int flags;
        QString text;
    };
    const Case cases[] = {
        {0, "1b4e28ba2fa111d2883f0016d3cca427"},
        {1, "1b4e28ba-2fa1-11d2-883f-0016d3cca427"},
        {2, "{1b4e28ba2fa111d2883f0016d3cca427}"},
        {5, "(1b4e28ba-2fa1-11d2-883f-0016d3cca427)"},
        {6, "{1b4e28ba2fa111d2883f0016d3cca427}"},  // braces win over parentheses
        {11, "{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guid.stringValueWithFormat(c.flags), c.text) << c.flags;
    EXPECT_EQ(guid.description(), guid.stringValueWithFormat(1));
    EXPECT_EQ(guid.compactStringValue(), guid.stringValueWithFormat(0));
}

// All sixteen flag combinations must parse back to equal bytes.
TEST(Guid, EveryProducedTextParsesBackToTheSameBytes)
{
    const Guid guid = Guid::randomGuid();
    for (int flags = 0; flags < 16; ++flags) {
        const std::optional<Guid> parsed = Guid::guidFromString(guid.stringValueWithFormat(flags));
        ASSERT_TRUE(parsed) << flags;
        EXPECT_EQ(*parsed, guid) << flags;
    }
}

TEST(Guid, MalformedTextsAreRefused)
{
    const QString good = Guid(kSample).description();
    // Index 13 of the hyphenated form is its second hyphen, replaced by a digit. badDigit puts a
    // non-hex letter into the compact form.
    QString missingHyphen = good;
    missingHyphen[13] = u'0';
    QString badDigit = Guid(kSample).compactStringValue();
    badDigit[5] = u'g';
    for (const QString& text : {QString(), missingHyphen, badDigit, QString("{" + good), good.left(35),
                                QString("(" + good + "}")}) {
        // Filled with 0xff so that the equality check proves a refused parse clears its output.
        Guid::Bytes bytes{};
        bytes.fill(0xff);
        EXPECT_FALSE(Guid::guidBytesFromString(text, bytes)) << text.toStdString();
        EXPECT_EQ(bytes, Guid::Bytes{}) << "the output is cleared first";
        EXPECT_FALSE(Guid::guidFromString(text));
        EXPECT_THROW(Guid{text}, Guid::WrongFormat);
    }
    try {
        Guid{QStringLiteral("nope")};
    } catch (const Guid::WrongFormat& error) {
        // The message quotes the text that was given.
        EXPECT_STREQ(error.what(), "The string nope is not a value guid");
    }
}

// Fifty random names must be 36 lower-case characters and all distinct.
TEST(Guid, RandomGuidsAreRecordFileNames)
{
    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        const QString name = Guid::randomGuid().description();
        EXPECT_EQ(name.size(), 36);
        EXPECT_EQ(name, name.toLower());
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 50);
}

TEST(Guid, ArchivesKeepSixteenBytesAndAnythingElseDecodesEmpty)
{
    const Guid guid(kSample);
    // An archive of a guid decodes back to it. A "data" entry of only 8 bytes, or an empty map,
    // decodes to an empty guid instead.
    EXPECT_EQ(Guid::decode(guid.encode()), guid);
    EXPECT_TRUE(Guid::decode({{"data", QByteArray(8, 'a')}}).isEmpty());
    EXPECT_TRUE(Guid::decode({}).isEmpty());
    EXPECT_FALSE(guid.isEmpty());
}

TEST(Guid, HashIsTheXorOfTheLittleEndianWords)
{
    const Guid guid(kSample);
    // Each group of four bytes is read little-endian: the first four bytes 1b 4e 28 ba give
    // 0xba284e1b. The four words are XORed together.
    const uint32_t expected = 0xba284e1bu ^ 0xd211a12fu ^ 0x16003f88u ^ 0x27a4ccd3u;
    EXPECT_EQ(guid.hash(), expected);
    uint8_t copy[16];
    // byteDataToBuffer copies all sixteen bytes out in their stored order.
    guid.byteDataToBuffer(copy);
    EXPECT_EQ(Guid::Bytes(std::to_array(copy)), kSample);
}

}  // namespace
