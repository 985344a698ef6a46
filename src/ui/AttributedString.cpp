/*
 * Holds styled text as an ordered list of runs, each pairing a text with its attributes. string()
 * joins the runs, and editAttributes() uses splitAt() to cut runs at range boundaries so a range
 * can be restyled. fillDocument() turns the runs into blocks and character formats of a
 * QTextDocument, using TextDefaults for any attribute a run leaves unset. Empty texts are never
 * stored, so every run holds at least one character.
 */
#include "ui/AttributedString.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

AttributedString::AttributedString(const QString& text, const TextAttributes& attributes)
{
    append(text, attributes);
}

QString AttributedString::string() const
{
    QString text;
    for (const Run& run : runs_)
        text += run.text;
    return text;
}

void AttributedString::append(const AttributedString& other)
{
    for (const Run& run : other.runs_)
        append(run.text, run.attributes);
}

void AttributedString::append(const QString& text, const TextAttributes& attributes)
{
    if (!text.isEmpty())
        runs_.push_back({text, attributes});
}

// Splits only strictly inside a run; a position on a run boundary or past the end changes nothing.
// For example, with runs "ab" and "cde", position 3 gives "ab", "c" and "de".
void AttributedString::splitAt(int position)
{
    int start = 0;
    for (int i = 0; i < runs_.size(); ++i) {
        const int end = start + int(runs_[i].text.size());
        if (position > start && position < end) {
            Run tail{runs_[i].text.mid(position - start), runs_[i].attributes};
            runs_[i].text.truncate(position - start);
            runs_.insert(i + 1, tail);
            return;
        }
        start = end;
    }
}

bool AttributedString::setAsLink(const QString& text, const QUrl& url)
{
    // QString::indexOf of an empty string answers 0, so the isEmpty test is what rejects empty
    // text.
    const int start = int(string().indexOf(text));
    if (text.isEmpty() || start < 0)
        return false;
    editAttributes(start, int(text.size()), [&](TextAttributes& attributes) { attributes.link = url; });
    return true;
}

namespace {

QTextBlockFormat blockFormat(const TextAttributes& attributes, const TextDefaults& defaults)
{
    QTextBlockFormat format;
    format.setAlignment(attributes.alignment.value_or(defaults.alignment));
    if (attributes.lineSpacing)
        format.setLineHeight(*attributes.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    return format;
}

QTextCharFormat charFormat(const TextAttributes& attributes, const TextDefaults& defaults)
{
    QTextCharFormat format;
    format.setFont(attributes.font.value_or(defaults.font));
    // The palette token is resolved now, against the scheme that is current at fill time. An
    // invalid colour leaves the foreground unset, so the document's default text colour applies.
    const QColor color = attributes.color ? attributes.color->resolved() : defaults.color;
    if (color.isValid())
        format.setForeground(color);
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(attributes.link->toString());
        format.setFontUnderline(true);
    }
    return format;
}

}  // namespace

void AttributedString::fillDocument(QTextDocument& document, const TextDefaults& defaults) const
{
    document.clear();
    document.setDocumentMargin(0);
    document.setDefaultFont(defaults.font);
    QTextCursor cursor(&document);
    // The first paragraph of each run continues the current block, and only a '\n' starts a new
    // block. For example, runs "a\nb" and "c" give the blocks "a" and "bc". After clear(), the
    // document's single empty block takes the first run's block format.
    bool firstBlock = true;
    for (const Run& run : runs_) {
        const QTextBlockFormat block = blockFormat(run.attributes, defaults);
        const QTextCharFormat chars = charFormat(run.attributes, defaults);
        const QStringList paragraphs = run.text.split(QLatin1Char('\n'));
        for (int i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                cursor.insertBlock(block, chars);
            else if (firstBlock)
                cursor.setBlockFormat(block);
            firstBlock = false;
            cursor.insertText(paragraphs[i], chars);
        }
    }
}
