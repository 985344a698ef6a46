#pragma once
#include <QFont>
#include <QString>
#include <QUrl>
#include <QVector>

#include <optional>

#include "ui/PaletteColor.h"

class QTextDocument;

/// Attributes of one run of an attributed text. Unset attributes take the label's own.
struct TextAttributes {
    std::optional<QFont> font;
    std::optional<PaletteColor> color;
    std::optional<double> lineSpacing;        ///< extra points between lines of a paragraph
    std::optional<Qt::Alignment> alignment;   ///< horizontal alignment of the paragraph
    std::optional<QUrl> link;
};

/// The label's default look, used where a run leaves an attribute unset.
struct TextDefaults {
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignLeft;
};

/// A text made of runs that each carry their own font, colour, paragraph style and link.
/// Value type; any thread (laying it out into a document is main-thread work like all text).
class AttributedString {
public:
    AttributedString() = default;
    AttributedString(const QString& text, const TextAttributes& attributes);

    bool isEmpty() const { return string().isEmpty(); }
    QString string() const;
    int length() const { return int(string().size()); }

    void append(const AttributedString& other);
    void append(const QString& text, const TextAttributes& attributes);

    struct Run {
        QString text;
        TextAttributes attributes;
    };
    const QVector<Run>& runs() const { return runs_; }

    /// The attributes over [start, start + length): the runs there are split so the range has its
    /// own run(s), whose attributes `change` edits.
    template <class Change>
    void editAttributes(int start, int length, Change change)
    {
        splitAt(start);
        splitAt(start + length);
        int position = 0;
        for (Run& run : runs_) {
            if (position >= start && position < start + length)
                change(run.attributes);
            position += int(run.text.size());
        }
    }

    /// Links the first occurrence of `text` to `url`; false (nothing changed) when absent.
    bool setAsLink(const QString& text, const QUrl& url);

    /// Lays the runs out into `document` (cleared first, no margin): one block per paragraph,
    /// with each run's font, colour, line spacing and alignment, `defaults` elsewhere.
    void fillDocument(QTextDocument& document, const TextDefaults& defaults) const;

private:
    void splitAt(int position);

    QVector<Run> runs_;
};
