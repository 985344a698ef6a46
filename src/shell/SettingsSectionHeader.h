#pragma once
#include <QString>

class QWidget;

/// The section header of the settings lists: a band of the colour settingsHeaderBackground with
/// the section's title ("GothamPro" 12, settingsHeaderText) near its bottom and a separator
/// line (settingsSeparator) along its top and bottom edges. Title and lines follow the band's
/// width when the table gives it another one.
/// Main thread only.
namespace SettingsSectionHeader {

/// A header `height` points high, `width` wide, titled `title` (empty: no title).
QWidget* make(const QString& title, int width, int height);
/// The version footer: the text centred near the top on the table's own background, no band.
QWidget* makeVersionFooter(const QString& text, int width, int height);

}  // namespace SettingsSectionHeader
