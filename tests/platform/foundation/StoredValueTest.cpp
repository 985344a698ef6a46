/*
 * Pins down which QVariant kinds StoredValue::isNumber counts as numbers. Integers of every width
 * count, and so do reals, including NaN and infinity, and booleans. Numeric-looking text,
 * characters, dates, data, containers and the empty value do not. Booleans count by default and
 * under Booleans::Count, and only Booleans::Exclude leaves them out. The second test repeats the
 * checks on values from the property-list parser and from QJsonDocument, since the two readers may
 * choose different QVariant types for the same stored number.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StoredValue.h"

namespace {

using StoredValue::Booleans;

TEST(StoredValueTest, IntegersRealsAndBooleansAreNumbersAndNothingElseIs)
{
    const struct {
        const char* kind;
        QVariant value;
        bool number;
        // The expected answer under Booleans::Exclude; it differs from number only for true and
        // false.
        bool numberWithoutBooleans;
    } cases[] = {
        {"int", QVariant(int(-160)), true, true},
        {"uint", QVariant(uint(7)), true, true},
        {"long long", QVariant(qint64(1) << 40), true, true},
        {"unsigned long long", QVariant(std::numeric_limits<quint64>::max()), true, true},
        {"short", QVariant::fromValue(short(3)), true, true},
        {"long", QVariant::fromValue(long(-3)), true, true},
        {"unsigned char", QVariant::fromValue(static_cast<unsigned char>(9)), true, true},
        {"double", QVariant(0.35), true, true},
        {"float", QVariant(2.5f), true, true},
        {"NaN", QVariant(std::nan("")), true, true},
        {"infinity", QVariant(std::numeric_limits<double>::infinity()), true, true},
        {"true", QVariant(true), true, false},
        {"false", QVariant(false), true, false},
        {"numeric string", QVariant(QStringLiteral("42")), false, false},
        {"real in a string", QVariant(QStringLiteral("0.5")), false, false},
        {"empty string", QVariant(QString()), false, false},
        {"empty value", QVariant(), false, false},
        {"date", QVariant(QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC)), false, false},
        {"data", QVariant(QByteArray("\x01\x02", 2)), false, false},
        {"character", QVariant(QChar(u'7')), false, false},
        {"list of a number", QVariant(QVariantList{1}), false, false},
        {"dictionary", QVariant(QVariantMap{{QStringLiteral("n"), 1}}), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The call without a second argument must agree with Booleans::Count, which shows that
        // booleans count by default.
        EXPECT_EQ(StoredValue::isNumber(c.value), c.number);
        EXPECT_EQ(StoredValue::isNumber(c.value, Booleans::Count), c.number);
        EXPECT_EQ(StoredValue::isNumber(c.value, Booleans::Exclude), c.numberWithoutBooleans);
    }
}

/// The kinds as the readers of stored files hand them over: a property list and a JSON document
/// each holding an integer, a real, a boolean, a numeric text and (in the property list) a date.
TEST(StoredValueTest, NumbersReadFromPropertyListsAndJsonAreRecognised)
{
    const QByteArray plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>integer</key><integer>64</integer>
<key>real</key><real>-47.25</real>
<key>boolean</key><true/>
<key>text</key><string>42</string>
<key>date</key><date>2026-01-05T10:00:00Z</date>
</dict></plist>)";
    const QByteArray json = R"({"integer": 64, "real": -47.25, "boolean": true, "text": "42"})";
    // The XML goes through PropertyList and the JSON through QJsonDocument. Both end up as
    // QVariantMap, and the same checks then run on each.
    const std::optional<QVariant> fromPlist = PropertyList::parse(plist);
    ASSERT_TRUE(fromPlist.has_value());
    const QVariantMap fromJson = QJsonDocument::fromJson(json).toVariant().toMap();
    // The JSON text has no date, so its "date" lookup yields an empty QVariant, which must also be
    // refused.
    for (const QVariantMap& stored : {fromPlist->toMap(), fromJson}) {
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_TRUE(StoredValue::isNumber(stored.value(QStringLiteral("integer"))));
        EXPECT_TRUE(StoredValue::isNumber(stored.value(QStringLiteral("real"))));
        EXPECT_TRUE(StoredValue::isNumber(stored.value(QStringLiteral("boolean"))));
        EXPECT_FALSE(StoredValue::isNumber(stored.value(QStringLiteral("boolean")), Booleans::Exclude));
        EXPECT_FALSE(StoredValue::isNumber(stored.value(QStringLiteral("text"))));
        EXPECT_FALSE(StoredValue::isNumber(stored.value(QStringLiteral("date"))));
        // A missing key reads as an empty QVariant, which is never a number.
        EXPECT_FALSE(StoredValue::isNumber(stored.value(QStringLiteral("missing"))));
    }
}

}  // namespace
