// The list report: its lines from the lists as shown, its pages, printing to a PDF file where no
// printer is installed, and its preview.
#include "app/MainForm.h"
#include "keeping/MaintenancePage.h"
#include "lists/OverviewPage.h"
#include "platform/PictureCodec.h"
#include "platform/ReportPageStore.h"
#include "reports/ListReportLines.h"
#include "reports/ReportPreview.h"
#include "reports/TallimoReport.h"
#include "services/OptionsPage.h"
#include "store/CommaText.h"
#include "store/DateNumber.h"
#include "store/Picture.h"
#include "support/KeepingSteps.h"
#include "support/PdfFile.h"
#include "support/StartedWindow.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Records are dated as offsets from this day number. date() gives the short text the lists show
// for such a day.
constexpr int FirstDate = 45000;

QString date(int offset) { return DateNumber::shortText(FirstDate + offset); }

// The texts of a stored page, in the order they were laid out.
QStringList pageTexts(const ReportPageStore &store, int index)
{
    // Only text items are collected, in layout order; image items are skipped.
    QStringList texts;
    for (const ReportPageItem &item : store.page(index).items)
        if (item.kind == ReportPageItem::Kind::Text)
            texts.append(item.text);
    return texts;
}

// The top edge of the first text item that reads `text` on the page, or -1.
qreal topOf(const ReportPageStore &store, int index, const QString &text)
{
    for (const ReportPageItem &item : store.page(index).items)
        if (item.kind == ReportPageItem::Kind::Text && item.text == text)
            return item.rect.top();
    // -1 means no text item on the page reads exactly `text`.
    return -1;
}

// A started window on its own folder with the shipped scripts, player 1 named Anna, category 1
// named Board holding Chess (records 50 "won", 20 "lost", a two-line comment) and Go (9).
struct ReportWindow
{
    TempProgramDir dir;
    std::unique_ptr<StartedWindow> started;

    explicit ReportWindow(const QString &language = QStringLiteral("English"))
    {
        // The language scripts are copied before the window starts, because the window is opened
        // in the named language.
        for (const char *script : {"English.lng", "German.lng"})
            QFile::copy(QStringLiteral(TALLIMO_DATA "/LScripts/") + QLatin1String(script),
                        dir.file(QStringLiteral("LScripts/") + QLatin1String(script)));
        started = std::make_unique<StartedWindow>(dir, language);
        started->options().setOption(0, true);
        form().setPlayerName(1, QStringLiteral("Anna"));
        // Typing the title and clicking Apply names category 1 the way a user would.
        form().findChild<QLineEdit *>(QStringLiteral("CatTitleEdit"))->setText(QStringLiteral("Board"));
        button("CatApplyButton")->click();
        addGame(QStringLiteral("Chess"), {{"50", FirstDate, "won"}, {"20", FirstDate + 1, "lost"}});
        // {1, 0} addresses category 1, slot 0, where Chess, added first, is expected to be. The
        // comment is stored as comma text holding two lines.
        form().session().setGameComment({1, 0}, CommaText::fromList({QStringLiteral("Line one"), QStringLiteral("Line two")}));
        addGame(QStringLiteral("Go"), {{"9", FirstDate + 2, ""}});
        // Chess is selected last, so the records page shows Chess and the records report is built
        // from it.
        showGame(QStringLiteral("Chess"));
    }

    TMainForm &form() const { return *started->form; }
    ScriptedDialogs &dialogs() const { return started->dialogs; }
    QToolButton *button(const char *name) const { return ::button(*started, name); }

    struct Played
    {
        // Points as text, the date as a day number, and the record's comment.
        const char *points;
        int date;
        const char *comment;
    };
    void addGame(const QString &name, const QList<Played> &records, int category = 1)
    {
        const int slot = form().session().addGame(category, name);
        QList<StoredRecord> rows;
        for (const Played &record : records)
            rows.append({QString::fromLatin1(record.points), QString::number(record.date),
                         QString::fromLatin1(record.comment)});
        form().session().storeRecords({category, slot}, rows);
        // Refreshes the games list, so a new game can be selected and its records reported.
        form().FillGamesList();
    }
    void showGame(const QString &name) { selectGame(*started, name); }
    void buildTopList() { button("TopUpdateButton")->click(); }
    void buildOverview() { button("OverviewUpdateButton")->click(); }
};

} // namespace

class ListReportTest : public QObject
{
    Q_OBJECT

private slots:
    void linesOfEachKind_data();
    void linesOfEachKind();
    void overviewFilterNarrowsTheReport();
    void longRecordsReportRepeatsHeadingsAndPrintsCommentOnce();
    void pictureThatDoesNotLoadLeavesTheAreaBlank();
    void longTextsStayInTheirRoom_data();
    void longTextsStayInTheirRoom();
    void printsEachKindToPdf_data();
    void printsEachKindToPdf();
    void cancelledPrinterDialogPrintsNothing();
    void previewShowsPagesReusesItsWindowAndReturnsOnClose();
    void printSetupPrintsTheShownReport();
};

void ListReportTest::linesOfEachKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("lines");

    const QString comment = CommaText::fromList({QStringLiteral("Line one"), QStringLiteral("Line two")});
    // Records lines: three column headings, then game, category, a picture cell (empty here) and
    // the game comment, then three cells per record.
    QTest::newRow("records") << 1 << "Records of Anna"
                             << QStringList{"Points", "Date", "Comment", "Chess", "Board", "", comment,
                                            "50", date(0), "won", "20", date(1), "lost"};
    // Top list lines: the category and five headings, then five cells per row, numbered from
    // "0001".
    QTest::newRow("top list") << 2 << "Top List of Anna"
                              << QStringList{"Board", "No.", "Game", "Points", "Date", "Comment",
                                             "0001", "Chess", "50", date(0), "won",
                                             "0002", "Go", "9", date(2), ""};
    QStringList overview{"No.", "Game", "Category", "Anna"};
    for (int player = 2; player <= 10; ++player)
        overview << QStringLiteral("Player %1").arg(player);
    overview << "Best";
    // Fourteen headings, then fourteen cells per game: number, game, category, Anna's score, nine
    // empty scores and the best player. Go comes before Chess.
    for (const QStringList &row : {QStringList{"0001", "Go", "Board", "9"}, QStringList{"0002", "Chess", "Board", "50"}})
        overview << row << QStringList(9, QString()) << "Anna";
    QTest::newRow("overview") << 3 << "Overview" << overview;
}

void ListReportTest::linesOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, lines);

    ReportWindow w;
    w.buildTopList();
    w.buildOverview();
    TMainForm &form = w.form();
    // Kind 1 is the records report, 2 the top list and 3 the overview. Each report is built from
    // the pages as they are shown.
    const ListReportContent content =
        kind == 1 ? RecordsReportContent(form.maintenancePage(), form.session())
        : kind == 2 ? TopListReportContent(form.maintenancePage(), form.topPage(), form.session())
                    : OverviewReportContent(form.overviewPage());
    QCOMPARE(content.title, title);
    QCOMPARE(content.lines, lines);
}

void ListReportTest::overviewFilterNarrowsTheReport()
{
    ReportWindow w;
    w.addGame(QStringLiteral("Skat"), {{"30", FirstDate, ""}}, 2);
    w.buildOverview();
    // With 14 headings and 14 cells per game, 14 + 3 * 14 lines is three games: Go, Chess and
    // Skat.
    QCOMPARE(OverviewReportContent(w.form().overviewPage()).lines.size(), 14 + 3 * 14);

    // Chosen as a user does with the keyboard on the closed list.
    QComboBox *games = w.form().overviewPage().gameFilterCombo();
    const int skat = games->findText(QStringLiteral("Skat"));
    QVERIFY(skat > 0);
    // Home selects the first entry, and each Down moves one on, so after `skat` presses Skat is
    // chosen.
    QTest::keyClick(games, Qt::Key_Home);
    for (int i = 0; i < skat; ++i)
        QTest::keyClick(games, Qt::Key_Down);
    const QStringList lines = OverviewReportContent(w.form().overviewPage()).lines;
    QCOMPARE(lines.size(), 14 + 14);
    // The new game is the overview's third row. Its category has no title and shows as "Category
    // 2".
    QCOMPARE(lines.mid(14, 3), (QStringList{"0003", "Skat", "Category 2"}));
}

void ListReportTest::longRecordsReportRepeatsHeadingsAndPrintsCommentOnce()
{
    // 30 rows of 10.6 mm do not fit under the headings of one A4 page.
    QStringList lines{"Points", "Date", "Comment", "Chess", "Board", "", "\"Well played\",\"by all\""};
    for (int row = 0; row < 30; ++row)
        lines << QString::number(100 - row) << date(row) << QStringLiteral("row %1").arg(row);
    TTallimoReport report(1, QStringLiteral("Records of Anna"), lines);
    ReportPageStore store;
    // Laid out directly into a store, without a printer or preview.
    report.layOut(store, {});

    QCOMPARE(store.status(), ReportPageStore::Status::Finished);
    QCOMPARE(store.pageCount(), 2);
    QCOMPARE(store.title(), QStringLiteral("Records of Anna"));
    int rowsSeen = 0;
    for (int page = 0; page < 2; ++page) {
        const QStringList texts = pageTexts(store, page);
        for (const char *heading : {"Records of Anna", "Chess", "Board", "Points", "Date", "Comment", "Seite"})
            QVERIFY2(texts.count(QLatin1String(heading)) == 1, heading);
        QVERIFY(texts.contains(QString::number(page + 1)));
        QVERIFY(texts.contains(QStringLiteral("Printed with Quendra\u00b4s Tallimo")));
        for (int row = 0; row < 30; ++row)
            rowsSeen += texts.count(QStringLiteral("row %1").arg(row));
        // The page number sits below every row.
        QVERIFY(topOf(store, page, QString::number(page + 1)) > topOf(store, page, QStringLiteral("row %1").arg(page ? 29 : 0)));
    }
    QCOMPARE(rowsSeen, 30);

    // The game comment once, on the last page, under the last row.
    QVERIFY(!pageTexts(store, 0).contains(QStringLiteral("Well played")));
    QCOMPARE(pageTexts(store, 1).count(QStringLiteral("Well played")), 1);
    // The comma text of the comment is printed as two lines, the first above the second.
    QVERIFY(topOf(store, 1, QStringLiteral("by all")) > topOf(store, 1, QStringLiteral("Well played")));
    QVERIFY(topOf(store, 1, QStringLiteral("Well played")) > topOf(store, 1, QStringLiteral("row 29")));
    // Rows follow each other in their order.
    QVERIFY(topOf(store, 0, QStringLiteral("row 1")) > topOf(store, 0, QStringLiteral("row 0")));
}

void ListReportTest::pictureThatDoesNotLoadLeavesTheAreaBlank()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A real picture as text, taken from a 40 by 30 image. The other two cases are texts that do
    // not load as a picture.
    const QString bmpText = QString::fromLatin1(PictureToText(PictureFromImage(image)));
    const struct
    {
        QString text;
        bool shown;
    } cases[] = {{bmpText, true}, {QStringLiteral("89504E470D0A1A0A"), false}, {QStringLiteral("not hex"), false}};
    for (const auto &c : cases) {
        // The picture text goes in the sixth cell, after game and category, where the records
        // lines carry the picture.
        QStringList lines{"Points", "Date", "Comment", "Chess", "Board", c.text, "", "5", date(0), ""};
        TTallimoReport report(1, QStringLiteral("Records"), lines);
        ReportPageStore store;
        report.layOut(store, {});
        QCOMPARE(store.pageCount(), 1);
        int images = 0;
        for (const ReportPageItem &item : store.page(0).items)
            images += item.kind == ReportPageItem::Kind::Image && !item.image.isNull();
        QVERIFY2(images == (c.shown ? 1 : 0), qPrintable(c.text.left(20)));
    }
}

void ListReportTest::longTextsStayInTheirRoom_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qreal>("pointsRight");  // mm from the paper's edge
    QTest::addColumn<qreal>("textRight");    // where the long text's room ends

    // Twelve digits, wider than the points column, to show that a score is shrunk rather than cut.
    const QString points = QStringLiteral("123456789012");
    const QString longText = QStringLiteral("A game whose name is much longer than any column of a list could hold");
    QTest::newRow("records") << 1
                             << QStringList{"Points", "Date", "Comment", "Chess", "Board", "", "", points, date(0),
                                            longText + u' ' + longText}
                             << 10 + 22.8 << 10 + 190.0;
    QTest::newRow("top list") << 2
                              << QStringList{"Board", "No.", "Game", "Points", "Date", "Comment", "0001", longText,
                                             points, date(0), ""}
                              << 10 + 86.8 << 10 + 68.8;
    QStringList overview{"No.", "Game", "Category"};
    for (int player = 1; player <= 10; ++player)
        overview << QStringLiteral("Player %1").arg(player);
    overview << "Best" << "0001" << longText << "Board" << points;
    for (int player = 2; player <= 10; ++player)
        overview << QString();
    overview << "Player 1";
    // In the overview the long text is the game name, and the wide score is in Anna's column.
    QTest::newRow("overview") << 3 << overview << 10 + 60.3 << 10 + 35.5;
}

void ListReportTest::longTextsStayInTheirRoom()
{
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    QFETCH(qreal, pointsRight);
    QFETCH(qreal, textRight);

    TTallimoReport report(kind, QStringLiteral("List"), lines);
    ReportPageStore store;
    report.layOut(store, {});
    QCOMPARE(store.pageCount(), 1);

    // A score is never cut: it is set smaller until it fits its room.
    const ReportPageItem *score = nullptr;
    const ReportPageItem *cut = nullptr;
    for (const ReportPageItem &item : store.page(0).items) {
        if (item.kind != ReportPageItem::Kind::Text)
            continue;
        if (item.text == QLatin1String("123456789012"))
            score = &item;
        if (item.text.endsWith(u'\u2026'))
            cut = &item;
    }
    QVERIFY(score);
    QFontMetricsF metrics(store.font(score->font));
    // The score stays right-aligned to its column within one unit of ReportMm, even after
    // shrinking.
    QVERIFY(qAbs(score->rect.right() - ReportMm(pointsRight)) < 1);
    // The score's own font, not the report's default, is used to measure that the whole text fits
    // its rectangle.
    QVERIFY(metrics.horizontalAdvance(score->text) <= score->rect.width());

    // A long name or comment is cut with "…" within its room.
    QVERIFY(cut);
    QVERIFY(cut->text.size() > 3);
    // The cut text may not reach past its room by more than one unit.
    QVERIFY(cut->rect.right() <= ReportMm(textRight) + 1);
    QVERIFY(QFontMetricsF(store.font(cut->font)).horizontalAdvance(cut->text) <= cut->rect.width());
}

void ListReportTest::printsEachKindToPdf_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("expected"); // in the order they stand on the page

    const QStringList englishFooter{"Printed with Quendra\u00b4s Tallimo", "Page 1"};
    const QStringList germanFooter{"Gedruckt mit Quendra\u00b4s Tallimo", "Seite 1"};
    // Each row lists texts in page order, ending with the footer of the report's language.
    QTest::newRow("records, English") << "English" << "RecPrintButton"
                                      << (QStringList{"Records of Anna", "Board", "Chess", "Points", "50", "won", "20",
                                                      "lost", "Line one", "Line two"} + englishFooter);
    QTest::newRow("top list, English") << "English" << "TopPrintButton"
                                       << (QStringList{"Top List of Anna", "Board", "No.", "Game", "0001", "Chess",
                                                       "won", "0002", "Go"} + englishFooter);
    QTest::newRow("overview, English") << "English" << "OverviewPrintButton"
                                       << (QStringList{"Overview", "Game", "Anna", "Player 2", "Player 10", "Best",
                                                       "0001", "Go", "0002", "Chess", "50"} + englishFooter);
    QTest::newRow("records, German") << "German" << "RecPrintButton"
                                     << (QStringList{"Ergebnisse von Anna", "Board", "Chess", "50", "won", "Line two"}
                                         + germanFooter);
    QTest::newRow("top list, German") << "German" << "TopPrintButton"
                                      << (QStringList{"Bestenliste von Anna", "Board", "Chess", "Go"} + germanFooter);
    QTest::newRow("overview, German") << "German" << "OverviewPrintButton"
                                      << (QStringList{"\u00dcbersicht", "Anna", "Spieler 2", "Spieler 9", "Spieler 10",
                                                      "Go", "Chess"} + germanFooter);
}

void ListReportTest::printsEachKindToPdf()
{
    QFETCH(QString, language);
    QFETCH(QString, button);
    QFETCH(QStringList, expected);

    ReportWindow w(language);
    w.buildTopList();
    w.buildOverview();
    const QString pdf = w.dir.file(QStringLiteral("list.pdf"));
    // The printer dialog is scripted to print into this PDF file.
    w.dialogs().answerPrintToPdf(pdf);
    auto *bar = w.form().findChild<QProgressBar *>(QStringLiteral("ProgBar"));
    // The bar is reset first, so reaching its maximum afterwards shows that this print moved it.
    bar->setValue(bar->minimum());
    w.button(qPrintable(button))->click();

    QCOMPARE(w.dialogs().errors(), QStringList());
    const QList<ScriptedDialogs::Asked> asked = w.dialogs().askedOf(QStringLiteral("print"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("1"));
    // The print dialog is asked once, for one copy of all pages in portrait.
    QCOMPARE(asked[0].extra, QStringLiteral("copies 1, all pages, portrait"));

    // Blanks and line ends as one blank each: pdftotext spaces a line as it stands on the page.
    const QString text = PdfFile::text(pdf, 0, true).simplified();
    qsizetype at = 0;
    for (const QString &part : expected) {
        // Each part is searched from the end of the part before, so the parts must stand in this
        // order.
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("'%1' not found after position %2 in:\n%3").arg(part).arg(at).arg(text)));
        at = found + part.size();
    }
    // The report's fonts are their metric twins, embedded.
    const QMap<QString, bool> fonts = PdfFile::fonts(pdf);
    QVERIFY(!fonts.isEmpty());
    for (auto font = fonts.cbegin(); font != fonts.cend(); ++font) {
        QVERIFY2(font.key().startsWith(QLatin1String("LiberationSans")), qPrintable(font.key()));
        QVERIFY2(font.value(), qPrintable(font.key()));
    }
    // The layout moved the progress bar to its end.
    QCOMPARE(bar->value(), bar->maximum());
}

void ListReportTest::cancelledPrinterDialogPrintsNothing()
{
    ReportWindow w;
    // The log is cleared so that only the dialogs of this click are counted.
    w.dialogs().clearLog();
    w.dialogs().cancelPrint();
    w.button("RecPrintButton")->click();
    QCOMPARE(w.dialogs().askedOf(QStringLiteral("print")).size(), 1);
    // The cancelled print dialog was the only dialog asked: no error or further question followed.
    QCOMPARE(w.dialogs().asked().size(), 1);
    // No PDF file was written anywhere in the window's folder.
    QVERIFY(QDir(w.dir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

void ListReportTest::previewShowsPagesReusesItsWindowAndReturnsOnClose()
{
    ReportWindow w;
    w.buildTopList();
    QVERIFY(!TfrmPreview::PreviewOpen());

    // Each step waits for the preview to show its report's first page, then acts; a report that
    // never shows gives up after a while, so that the test ends.
    QPointer<TfrmPreview> first;
    QPointer<TfrmPreview> second;
    QString firstCaption;
    QString secondCaption;
    bool innerReturned = false;
    int step = 0;
    QElapsedTimer waited;
    waited.start();
    // A timer does not fire again while its own handler runs, so each step has its own.
    QTimer firstStep;
    QTimer secondStep;
    // The preview click only returns when its window closes, so the steps run from timers inside
    // that wait. The step counter keeps them in order.
    connect(&firstStep, &QTimer::timeout, this, [&] {
        TfrmPreview *preview = TfrmPreview::current();
        // A step acts once the preview shows its report, or after the time limit so a stuck
        // preview cannot hang the run.
        if (step != 0 || !preview
            || !(preview->windowTitle().startsWith(QStringLiteral("Records of Anna")) || waited.elapsed() > 20000))
            return;
        step = 1;
        first = preview;
        firstCaption = preview->windowTitle();
        // The main window still takes clicks: a further preview shows in the same window.
        w.button("TopPrintPreviewButton")->click();
        innerReturned = true;
    });
    connect(&secondStep, &QTimer::timeout, this, [&] {
        TfrmPreview *preview = TfrmPreview::current();
        if (step != 1 || !preview
            || !(preview->windowTitle().startsWith(QStringLiteral("Top List of Anna")) || waited.elapsed() > 40000))
            return;
        step = 2;
        second = preview;
        secondCaption = preview->windowTitle();
        // Closing the preview ends both waiting clicks: this one first, then the outer one.
        preview->ExitButtonClick();
    });
    firstStep.start(10);
    secondStep.start(10);
    w.button("RecPrintPreviewButton")->click();
    firstStep.stop();
    secondStep.stop();

    QVERIFY(innerReturned);
    QVERIFY2(firstCaption.startsWith(QStringLiteral("Records of Anna - 1 ")), qPrintable(firstCaption));
    QVERIFY2(secondCaption.startsWith(QStringLiteral("Top List of Anna - 1 ")), qPrintable(secondCaption));
    // Both reports were shown in one and the same preview window.
    QCOMPARE(first.data(), second.data());
    QVERIFY(!TfrmPreview::PreviewOpen());
    // The window is deleted some time after it closes, so QTRY_VERIFY keeps waiting until its
    // pointer is null.
    QTRY_VERIFY(!first);
    QCOMPARE(w.dialogs().errors(), QStringList());
}

void ListReportTest::printSetupPrintsTheShownReport()
{
    ReportWindow w;
    const QString pdf = w.dir.file(QStringLiteral("setup.pdf"));
    w.dialogs().answerPrintToPdf(pdf);
    QElapsedTimer waited;
    waited.start();
    QTimer step;
    connect(&step, &QTimer::timeout, this, [&] {
        TfrmPreview *preview = TfrmPreview::current();
        // Print setup is clicked only once the report is fully laid out, or after 20 seconds so
        // the run ends.
        if (!preview || !preview->store()
            || (preview->store()->status() != ReportPageStore::Status::Finished && waited.elapsed() < 20000))
            return;
        // The timer is stopped first, so the clicks below run only once.
        step.stop();
        QTest::mouseClick(preview->printSetupButton(), Qt::LeftButton);
        preview->ExitButtonClick();
    });
    step.start(10);
    w.button("RecPrintPreviewButton")->click();
    step.stop();

    // Print setup asked the print dialog exactly once, and that printed the report the preview
    // shows.
    QCOMPARE(w.dialogs().askedOf(QStringLiteral("print")).size(), 1);
    QCOMPARE(w.dialogs().errors(), QStringList());
    QCOMPARE(PdfFile::pageCount(pdf), 1);
    const QString text = PdfFile::text(pdf, 0, true).simplified();
    qsizetype at = 0;
    for (const char *part : {"Records of Anna", "Chess", "50", "won", "20", "lost", "Line one", "Printed with"}) {
        const qsizetype found = text.indexOf(QLatin1String(part), at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("'%1' not found in: %2").arg(QLatin1String(part), text)));
        // Each part is searched from where the last one started, so the parts must appear in this
        // order.
        at = found;
    }
}

QTEST_MAIN(ListReportTest)
#include "test_list_report.moc"
