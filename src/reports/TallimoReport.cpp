/*
 * Builds the list report for one of three list kinds and feeds it from a flat list of text lines.
 * The constructor flattens the lines, creates every band disabled, finds the bands and row fields
 * of its kind, and registers ListRep1NeedData as the engine's data callback. Each call of that
 * callback reads the heading lines before the first row, then one row's lines, through a shared
 * cursor. layOut resets the cursor and runs the engine into a page store. print hands that store
 * to the printer dialog; preview shows it in a preview window and waits until the window is
 * closed.
 */
#include "reports/TallimoReport.h"

#include "platform/Dialogs.h"
#include "platform/PictureCodec.h"
#include "platform/ReportPageStore.h"
#include "platform/ReportPrinting.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPreview.h"
#include "services/TransProg.h"
#include "store/AppError.h"
#include "store/CommaText.h"
#include "store/Picture.h"

#include <QEventLoop>
#include <QPointer>
#include <QPrinter>

namespace {

// Lines per list kind, indexed by kind 1 to 3, with index 0 unused. The heading's lines are read
// once before the first row, then each row takes RowLines. For kind 3 both are 14: three columns,
// ten players and the best player.
constexpr int HeadingLines[] = {0, 7, 6, 14};
constexpr int RowLines[] = {0, 3, 5, 14};

// The room of a field ends a millimetre before the next field begins.
constexpr qreal Gap = 1.0;
constexpr qreal BandWidth = ReportBandWidthMm;

// The style takes its flags as bold, italic, underline, while this helper's parameters are ordered
// bold, underline, italic.
ReportFontStyle arial(qreal points, bool bold = false, bool underline = false, bool italic = false)
{
    return {QStringLiteral("Arial"), points, bold, italic, underline};
}

ReportFontStyle narrow(qreal points)
{
    return {QStringLiteral("Arial Narrow"), points, false, false, false};
}

} // namespace

// A kind outside 1 to 3 is clamped, so the line tables are always indexed in range. The call order
// matters: resolveRowFields looks fields up by name and needs createBands to have made them.
TTallimoReport::TTallimoReport(int listKind, const QString &title, const QStringList &lines, QObject *parent)
    : QObject(parent), m_listKind(qBound(1, listKind, 3)), m_title(title)
{
    // One text, split again into lines: no line holds a break.
    m_reportLines.reserve(lines.size());
    for (const QString &line : lines) {
        QString flat = line;
        // A break inside an entry becomes a space, so each entry stays one line and the fixed
        // count of lines per row holds.
        flat.replace(u'\r', u' ').replace(u'\n', u' ');
        m_reportLines.append(flat);
    }
    createBands();
    applyFooterTexts();
    resolveRowFields();
    m_listRep1.setNeedData([this] { return ListRep1NeedData(); });
}

TTallimoReport::~TTallimoReport() = default;

int TTallimoReport::rowCount() const
{
    // Example: kind 2 with 18 lines gives (18 - 6) / 5 = 2 rows, and the two lines left over make
    // no row. Fewer lines than the heading give a quotient of zero or below, which is clamped to
    // 0.
    const qsizetype rows = (m_reportLines.size() - HeadingLines[m_listKind]) / RowLines[m_listKind];
    return int(qMax<qsizetype>(0, rows));
}

// Positions are in millimetres. Each text field gets a left edge, a right edge and a top, and a
// field's right edge stops a Gap before its neighbour's left edge.
void TTallimoReport::createBands()
{
    using Role = ReportBand::Role;
    BandReport &r = m_listRep1;

    AddTitleBand(r, m_title);

    // Kind 1 heading: the game's picture at the left, category and game name beside it, and the
    // three column titles below them.
    ReportBand &head1 = r.addBand(QStringLiteral("HeadBand1"), Role::Heading, 29.6);
    ReportField picture;
    picture.name = QStringLiteral("GameImg");
    picture.kind = ReportField::Kind::Image;
    picture.leftMm = 2.1;
    picture.topMm = 1.9;
    picture.widthMm = 23.3;
    picture.heightMm = 16.9;
    head1.addField(picture);
    head1.addField(ReportTextField("CategoryLabel1", 29.6, BandWidth, 4.2, arial(10, true, true)));
    head1.addField(ReportTextField("GameNameLabel1", 29.6, BandWidth, 10.6, arial(20, true)));
    head1.addField(ReportTextField("PointsTitleLabel1", 2.1, 44.5 - Gap, 21.2, arial(14, false, true)));
    head1.addField(ReportTextField("DateTitleLabel1", 44.5, 80.4 - Gap, 21.2, arial(14, false, true)));
    head1.addField(ReportTextField("CommentTitleLabel1", 80.4, BandWidth, 21.2, arial(14, false, true)));

    ReportBand &head2 = r.addBand(QStringLiteral("HeadBand2"), Role::Heading, 19.1);
    head2.addField(ReportTextField("CategoryLabel2", 2.1, BandWidth, 2.1, arial(12, true, true, true)));
    const ReportFontStyle title2 = arial(12, true, true);
    head2.addField(ReportTextField("NumberTitleLabel1", 2.1, 21.2 - Gap, 10.6, title2));
    head2.addField(ReportTextField("GameTitleLabel2", 21.2, 69.8 - Gap, 10.6, title2));
    head2.addField(ReportTextField("PointsTitleLabel2", 69.8, 93.1 - Gap, 10.6, title2));
    head2.addField(ReportTextField("DateTitleLabel2", 93.1, 122.8 - Gap, 10.6, title2));
    head2.addField(ReportTextField("CommentTitleLabel2", 122.8, BandWidth, 10.6, title2));

    ReportBand &head3 = r.addBand(QStringLiteral("HeadBand3"), Role::Heading, 8.5);
    const ReportFontStyle title3 = arial(8, true, true);
    head3.addField(ReportTextField("NumberTitleLabel2", 2.1, 8.5 - Gap / 2, 2.1, title3));
    head3.addField(ReportTextField("GameTitleLabel3", 8.5, 36.0 - Gap, 2.1, title3));
    head3.addField(ReportTextField("CategoryTitleLabel3", 36.0, 49.5, 2.1, title3, Qt::AlignRight));
    // Ten player columns, 12.7 mm apart from 50.8 mm. Player 1 spans 50.8 to 62.4 mm; player 10
    // starts at 165.1 mm and is 13.2 mm wide, ending at 178.3 mm, before the best player title at
    // 179.7 mm.
    for (int player = 0; player < 10; ++player) {
        const qreal left = 50.8 + 12.7 * player;
        const qreal width = player == 9 ? 13.2 : 11.6;
        head3.addField(ReportTextField(qPrintable(QStringLiteral("PlayerNameLabel%1").arg(player + 1)), left,
                                       left + width, 2.1, title3, Qt::AlignRight))
            .shrinkToFit = true;
    }
    head3.addField(ReportTextField("BestPlayerTitleLabel", 179.7, BandWidth, 2.1, title3));

    ReportBand &detail1 = r.addBand(QStringLiteral("DetailBand1"), Role::Detail, 10.6);
    detail1.topLine = true;
    detail1.addField(ReportTextField("PointsLabel1", 0, 22.8, 2.1, arial(14), Qt::AlignRight)).shrinkToFit = true;
    detail1.addField(ReportTextField("DateLabel1", 44.5, 80.4 - Gap, 2.1, arial(14)));
    detail1.addField(ReportTextField("CommentLabel1", 80.4, BandWidth, 2.1, arial(14)));

    ReportBand &detail2 = r.addBand(QStringLiteral("DetailBand2"), Role::Detail, 8.5);
    detail2.topLine = true;
    const ReportFontStyle row2 = arial(12, true);
    detail2.addField(ReportTextField("NumberLabel2", 2.1, 21.2 - Gap, 1.1, row2));
    detail2.addField(ReportTextField("GameNameLabel2", 21.2, 69.8 - Gap, 1.1, row2));
    detail2.addField(ReportTextField("PointsLabel2", 69.8, 86.8, 1.1, row2, Qt::AlignRight)).shrinkToFit = true;
    detail2.addField(ReportTextField("DateLabel2", 93.1, 122.8 - Gap, 1.1, row2));
    detail2.addField(ReportTextField("CommentLabel2", 122.8, BandWidth, 1.1, row2));

    ReportBand &comment = r.addBand(QStringLiteral("DetailCommentBand"), Role::Detail, 10.6);
    // The game comment for kind 1, as a memo filled with the comment's items one per line.
    ReportField memo = ReportTextField("RGameCommentMemo", 2.1, BandWidth, 2.1, arial(12));
    memo.kind = ReportField::Kind::Memo;
    comment.addField(memo);

    ReportBand &detail3 = r.addBand(QStringLiteral("DetailBand3"), Role::Detail, 8.5);
    detail3.topLine = true;
    const ReportFontStyle row3 = narrow(8);
    detail3.addField(ReportTextField("NumberLabel3", 2.1, 8.5 - Gap / 2, 2.1, row3));
    detail3.addField(ReportTextField("GameNameLabel3", 8.5, 36.0 - Gap / 2, 2.1, row3));
    detail3.addField(ReportTextField("CategoryLabel3", 36.0, 36.0 + 14.3, 2.1, row3));
    // Each points column starts half a Gap after the previous right edge. Player 1 runs 50.8 to
    // 60.3 mm, player 2 from 60.8 to 73.0 mm, and player 10 from 162.4 mm, widened to end at 175.9
    // mm.
    qreal previousRight = 36.0 + 14.3;
    for (int player = 0; player < 10; ++player) {
        const qreal right = player == 9 ? 175.9 : 60.3 + 12.7 * player;
        detail3.addField(ReportTextField(qPrintable(QStringLiteral("PlayerPointsLabel%1").arg(player + 1)),
                                         previousRight + Gap / 2, right, 2.1, row3, Qt::AlignRight))
            .shrinkToFit = true;
        previousRight = right;
    }
    detail3.addField(ReportTextField("BestPlayerLabel", 179.9, BandWidth, 2.1, row3)).shrinkToFit = true;

    AddFooterBand(r);

    // Every band but the title and footer starts disabled. ListRep1NeedData enables only the
    // heading and detail bands of the list's kind, and for kind 1 the comment band at the end, so
    // the other kinds' bands never print.
    for (const char *band : {"HeadBand1", "HeadBand2", "HeadBand3", "DetailBand1", "DetailBand2",
                             "DetailCommentBand", "DetailBand3"})
        r.band(QString::fromLatin1(band))->enabled = false;
}

void TTallimoReport::applyFooterTexts()
{
    ApplyFooterTexts(m_listRep1);
}

void TTallimoReport::resolveRowFields()
{
    // The band names end in the kind's digit, so kind 2 picks HeadBand2 and DetailBand2.
    const QString kind = QString::number(m_listKind);
    m_headBand = m_listRep1.band(QStringLiteral("HeadBand") + kind);
    m_detailBand = m_listRep1.band(QStringLiteral("DetailBand") + kind);
    // The row band's fields in the order of the row's lines.
    QStringList names;
    switch (m_listKind) {
    case 1: names = {"PointsLabel1", "DateLabel1", "CommentLabel1"}; break;
    case 2: names = {"NumberLabel2", "GameNameLabel2", "PointsLabel2", "DateLabel2", "CommentLabel2"}; break;
    default:
        names = {"NumberLabel3", "GameNameLabel3", "CategoryLabel3"};
        for (int player = 1; player <= 10; ++player)
            names.append(QStringLiteral("PlayerPointsLabel%1").arg(player));
        names.append(QStringLiteral("BestPlayerLabel"));
        break;
    }
    // The fields are pushed in line order so that ListRep1NeedData can assign a row's lines by
    // position. The vector is never cleared; this is called only from the constructor.
    for (const QString &name : names)
        m_rowFields.push_back(m_detailBand->field(name));
}

QString TTallimoReport::nextLine()
{
    // Past the last line, QStringList::value returns an empty string, and the cursor still
    // advances.
    return m_reportLines.value(m_lineCursor++);
}

void TTallimoReport::setText(const char *field, const QString &text)
{
    // A name with no field is ignored.
    if (ReportField *found = m_listRep1.field(QString::fromLatin1(field)))
        found->text = text;
}

bool TTallimoReport::ListRep1NeedData()
{
    // last is the index of the final line; a cursor beyond it means every line has been read.
    const int last = int(m_reportLines.size()) - 1;
    if (m_lineCursor > last)
        return false;
    // A row needs all its lines; a cut-short list ends the report rather than print a part row.
    const int needed = (m_lineCursor == 0 ? HeadingLines[m_listKind] : 0) + RowLines[m_listKind];
    // Example, kind 1 with 10 lines: the first call needs 7 + 3 = 10 lines, and since 0 + 10 <= 10
    // it reads them all. The next call finds the cursor at 10, past last 9, and ends. With 9 lines
    // the first call already returns false and the report has no rows.
    if (m_lineCursor + needed > last + 1)
        return false;

    // Set on every row, though only the first call changes them.
    m_headBand->enabled = true;
    m_detailBand->enabled = true;

    if (m_lineCursor == 0) {
        switch (m_listKind) {
        case 1: {
            setText("PointsTitleLabel1", nextLine());
            setText("DateTitleLabel1", nextLine());
            setText("CommentTitleLabel1", nextLine());
            setText("GameNameLabel1", nextLine());
            setText("CategoryLabel1", nextLine());
            // An empty picture line loads nothing and leaves the picture field as it is.
            const QString pictureText = nextLine();
            if (!pictureText.isEmpty())
                LoadReportPicture(pictureText);
            // The comment line is a comma text; each of its items prints on its own line of the
            // memo.
            setText("RGameCommentMemo", CommaText::toList(nextLine()).join(u'\n'));
            break;
        }
        case 2:
            for (const char *field : {"CategoryLabel2", "NumberTitleLabel1", "GameTitleLabel2", "PointsTitleLabel2",
                                      "DateTitleLabel2", "CommentTitleLabel2"})
                setText(field, nextLine());
            break;
        default:
            setText("NumberTitleLabel2", nextLine());
            setText("GameTitleLabel3", nextLine());
            setText("CategoryTitleLabel3", nextLine());
            for (int player = 1; player <= 10; ++player)
                setText(qPrintable(QStringLiteral("PlayerNameLabel%1").arg(player)), nextLine());
            setText("BestPlayerTitleLabel", nextLine());
            break;
        }
    }

    // Each row line goes to the field at the same position in m_rowFields.
    for (ReportField *field : m_rowFields)
        field->text = nextLine();
    // The game comment prints once, right after the last record.
    if (m_listKind == 1 && m_lineCursor >= last)
        m_listRep1.band(QStringLiteral("DetailCommentBand"))->enabled = true;
    return true;
}

void TTallimoReport::LoadReportPicture(const QString &pictureText)
{
    ReportField *field = m_listRep1.field(QStringLiteral("GameImg"));
    // Cleared first, so a text that fails to decode leaves the area blank rather than showing an
    // earlier picture.
    field->image = QImage();
    try {
        Picture picture;
        // The text is handed to TextToPicture as Latin-1 bytes.
        TextToPicture(pictureText.toLatin1(), picture);
        field->image = PictureToImage(picture);
    } catch (const AppError &) {
        // Not a picture: the picture area stays blank.
    }
}

void TTallimoReport::layOut(ReportPageStore &store, const Progress &progress)
{
    // Reset so that each run reads the heading again, since ListRep1NeedData reads it only when
    // the cursor is 0.
    m_lineCursor = 0;
    store.setTitle(m_title);
    m_listRep1.run(store, progress, rowCount());
}

void TTallimoReport::printPages(const ReportPageStore &store, Dialogs &dialogs)
{
    // An empty store opens no dialog and prints nothing.
    if (store.pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(store.title());
    // False from printSetup returns without printing and without a message.
    if (!dialogs.printSetup(printer, store.pageCount()))
        return;
    // A failed start reaches the caller as an AppError.
    if (!PrintReportPages(store, printer))
        throw AppError(QStringLiteral("The printer could not be started."));
}

void TTallimoReport::print(Dialogs &dialogs, const Progress &progress)
{
    // The store is local and lives only for this one laying out and printing.
    ReportPageStore store;
    layOut(store, progress);
    printPages(store, dialogs);
}

TfrmPreview *TTallimoReport::ListRep1Preview(ReportPageStore &store, Dialogs &dialogs, QWidget *owner)
{
    // Applied again here, so the footer takes the language script's current texts before the
    // window shows it.
    applyFooterTexts();
    // The printer-setup button prints the report shown: its pages once laid out, otherwise a
    // fresh run of the same lines.
    QPointer<ReportPageStore> shown(&store);
    // The callback copies what it needs instead of capturing this, since the window can run it
    // after this report object is gone. The QPointer turns null once the store is destroyed; a
    // fresh report is then built from the copied lines.
    const int kind = m_listKind;
    const QString title = m_title;
    const QStringList lines = m_reportLines;
    Dialogs *seam = &dialogs;
    return TfrmPreview::showReport(store, dialogs, owner, [shown, kind, title, lines, seam] {
        if (shown && shown->status() == ReportPageStore::Status::Finished) {
            printPages(*shown, *seam);
        } else {
            TTallimoReport again(kind, title, lines);
            // Laid out again with an empty Progress and printed through the same dialogs.
            again.print(*seam, {});
        }
    });
}

void TTallimoReport::preview(Dialogs &dialogs, QWidget *owner, const Progress &progress)
{
    ReportPageStore store;
    store.setTitle(m_title);
    // The window is shown before laying out, so pages appear as the engine stores them. The
    // QPointer turns null if the window is closed and destroyed during layOut, and waitUntilClosed
    // receives that pointer.
    QPointer<TfrmPreview> window = ListRep1Preview(store, dialogs, owner);
    layOut(store, progress);
    TfrmPreview::waitUntilClosed(window, store);
}
