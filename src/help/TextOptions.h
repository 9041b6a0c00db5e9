#pragma once

#include <QFont>
#include <QString>
#include <Qt>

// Where the page number line of a printed page stands: on the footer's height, on the header's
// height, or nowhere.
enum TPrintPageNumber { pnBottom, pnTop, pnNone };

// The decoration and margins of printed rich-text pages. Lengths are in the printer's units;
// while a text is paginated they count as inches. Fonts are sized in points. Alignments are
// Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
struct TTextOptions
{
    TTextOptions();

    // Edges of the text, from the edges of the sheet; left and right decoration lines end there.
    double MarginLeft = 1.0;
    double MarginTop = 1.0;
    double MarginRight = 1.0;
    double MarginBottom = 1.0;

    QFont HeaderFont;
    QFont FooterFont;
    QFont PageNumFont; // a copy of the footer font unless set

    QString Header;
    QString Footer;
    // From the top edge of the sheet to the top of the header line, and from the bottom edge
    // up to the top of the footer line.
    double HeaderMargin = 0.5;
    double FooterMargin = 0.75;
    Qt::Alignment HeaderAlign = Qt::AlignHCenter;
    Qt::Alignment FooterAlign = Qt::AlignHCenter;

    TPrintPageNumber PrintPageNumber = pnBottom;
    Qt::Alignment PageNumAlign = Qt::AlignRight;
    // The word before the page number.
    QString PageNumText = QStringLiteral("Page");
};
