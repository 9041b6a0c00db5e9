#pragma once

#include <QRectF>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;
class QTextBlock;
class QTextDocument;

// The text that starts a new page wherever it stands in a paginated text: a grave accent,
// 350 zeros and an acute accent. Pagination leaves it out together with the one character
// after it, the line break that ends its line.
QString PageBreakMarker();

// Characters `from` up to `to` of a rich text with their formatting, as a document of their
// own: the source is left as it is, and no clipboard is used. Pictures come from the source's
// resources. "Arial", "Arial Narrow" and "Times New Roman" become their metric twins where
// those are installed; text without a size of its own is 10 points.
class RichTextPart
{
public:
    RichTextPart(const QTextDocument &source, int from, int to);
    ~RichTextPart();
    RichTextPart(const RichTextPart &) = delete;
    RichTextPart &operator=(const RichTextPart &) = delete;

    QTextDocument &document() { return *m_document; }

private:
    class Resources;
    std::unique_ptr<Resources> m_resources; // owns the document
    QTextDocument *m_document;
};

// A document laid out by Qt's text layout into pages of one text rectangle, measured on a
// reference device (null for the screen). The rectangle is in device pixels from the sheet's
// top left corner. A heading is never left alone at the foot of a page.
class RichTextPages
{
public:
    // The document's page size, margins and layout device are set here.
    RichTextPages(QTextDocument &document, QPaintDevice *device, const QRectF &sheet, const QRectF &textRect);

    // False when the rectangle leaves no room for any text.
    bool fits() const { return m_fits; }
    int pageCount() const { return m_pageCount; }
    // Draws page `page` (from 0) into the text rectangle of the painter's sheet.
    void drawPage(QPainter &painter, int page) const;

private:
    void keepHeadingsWithTheirText();
    // The last paragraph that begins at or above y.
    QTextBlock lastBlockFrom(qreal y) const;

    QTextDocument &m_document;
    QRectF m_sheet;
    QRectF m_textRect;
    bool m_fits;
    int m_pageCount = 0;
};
