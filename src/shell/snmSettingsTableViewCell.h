#pragma once
#include <QPointer>

#include "platform/views/TableViewCell.h"

class Label;
class QLabel;

/// One row of the settings screen: an icon-font glyph and a title (43 points high), optionally
/// with a disclosure chevron. Colours come from the palette when the cell is made (the screen
/// makes every cell anew on each reload, so a scheme change is followed by its reload).
/// Main thread only.
class snmSettingsTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr auto kReuseIdentifier = "SettingsCell";
    /// The red of the glyphs and switches.
    static QColor accentRed();

    explicit snmSettingsTableViewCell(QWidget* parent = nullptr);

    /// The glyph (font "ionicons" 23, red, centred) and the title (font "GothamPro" 14, colour
    /// dosimeterPercentValue).
    void setupCellwithTitle(const QString& title, const QString& glyph);
    void setShowsDisclosureIndicator(bool shows);

    Label* textLabel() const { return textLabel_; }
    Label* detailTextLabel() const { return detailTextLabel_; }
    bool showsDisclosureIndicator() const { return disclosure_ != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// Places the labels: glyph at (12, 8) 30 x 28, title at (50, 12) up to 300 x 20.
    virtual void layoutSubviews();

private:
    Label* detailTextLabel_;
    Label* textLabel_;
    QWidget* separator_;
    Label* disclosure_ = nullptr;
};
