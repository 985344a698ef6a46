/*
 * Maps a router identifier to its type string and its localisation prefix with two plain switches.
 * The two switches group the values differently, so a value can have a type string but no prefix.
 */
#include "services/RouterIdentifier.h"

QString RouterIdentifier::typeString(int routerId)
{
    switch (routerId) {
    case hearingTest:
    // hearingTestResult shares "hearing_test" with hearingTest, so the type string alone cannot
    // tell them apart.
    case hearingTestResult:
        return QStringLiteral("hearing_test");
    case dosimeter:
        return QStringLiteral("dosimeter");
    case spectrum:
        return QStringLiteral("spectrum");
    case immediateDosimeter:
        return QStringLiteral("immediate_dosimeter");
    case article:
        return QStringLiteral("article");
    case hearingTestReminder:
        return QStringLiteral("hearing_test_reminder");
    case videoOverlay:
        return QStringLiteral("video_overlay");
    default:
        return QStringLiteral("none");
    }
}

QString RouterIdentifier::localisationPrefix(int routerId)
{
    switch (routerId) {
    case hearingTest:
    // The reminder reuses the hearing-test texts, even though its type string is its own.
    case hearingTestReminder:
        return QStringLiteral("first_start_notification.hearing_test.");
    case dosimeter:
        return QStringLiteral("first_start_notification.dosimeter.");
    case spectrum:
        return QStringLiteral("first_start_notification.spectrum.");
    case article:
        return QStringLiteral("local_notification.blog_article.");
    // hearingTestResult, immediateDosimeter, videoOverlay, none and unknown values all get an
    // empty prefix.
    default:
        return {};
    }
}
