/*
 * Tests DeviceInputDescription and its Fake subclass: display strings, headset-model recognition
 * and icon choice, matching, keyed-archive round trips and rejection of incomplete archives, the
 * connected state, and selectCurrentSource. The helpers plain and fake build shared descriptions
 * that the parameterised tables hold directly. The connection and selection tests first install a
 * fresh ScriptedRouteSession as the shared AudioRouteSession. They then act through the
 * DeviceInputsService singleton, so each of those tests sets up the shared state it reads instead
 * of inheriting it from an earlier case.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "support/LogCapture.h"
#include "ScriptedRouteSession.h"
#include "engine/inputs/DeviceInputDescription.h"
#include "engine/inputs/DeviceInputsService.h"
#include "engine/inputs/FakeDeviceInputDescription.h"
#include "platform/foundation/Localization.h"

namespace {

using Description = std::shared_ptr<DeviceInputDescription>;

// The three optional trailing arguments are the data-source name, numeric id and orientation. Any
// left out stays empty, so a description built from the first three alone has no data source at
// all.
Description plain(const QString& id, const QString& name, const QString& type, std::optional<QString> source = {},
                  std::optional<qint64> sourceId = {}, std::optional<QString> orientation = {})
{
    return std::make_shared<DeviceInputDescription>(id, name, type, source, sourceId, orientation);
}

// The subclass is handled differently from a plain description, as the tables below show. A
// hands-free fake stands for any hands-free port. Fakes of other types match by name, ignoring
// case, but select only a port of exactly their name.
Description fake(const QString& id, const QString& name, const QString& type)
{
    return std::make_shared<FakeDeviceInputDescription>(id, name, type);
}

// The port-type constants are taken from AudioSessionPortType, so the cases use the very strings
// the descriptions compare against.
const QString kBuiltIn = AudioSessionPortType::BuiltInMic;
const QString kHeadset = AudioSessionPortType::HeadsetMic;
const QString kUsb = AudioSessionPortType::USBAudio;
const QString kHfp = AudioSessionPortType::BluetoothHFP;
const QString kA2dp = AudioSessionPortType::BluetoothA2DP;
const QString kLe = AudioSessionPortType::BluetoothLE;

// Returns the localized word that built-in display names insert. The expected names carry %1 in
// its place, so the cases hold whatever the current language is.
QString builtInWord()
{
    return Localization::localizedString(QStringLiteral("microphone_setup.built_it"));
}

// --- names ---------------------------------------------------------------------------------

struct NameCase {
    const char* name;
    Description input;
    QString displayName;
    QString shortDisplayName;
    QString shortDescription;
};

class DescriptionNames : public testing::TestWithParam<NameCase> {};

TEST_P(DescriptionNames, ShowTheInputAsScreensExpect)
{
    const NameCase& c = GetParam();
    // Only displayName goes through arg. Expected names without %1 come back unchanged (Qt only
    // warns), so the external cases still compare literally.
    EXPECT_EQ(c.input->displayName(), c.displayName.arg(builtInWord()));
    EXPECT_EQ(c.input->shortDisplayName(), c.shortDisplayName);
    EXPECT_EQ(c.input->shortDescription(), c.shortDescription);
}

// For a built-in port with a source, the display name is the localized word, then the port name,
// then the source in parentheses. A phone port name loses its device word, while the tablet's
// keeps it. Both short names fall back to the source. Without a source, the port name is used as
// it is, and the short description becomes "External microphone". Recognised headsets get a
// fixed-case model name as their short description, however the port name is cased.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DescriptionNames,
    testing::Values(
        NameCase{"PhoneFrontMicrophoneLosesTheDeviceWord",
                 plain("mic", "iPhone Microphone", kBuiltIn, "Front", 2, AudioSessionOrientation::Front),
                 "%1 Microphone (Front)", "Front", "Front"},
        NameCase{"TabletMicrophoneKeepsItsName",
                 plain("mic", "iPad Microphone", kBuiltIn, "Front", 2, AudioSessionOrientation::Front),
                 "%1 iPad Microphone (Front)", "Front", "Front"},
        NameCase{"BuiltInSourceWithoutOrientationIsShownByItsOwnName",
                 plain("mic", "Internal Microphone", kBuiltIn, "Front Mic"), "%1 Internal Microphone (Front Mic)",
                 "Front Mic", "Front Mic"},
        NameCase{"BuiltInWithoutSourceIsItsPortName", plain("mic", "iPhone Microphone", kBuiltIn),
                 "iPhone Microphone", "iPhone Microphone", "External microphone"},
        NameCase{"ExternalWithSourceShowsItInParentheses", plain("usb", "USB Mic", kUsb, "Line In", 7),
                 "USB Mic (Line In)", "USB Mic (Line In)", "Line In"},
        NameCase{"HeadsetWithoutSource", plain("hs", "Headset Microphone", kHeadset), "Headset Microphone",
                 "Headset Microphone", "External microphone"},
        NameCase{"AirPodsProAreNamedByModel", plain("bt", "Anna's AIRPODS PRO", kHfp), "Anna's AIRPODS PRO",
                 "Anna's AIRPODS PRO", "Airpods Pro"},
        NameCase{"AirPodsMaxAreNamedByModel", plain("bt", "AirPods Max", kHfp), "AirPods Max", "AirPods Max",
                 "Airpods Max"},
        NameCase{"PlainAirPodsAreNamedByModel", plain("bt", "AirPods", kHfp), "AirPods", "AirPods", "Airpods"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- headset recognition and icons -----------------------------------------------------------

struct HeadsetCase {
    const char* name;
    Description input;
    bool airpods;
    bool pro;
    bool max;
    QString icon;
};

class HeadsetRecognition : public testing::TestWithParam<HeadsetCase> {};

TEST_P(HeadsetRecognition, RecognisesOnlyHandsFreeAirPodsAndPicksTheIcon)
{
    const HeadsetCase& c = GetParam();
    EXPECT_EQ(c.input->isAirpods(), c.airpods);
    EXPECT_EQ(c.input->isAirpodsPro(), c.pro);
    EXPECT_EQ(c.input->isAirpodsMax(), c.max);
    // The general check must equal the OR of the three flags, and the model rows expect both the
    // general flag and their model flag. So the model checks add to the general one rather than
    // replacing it.
    EXPECT_EQ(c.input->isAnyAirpods(), c.airpods || c.pro || c.max);
    EXPECT_EQ(c.input->inputLogoImageName(), c.icon);
}

// Models are recognised only on the hands-free type, and the name check ignores case. The same
// model name over A2DP, or any LE device, gets the headphones icon. Other hands-free devices get
// the generic mic icon, and wired and USB ports share one icon. A built-in port's icon follows its
// orientation: top shares the bottom icon, no source gives the front icon, and a source with no
// orientation gives the generic one.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HeadsetRecognition,
    testing::Values(
        HeadsetCase{"HandsFreeAirPodsPro", plain("bt", "Anna's airpods PRO", kHfp), true, true, false, "airpodsProLogo"},
        HeadsetCase{"HandsFreeAirPodsMax", plain("bt", "AirPods Max", kHfp), true, false, true, "airpodsMaxLogo"},
        HeadsetCase{"HandsFreeAirPods", plain("bt", "AirPods", kHfp), true, false, false, "airpodsLogo"},
        HeadsetCase{"AirPodsProOverA2dpAreJustHeadphones", plain("bt", "Anna's AirPods Pro", kA2dp), false, false,
                    false, "headphonesLogo"},
        HeadsetCase{"LeHeadphones", plain("bt", "Buds", kLe), false, false, false, "headphonesLogo"},
        HeadsetCase{"OtherHandsFreeHeadset", plain("bt", "Jabra Talk", kHfp), false, false, false, "micLogo"},
        HeadsetCase{"WiredHeadset", plain("hs", "Headset Microphone", kHeadset), false, false, false, "wiredMicLogo"},
        HeadsetCase{"UsbMicrophone", plain("usb", "USB Mic", kUsb), false, false, false, "wiredMicLogo"},
        HeadsetCase{"BuiltInWithoutOrientation", plain("mic", "Mic", kBuiltIn), false, false, false, "frontMicLogo"},
        HeadsetCase{"BuiltInSourceAtAnUnknownPlace", plain("mic", "Mic", kBuiltIn, "Internal Microphone 2", 3), false,
                    false, false, "micLogo"},
        HeadsetCase{"BuiltInFront", plain("mic", "Mic", kBuiltIn, "Front", 1, AudioSessionOrientation::Front), false,
                    false, false, "frontMicLogo"},
        HeadsetCase{"BuiltInBack", plain("mic", "Mic", kBuiltIn, "Back", 1, AudioSessionOrientation::Back), false,
                    false, false, "backMicLogo"},
        HeadsetCase{"BuiltInBottom", plain("mic", "Mic", kBuiltIn, "Bottom", 1, AudioSessionOrientation::Bottom),
                    false, false, false, "bottomMicLogo"},
        HeadsetCase{"BuiltInTop", plain("mic", "Mic", kBuiltIn, "Top", 1, AudioSessionOrientation::Top), false, false,
                    false, "bottomMicLogo"},
        HeadsetCase{"UnknownType", plain("car", "Car Audio", "CarAudio"), false, false, false, "micLogo"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the nine icon names is reached by exactly one input, in the same order as names. Every
// icon must load, be a mask image and, drawn at 48 pixels, show some shape. For a full 48 by 48
// pixmap, that means more than 115 but fewer than 1728 of the 2304 pixels are mostly opaque.
TEST(DescriptionIcons, EveryIconIsATemplateImageWithVisibleShape)
{
    const QStringList names{"frontMicLogo", "backMicLogo", "bottomMicLogo", "wiredMicLogo", "airpodsMaxLogo",
                            "airpodsProLogo", "airpodsLogo", "headphonesLogo", "micLogo"};
    const QList<Description> inputs{
        plain("a", "Mic", kBuiltIn),
        plain("b", "Mic", kBuiltIn, "Back", 1, AudioSessionOrientation::Back),
        plain("c", "Mic", kBuiltIn, "Bottom", 1, AudioSessionOrientation::Bottom),
        plain("d", "Headset", kHeadset),
        plain("e", "AirPods Max", kHfp),
        plain("f", "AirPods Pro", kHfp),
        plain("g", "AirPods", kHfp),
        plain("h", "Speaker", kA2dp),
        plain("i", "Jabra", kHfp)};
    const int cell = 48;
    // The sheet is one cell high and one cell wide per input, on a white background, and collects
    // the icons side by side for viewing.
    QImage sheet(cell * inputs.size(), cell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        // This stops at the first mismatch, so later failure messages that print names[i] always
        // label the icon that was really drawn.
        ASSERT_EQ(inputs[i]->inputLogoImageName(), names[i]);
        const QIcon icon = inputs[i]->inputLogoImage();
        ASSERT_FALSE(icon.isNull()) << names[i].toStdString();
        EXPECT_TRUE(icon.isMask()) << names[i].toStdString();
        // The pixmap can come back smaller than requested, so the thresholds below use the image's
        // own width and height rather than cell.
        const QImage image = icon.pixmap(cell, cell).toImage();
        // Only pixels with alpha above 128 are counted, so half-transparent antialiased edges do
        // not turn a thin outline into a filled shape.
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        // Some shape, but not a filled square.
        EXPECT_GT(opaque, image.width() * image.height() / 20) << names[i].toStdString();
        EXPECT_LT(opaque, image.width() * image.height() * 3 / 4) << names[i].toStdString();
        painter.drawImage(int(i) * cell, 0, image);
    }
    // Ending the painter before saving finishes all drawing on the sheet.
    painter.end();
    // The sheet is written only when the artifacts variable is set and non-empty. Otherwise the
    // drawing is simply discarded.
    if (const QByteArray dir = qgetenv("SONARIUM_TEST_ARTIFACTS"); !dir.isEmpty())
        sheet.save(QString::fromUtf8(dir) + QStringLiteral("/input-icons.png"));
}

// --- matching --------------------------------------------------------------------------------

struct MatchCase {
    const char* name;
    Description self;
    Description other;
    bool matches;
};

class DescriptionMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(DescriptionMatching, RecognisesTheSameInput)
{
    const MatchCase& c = GetParam();
    // matches takes a raw pointer, and the null rows pass nullptr from get(). For those rows it
    // must return false rather than match.
    EXPECT_EQ(c.self->matches(c.other.get()), c.matches);
}

// One shared fake is reused by several rows, both as the receiver and as the argument.
const Description kFakeAirPods = fake("FakeIdAirPods", "AirPods", kHfp);

// Matching is asymmetric. Two plain descriptions match on port id alone, ignoring names and data
// sources. A hands-free fake as receiver matches any hands-free port, but a plain receiver matches
// a fake only when the names are equal ignoring case, or when the port ids are equal.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DescriptionMatching,
    testing::Values(
        MatchCase{"SamePortDifferentDataSources", plain("mic", "Mic", kBuiltIn, "Front", 2),
                  plain("mic", "Mic", kBuiltIn, "Back", 3), true},
        MatchCase{"DifferentPortsSameName", plain("a", "USB Mic", kUsb), plain("b", "USB Mic", kUsb), false},
        MatchCase{"Nothing", plain("a", "Mic", kBuiltIn), nullptr, false},
        MatchCase{"FakeHandsFreeMatchesAnyHandsFree", kFakeAirPods, plain("x", "Jabra Talk", kHfp), true},
        MatchCase{"PlainHandsFreeDoesNotMatchFakeOfOtherName", plain("x", "Jabra Talk", kHfp), kFakeAirPods, false},
        MatchCase{"PlainMatchesFakeOfSameNameInAnyCase", plain("x", "AIRPODS", kHfp), kFakeAirPods, true},
        MatchCase{"PlainMatchesFakeOfSamePortId", plain("FakeIdAirPods", "Other", kHfp), kFakeAirPods, true},
        MatchCase{"FakeDoesNotMatchOtherTypeOfOtherName", kFakeAirPods, plain("x", "Headset", kHeadset), false},
        MatchCase{"FakeMatchesOtherTypeOfSameName", kFakeAirPods, plain("x", "airpods", kA2dp), true},
        MatchCase{"FakeBuiltInMatchesByNameOnly", fake("FakeIdBuiltIn", "iPhone Microphone", kBuiltIn),
                  plain("mic", "iphone microphone", kBuiltIn), true},
        MatchCase{"NothingMatchesAFake", kFakeAirPods, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- archives --------------------------------------------------------------------------------

TEST(DescriptionArchive, RoundTripKeepsEveryFieldAndTheClass)
{
    // The three originals are a built-in port with a full data source, an external port without
    // one, and a fake. The fake shows that the archived class decides which type decoding builds.
    const QList<Description> originals{
        plain("mic", "iPhone Microphone", kBuiltIn, "Bottom", 1, AudioSessionOrientation::Bottom),
        plain("usb", "USB Mic", kUsb), fake("FakeIdAirPodsPro", "AirPods Pro", kHfp)};
    for (const Description& original : originals) {
        // The connected flag is set before archiving, but the next test shows it is not written,
        // so it is deliberately not compared after decoding.
        original->setInputDeviceConnected(true);
        const QByteArray bytes = KeyedArchiver::archivedData(*original);
        const auto decoded = KeyedArchiver::unarchiveObjectOfClass<DeviceInputDescription>(bytes);
        ASSERT_TRUE(decoded) << original->portId().toStdString();
        EXPECT_EQ(decoded->archiveClassName(), original->archiveClassName());
        // The dynamic cast checks the decoded object's real type, not just the class name it
        // reports, so a fake that decoded as a plain description fails here.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<FakeDeviceInputDescription>(decoded)),
                  bool(std::dynamic_pointer_cast<FakeDeviceInputDescription>(original)));
        EXPECT_EQ(decoded->portId(), original->portId());
        EXPECT_EQ(decoded->portName(), original->portName());
        EXPECT_EQ(decoded->portType(), original->portType());
        EXPECT_EQ(decoded->dataSourceName(), original->dataSourceName());
        EXPECT_EQ(decoded->dataSourceId(), original->dataSourceId());
        EXPECT_EQ(decoded->dataSourceOrientation(), original->dataSourceOrientation());
    }
}

TEST(DescriptionArchive, WritesNoDataSourceKeysWithoutDataSourceAndDecodesNotConnected)
{
    // archivedDictionary exposes the keyed fields directly, so the test can check that keys are
    // absent, which the byte form would hide.
    const QVariantMap archived = KeyedArchiver::archivedDictionary(*plain("usb", "USB Mic", kUsb));
    EXPECT_EQ(archived.value("portId"), "usb");
    EXPECT_EQ(archived.value("portName"), "USB Mic");
    EXPECT_EQ(archived.value("portType"), kUsb);
    // A missing optional value writes no key at all rather than an empty one, and the connected
    // flag is never written.
    for (const char* key : {"dataSourceName", "dataSourceId", "dataSourceOrientation", "inputDeviceConnected"})
        EXPECT_FALSE(archived.contains(key)) << key;

    const auto decoded = KeyedArchiver::unarchiveObjectOfClass<DeviceInputDescription>(
        KeyedArchiver::archivedData(*plain("usb", "USB Mic", kUsb)));
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->dataSourceName() || decoded->dataSourceId() || decoded->dataSourceOrientation());
    // With no stored flag to restore, a decoded USB description, whose state follows its own flag,
    // reports not connected.
    EXPECT_FALSE(decoded->inputDeviceConnected());
}

struct CorruptArchiveCase {
    const char* name;
    QVariantMap fields;
    bool decodes;
};

class CorruptDescriptionArchive : public testing::TestWithParam<CorruptArchiveCase> {};

TEST_P(CorruptDescriptionArchive, DecodesOnlyWithTheThreePortStrings)
{
    QVariantMap dictionary = GetParam().fields;
    // Every row names the same class, so only the field values decide whether decoding succeeds.
    dictionary.insert("$class", "DeviceInputDescription");
    // A failed decode or an object of another type both become null here, and that null is
    // compared with the decodes column.
    const auto decoded = std::dynamic_pointer_cast<DeviceInputDescription>(KeyedArchiver::unarchiveDictionary(dictionary));
    // Using ASSERT means a row whose decode result is wrong skips the field checks, which assume a
    // decoded object.
    ASSERT_EQ(bool(decoded), GetParam().decodes);
    if (decoded) {
        // Data-source entries of the wrong kind leave their fields empty.
        EXPECT_FALSE(decoded->dataSourceName());
        EXPECT_FALSE(decoded->dataSourceId());
        EXPECT_FALSE(decoded->dataSourceOrientation());
    }
}

// All three port strings are required and must really be strings: a number as portId rejects the
// whole archive. Data-source entries of the wrong type are dropped one by one, and the object
// still decodes.
INSTANTIATE_TEST_SUITE_P(
    Archives, CorruptDescriptionArchive,
    testing::Values(
        CorruptArchiveCase{"MissingPortId", {{"portName", "Mic"}, {"portType", "USBAudio"}}, false},
        CorruptArchiveCase{"MissingPortName", {{"portId", "a"}, {"portType", "USBAudio"}}, false},
        CorruptArchiveCase{"MissingPortType", {{"portId", "a"}, {"portName", "Mic"}}, false},
        CorruptArchiveCase{"PortIdNotAString", {{"portId", 5}, {"portName", "Mic"}, {"portType", "USBAudio"}}, false},
        CorruptArchiveCase{"WrongKindsOfDataSourceFields",
                           {{"portId", "a"},
                            {"portName", "Mic"},
                            {"portType", "USBAudio"},
                            {"dataSourceName", 3},
                            {"dataSourceId", "three"},
                            {"dataSourceOrientation", QVariantList{}}},
                           true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- connection state --------------------------------------------------------------------------

struct ConnectionCase {
    const char* name;
    Description input;
    bool storedFlag;
    QList<Description> connected;
    bool expected;
};

class DescriptionConnection : public testing::TestWithParam<ConnectionCase> {};

TEST_P(DescriptionConnection, FollowsTheConnectedExternalInputs)
{
    const ConnectionCase& c = GetParam();
    // A new session is installed before the service's list is set, so no route state from an
    // earlier case leaks into this one.
    AudioRouteSession::setShared(std::make_shared<ScriptedRouteSession>());
    DeviceInputsService::sharedService().setConnectedExternalInputs(c.connected);
    // The flag is set after the list, so the result reflects both the stored flag and the list of
    // connected inputs.
    c.input->setInputDeviceConnected(c.storedFlag);
    EXPECT_EQ(c.input->inputDeviceConnected(), c.expected);
}

// These list entries share their port ids with descriptions built in the rows, so the Bluetooth
// rows depend on the id-based matching shown above.
const Description kJabra = plain("jabra", "Jabra", kHfp);
const Description kBuds = plain("buds", "Buds", kLe);
const Description kUsbMic = plain("usb", "USB Mic", kUsb);

// Built-in inputs are always connected, whatever their flag. Wired inputs follow only their flag,
// even when listed. A Bluetooth input needs its flag set and must match the last Bluetooth entry
// in the list. For example, with the list of hands-free, LE and USB entries, the last Bluetooth
// entry is the LE one: it counts as connected, and the hands-free one does not. A hands-free fake
// needs only some hands-free entry, whatever its flag.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DescriptionConnection,
    testing::Values(
        ConnectionCase{"BuiltInAlways", plain("mic", "Mic", kBuiltIn), false, {}, true},
        ConnectionCase{"WiredFollowsTheFlag", plain("usb", "USB Mic", kUsb), true, {}, true},
        ConnectionCase{"WiredFlagOff", plain("usb", "USB Mic", kUsb), false, {kUsbMic}, false},
        ConnectionCase{"BluetoothLastOfTheBluetoothEntries", plain("buds", "Buds", kLe), true,
                       {kJabra, kBuds, kUsbMic}, true},
        ConnectionCase{"BluetoothNotTheLastBluetoothEntry", plain("jabra", "Jabra", kHfp), true,
                       {kJabra, kBuds, kUsbMic}, false},
        ConnectionCase{"BluetoothWithFlagOff", plain("buds", "Buds", kLe), false, {kBuds}, false},
        ConnectionCase{"BluetoothWithNoBluetoothConnected", plain("buds", "Buds", kLe), true, {kUsbMic}, false},
        ConnectionCase{"FakeHandsFreeWithAnyHandsFree", fake("FakeIdAirPods", "AirPods", kHfp), false,
                       {kUsbMic, kJabra}, true},
        ConnectionCase{"FakeHandsFreeWithoutHandsFree", fake("FakeIdAirPods", "AirPods", kHfp), true,
                       {kUsbMic, kBuds}, false},
        ConnectionCase{"FakeBuiltInAlways", fake("FakeIdMic", "Mic", kBuiltIn), false, {}, true},
        ConnectionCase{"FakeOtherTypeFollowsTheFlag", fake("FakeIdBuds", "Buds", kLe), true, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- selection ----------------------------------------------------------------------------------

class DescriptionSelection : public testing::Test {
protected:
    // The fixture's own session becomes the shared one, so changes to session->inputs are what
    // selection sees, and its requests are recorded on session.
    void SetUp() override { AudioRouteSession::setShared(session); }
    std::shared_ptr<ScriptedRouteSession> session = std::make_shared<ScriptedRouteSession>();
};

TEST_F(DescriptionSelection, NarrowsEveryPortOfItsIdToItsDataSourceAndPrefersIt)
{
    // The copy keeps the phone microphone's port id and changes only its name. That leaves two
    // ports with one id, and selection must narrow each of them.
    AudioSessionPortDescription secondCopy = Ports::phoneMicrophone();
    secondCopy.portName = QStringLiteral("Second Microphone");
    session->inputs = {Ports::headset(), Ports::phoneMicrophone(), secondCopy};
    plain("Built-In Microphone", "iPhone Microphone", kBuiltIn, "Back", 3, AudioSessionOrientation::Back)
        ->selectCurrentSource();

    using Call = std::pair<QString, qint64>;
    // There is one data-source request and one preference per port with that id, and none for the
    // headset. The current device then reports the copy, which was handled last.
    EXPECT_EQ(session->dataSources, (QList<Call>{{"Built-In Microphone", 3}, {"Built-In Microphone", 3}}));
    EXPECT_EQ(session->preferredInputs, (QStringList{"Built-In Microphone", "Built-In Microphone"}));
    const auto current = DeviceInputsService::sharedService().currentDevice();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->portName(), "Second Microphone");
}

TEST_F(DescriptionSelection, CurrentDeviceDescribesTheDataSourceJustSelected)
{
    AudioSessionPortDescription microphone = Ports::phoneMicrophone();
    // At least two sources are needed, so the wanted source can differ from the one already
    // selected.
    ASSERT_GE(microphone.dataSources.size(), 2);
    microphone.selectedDataSourceID = microphone.dataSources[0].dataSourceID;
    // Starting from source 0 with no preferred source means the current device can only report
    // source 1 if it reflects the selection just made.
    microphone.preferredDataSourceID.reset();
    session->inputs = {microphone};
    const AudioSessionDataSourceDescription wanted = microphone.dataSources[1];
    plain("Built-In Microphone", "iPhone Microphone", kBuiltIn, wanted.dataSourceName, wanted.dataSourceID,
          wanted.orientation)
        ->selectCurrentSource();
    const auto current = DeviceInputsService::sharedService().currentDevice();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->dataSourceId(), wanted.dataSourceID);
    EXPECT_EQ(current->dataSourceName(), wanted.dataSourceName);
}

TEST_F(DescriptionSelection, RefusedDataSourceIsLoggedAndThePortStillPreferred)
{
    session->inputs = {Ports::phoneMicrophone()};
    // The scripted session now refuses data-source requests. Selection must log the refusal and
    // still prefer the port.
    session->refuseDataSources = true;
    // The capture is created before the call, so messages emitted during selection are recorded.
    TestSupport::LogCapture log;
    plain("Built-In Microphone", "iPhone Microphone", kBuiltIn, "Front", 2)->selectCurrentSource();
    EXPECT_TRUE(log.contains("data source refused"));
    EXPECT_EQ(session->preferredInputs, QStringList{"Built-In Microphone"});
}

TEST_F(DescriptionSelection, PortWithoutMatchingDataSourceIsPreferredUnnarrowed)
{
    session->inputs = {Ports::phoneMicrophone(), Ports::headset()};
    // The description has no data source, so no data-source request is recorded and the headset
    // port is preferred as it stands.
    plain("Wired Headset", "Headset Microphone", kHeadset)->selectCurrentSource();
    EXPECT_TRUE(session->dataSources.isEmpty());
    EXPECT_EQ(session->preferredInputs, QStringList{"Wired Headset"});
}

TEST_F(DescriptionSelection, NothingHappensWithoutAvailableInputs)
{
    // The fresh session lists no inputs, so neither a plain nor a fake description can prefer
    // anything, and the current device stays null.
    plain("Wired Headset", "Headset Microphone", kHeadset)->selectCurrentSource();
    fake("FakeIdAirPods", "AirPods", kHfp)->selectCurrentSource();
    EXPECT_TRUE(session->preferredInputs.isEmpty());
    EXPECT_FALSE(DeviceInputsService::sharedService().currentDevice());
}

TEST_F(DescriptionSelection, FakeHandsFreePrefersTheFirstHandsFreePortWhateverItsName)
{
    // The fake picks the first hands-free port in list order, even though that port's name differs
    // and a port named for the model comes later.
    session->inputs = {Ports::phoneMicrophone(), Ports::port("jabra", "Jabra Talk", kHfp), Ports::airPodsPro()};
    fake("FakeIdAirPods", "AirPods", kHfp)->selectCurrentSource();
    EXPECT_EQ(session->preferredInputs, QStringList{"jabra"});
}

TEST_F(DescriptionSelection, FakeOfOtherTypePrefersThePortOfExactlyItsName)
{
    // Port names that differ only in case are skipped, and among exact matches the first wins. So
    // selection compares names case-sensitively, unlike matches.
    session->inputs = {Ports::port("a", "usb mic", kUsb), Ports::port("b", "USB Mic", kUsb),
                       Ports::port("c", "USB Mic", kUsb)};
    fake("FakeIdUsb", "USB Mic", kUsb)->selectCurrentSource();
    EXPECT_EQ(session->preferredInputs, QStringList{"b"});
}

}  // namespace
