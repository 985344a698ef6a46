/*
 * Checks KeyedArchiver's round trip between Archivable objects and keyed data. encodeWithCoder
 * writes an object's fields under string keys, archiving stores the class name under $class, and
 * unarchiving looks that name up in ArchiveRegistry to call the factory registered in SetUp. The
 * tests cover nested objects and lists, garbage or cut-off data, unknown or missing tags,
 * allow-lists of class names that refuse the top level or drop nested objects, and a factory that
 * returns null.
 */
#include <gtest/gtest.h>

#include "platform/foundation/KeyedArchive.h"

namespace {

// A leaf object of two scalars, archived under the name "TestBand".
struct Band : Archivable {
    int frequency = 0;
    double gain = 0;
    QString archiveClassName() const override { return "TestBand"; }
    void encodeWithCoder(KeyedEncoder& coder) const override
    {
        coder.encode("frequency", frequency);
        coder.encode("gain", gain);
    }
};

// Nests a list of Bands and one more Band; in sample() main refers to the same object as the last
// band in the list.
struct Profile : Archivable {
    QString name;
    std::vector<std::shared_ptr<Band>> bands;
    std::shared_ptr<Band> main;
    QString archiveClassName() const override { return "TestProfile"; }
    void encodeWithCoder(KeyedEncoder& coder) const override
    {
        coder.encode("name", name);
        // encodeObjects takes raw pointers, so each band's pointer is lent for the call while the
        // shared_ptrs keep the bands alive.
        std::vector<const Archivable*> list;
        for (const auto& b : bands)
            list.push_back(b.get());
        coder.encodeObjects("bands", list);
        coder.encodeObject("main", main.get());
    }
};

class KeyedArchiveTest : public testing::Test {
protected:
    // Registers both factories before each test, so unarchiving can turn the two names back into
    // objects.
    void SetUp() override
    {
        ArchiveRegistry::registerClass("TestBand", [](const KeyedDecoder& d) {
            auto b = std::make_shared<Band>();
            b->frequency = int(d.decodeInteger("frequency"));
            b->gain = d.decodeDouble("gain");
            return b;
        });
        ArchiveRegistry::registerClass("TestProfile", [](const KeyedDecoder& d) -> std::shared_ptr<Archivable> {
            // Returning null for data without a name lets a factory refuse an object, which
            // AFactoryMayRejectUnusableFields relies on.
            if (!d.contains("name"))
                return nullptr;
            auto p = std::make_shared<Profile>();
            p->name = d.decodeString("name");
            // dynamic_pointer_cast yields null for any decoded object that is not a Band, so such
            // entries are left out of bands instead of stored.
            for (const auto& o : d.decodeObjects("bands"))
                if (auto b = std::dynamic_pointer_cast<Band>(o))
                    p->bands.push_back(b);
            p->main = d.decodeObjectOfClass<Band>("main");
            return p;
        });
    }

    Profile sample() const
    {
        Profile p;
        p.name = "Headset";
        for (int f : {125, 1000}) {
            auto b = std::make_shared<Band>();
            b->frequency = f;
            b->gain = f / 1000.0;
            p.bands.push_back(b);
        }
        // main shares the 1000 Hz band; the round-trip test checks main's frequency, not that it
        // is the same object as bands[1].
        p.main = p.bands.back();
        return p;
    }
};

TEST_F(KeyedArchiveTest, NestedObjectsSurviveARoundTrip)
{
    const auto back = KeyedArchiver::unarchiveObjectOfClass<Profile>(KeyedArchiver::archivedData(sample()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Headset");
    ASSERT_EQ(back->bands.size(), 2u);
    EXPECT_EQ(back->bands[1]->frequency, 1000);
    // The first band is 125 Hz, so its gain is 125 / 1000 = 0.125.
    EXPECT_DOUBLE_EQ(back->bands[0]->gain, 0.125);
    ASSERT_TRUE(back->main);
    EXPECT_EQ(back->main->frequency, 1000);
}

TEST_F(KeyedArchiveTest, TheClassTagIsStoredUnderDollarClass)
{
    EXPECT_EQ(KeyedArchiver::archivedDictionary(sample()).value("$class").toString(), "TestProfile");
}

TEST_F(KeyedArchiveTest, DecodingRefusesWhatItMustNotTrust)
{
    const QByteArray good = KeyedArchiver::archivedData(sample());
    QVariantMap unknown = KeyedArchiver::archivedDictionary(sample());
    unknown.insert("$class", "NotRegistered");
    QVariantMap untagged = KeyedArchiver::archivedDictionary(sample());
    untagged.remove("$class");

    EXPECT_FALSE(KeyedArchiver::unarchiveObject(QByteArray("garbage")));
    // The first half of valid archived bytes must fail as a whole rather than yield a partial
    // object.
    EXPECT_FALSE(KeyedArchiver::unarchiveObject(good.left(good.size() / 2)));
    EXPECT_FALSE(KeyedArchiver::unarchiveDictionary(unknown));
    EXPECT_FALSE(KeyedArchiver::unarchiveDictionary(untagged));
    // An allow-list given to unarchiveObject must include the top-level class itself; listing only
    // TestBand refuses the whole archive.
    EXPECT_FALSE(KeyedArchiver::unarchiveObject(good, {"TestBand"})) << "top-level class not allowed";
    EXPECT_TRUE(KeyedArchiver::unarchiveObject(good, {"TestProfile", "TestBand"}));
}

TEST_F(KeyedArchiveTest, NestedObjectsOfClassesNotAllowedAreDropped)
{
    // Allowing only TestProfile still returns the profile, but its nested bands and main are
    // dropped, leaving an empty list and a null main.
    const auto back = KeyedArchiver::unarchiveObjectOfClass<Profile>(KeyedArchiver::archivedData(sample()),
                                                                     {"TestProfile"});
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->bands.empty());
    EXPECT_FALSE(back->main);
}

TEST_F(KeyedArchiveTest, AFactoryMayRejectUnusableFields)
{
    QVariantMap fields{{"$class", "TestProfile"}};
    EXPECT_FALSE(KeyedArchiver::unarchiveDictionary(fields));
}

}  // namespace
