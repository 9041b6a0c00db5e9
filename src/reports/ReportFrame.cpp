/*
 * Builds the parts every report page shares: a page header band with the centred title, and a page
 * footer band with the printed-with line, the page label and the page number. A helper makes text
 * fields from their left and right edges. ApplyFooterTexts finds the footer's fields by name, so
 * it must run after AddFooterBand and the field names in both must match.
 */
#include "reports/ReportFrame.h"

#include "services/TransProg.h"

namespace {

// Gap between neighbouring footer fields, in millimetres.
constexpr qreal Gap = 1.0;

} // namespace

void AddTitleBand(BandReport &report, const QString &title)
{
    // The header band is 11.4 mm high, and the title spans the full band width.
    ReportBand &kopf = report.addBand(QStringLiteral("KopfBand"), ReportBand::Role::PageHeader, 11.4);
    kopf.addField(ReportTextField("KopfLabel", 0, ReportBandWidthMm, 2.1, {QStringLiteral("Arial"), 14, true, false, true},
                                  Qt::AlignHCenter))
        .text = title;
}

void AddFooterBand(BandReport &report)
{
    const ReportFontStyle small{QStringLiteral("Arial"), 8, false, false, false};
    ReportBand &fuss = report.addBand(QStringLiteral("FussBand"), ReportBand::Role::PageFooter, 10.6);
    // Centred, and clear of the page number at the right.
    fuss.addField(ReportTextField("GedrucktLabel", ReportBandWidthMm - (166.7 - Gap), 166.7 - Gap, 2.1, small,
                                  Qt::AlignHCenter))
        .text = QStringLiteral("Printed with Quendra\u00b4s Tallimo");
    // The page label runs from 166.7 mm to 181.0 mm, half a gap short of the number that starts at
    // 181.5 mm.
    fuss.addField(ReportTextField("SeitenLabel", 166.7, 181.5 - Gap / 2, 2.1, small, Qt::AlignLeft)).text =
        QStringLiteral("Seite");
    ReportField pageNumber = ReportTextField("QRSysData1", 181.5, ReportBandWidthMm, 2.1, small, Qt::AlignLeft);
    // Marked as a page-number field rather than a fixed text.
    pageNumber.kind = ReportField::Kind::PageNumber;
    fuss.addField(pageNumber);
}

void ApplyFooterTexts(BandReport &report)
{
    const QString preview = QStringLiteral("Preview");
    // A missing field is passed over, so on a report without this footer the call changes nothing.
    if (ReportField *page = report.field(QStringLiteral("SeitenLabel")))
        page->text = LngText(preview, QStringLiteral("Seite"));
    if (ReportField *printed = report.field(QStringLiteral("GedrucktLabel")))
        printed->text = LngText(preview, QStringLiteral("Printed with")) + QStringLiteral(" Quendra\u00b4s Tallimo");
}

ReportField ReportTextField(const char *name, qreal left, qreal right, qreal top, const ReportFontStyle &font,
                            Qt::Alignment alignment)
{
    ReportField field;
    field.name = QString::fromLatin1(name);
    field.leftMm = left;
    field.widthMm = right - left;
    field.topMm = top;
    field.font = font;
    field.alignment = alignment;
    return field;
}
