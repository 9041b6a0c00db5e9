#pragma once

#include "platform/BandReport.h"

#include <QString>

// What every page of the program's reports carries: the title above and the footer below.

// Band width of a report on A4 with its margins, in millimetres.
inline constexpr qreal ReportBandWidthMm = 190.0;

// A text field from `left` to `right` (millimetres from the band's left edge), `top` below the
// band's top, aligned as given.
ReportField ReportTextField(const char *name, qreal left, qreal right, qreal top, const ReportFontStyle &font,
                            Qt::Alignment alignment = Qt::AlignLeft);

// The page header "KopfBand": the title centred, Arial 14 pt bold, underlined.
void AddTitleBand(BandReport &report, const QString &title);

// The page footer "FussBand": "Printed with Quendra´s Tallimo" centred, "Seite" and the page
// number at the right edge, in Arial 8 pt.
void AddFooterBand(BandReport &report);

// The footer's texts from the language script (section "Preview").
void ApplyFooterTexts(BandReport &report);
