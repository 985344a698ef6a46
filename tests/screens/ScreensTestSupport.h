#pragma once
#include "support/ScreenTestSupport.h"
#include "ui/PBAppearance.h"

using namespace ScreenTestSupport;

/// The two colour schemes, for tests that look at both.
inline const QList<QString>& schemeIds()
{
    static const QList<QString> ids{QString::fromLatin1(PBAppearance::kDefaultSchemeId),
                                    QString::fromLatin1(PBAppearance::kWhiteSchemeId)};
    return ids;
}
