/*
 * Checks that PropertyList writes values as XML and binary property lists and parses them back. A
 * parameterized test runs the same table through both formats. It wraps each value in a dictionary
 * and compares what comes back. Integers of any width return as qint64, so some expected values
 * differ from their inputs. Two plain tests check that parse rejects malformed bytes and that
 * serialize refuses types with no property-list form.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/foundation/PropertyList.h"
#include "support/TestSupport.h"

namespace {

QVariant roundTrip(const QVariant& value, PropertyList::Format format)
{
    const auto bytes = PropertyList::serialize(value, format);
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value. value_or lets a failure show up as a mismatch in the caller instead of a crash.
    EXPECT_TRUE(bytes.has_value());
    const auto back = PropertyList::parse(bytes.value_or(QByteArray()));
    EXPECT_TRUE(back.has_value());
    return back.value_or(QVariant());
}

class PropertyListFormats : public testing::TestWithParam<PropertyList::Format> {};

TEST_P(PropertyListFormats, EveryValueTypeSurvivesARoundTrip)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);  // XML dates keep whole seconds
    const QVariantMap nested{{"inner", QVariantList{1, "two", 3.5}}};
    const struct {
        const char* name;
        QVariant in;
        QVariant expected;
    } cases[] = {
        {"string", QString("dB-A ünïcode"), QString("dB-A ünïcode")},
        {"empty string", QString(""), QString("")},
        {"true", true, true},
        {"false", false, false},
        {"positive integer", 500, qint64(500)},
        {"negative integer", -160, qint64(-160)},
        {"large integer", qint64(1) << 40, qint64(1) << 40},
        {"real", 0.35, 0.35},
        {"negative real", -47.25, -47.25},
        {"date", when, when},
        {"date before 2001", QDateTime(QDate(1999, 5, 4), QTime(3, 2, 1), Qt::UTC),
         QDateTime(QDate(1999, 5, 4), QTime(3, 2, 1), Qt::UTC)},
        {"data", QByteArray("\x00\x01\xff", 3), QByteArray("\x00\x01\xff", 3)},
        {"array", QVariantList{"a", 1, true}, QVariantList{"a", qint64(1), true}},
        {"dictionary", nested, QVariantMap{{"inner", QVariantList{qint64(1), "two", 3.5}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case value sits under "value" in a dictionary, and only that entry is compared
        // after the round trip.
        const QVariant wrapped = QVariantMap{{"value", c.in}};
        EXPECT_EQ(roundTrip(wrapped, GetParam()).toMap().value("value"), c.expected);
    }
}

// Runs EveryValueTypeSurvivesARoundTrip once for the XML format and once for the binary format.
INSTANTIATE_TEST_SUITE_P(XmlAndBinary, PropertyListFormats,
                         testing::Values(PropertyList::Format::Xml, PropertyList::Format::Binary));

TEST(PropertyList, MalformedBytesAreRejected)
{
    // The inputs are empty bytes, plain text, XML cut off inside a key, and the binary header
    // followed by only two bytes.
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a plist"), QByteArray("<plist><dict><key>"),
                                  QByteArray("bplist00\x01\x02", 10)}) {
        EXPECT_FALSE(PropertyList::parse(bad).has_value()) << bad.toStdString();
    }
}

TEST(PropertyList, UnsupportedTypesAreRefused)
{
    // QPointF has no property-list type, so serialize gives no bytes at all rather than leaving
    // the entry out.
    EXPECT_FALSE(PropertyList::serialize(QVariantMap{{"point", QPointF(1, 2)}}).has_value());
}

}  // namespace
