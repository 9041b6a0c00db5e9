// Not a test: writes the list reports of a sample window as PDF files and pictures for looking.
#include "app/MainForm.h"
#include "lists/OverviewPage.h"
#include "platform/PictureCodec.h"
#include "reports/ReportPreview.h"
#include "store/CommaText.h"
#include "support/KeepingSteps.h"
#include "support/StartedWindow.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QImage>
#include <QPainter>

// Takes the language as its first argument and, as its second, the path prefix of every file it
// writes.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString language = QString::fromLatin1(argv[1]);
    const QString out = QString::fromLatin1(argv[2]);
    TempProgramDir dir;
    // Both language scripts are copied into the temporary program directory so the window can load
    // either language.
    for (const char *script : {"English.lng", "German.lng"})
        QFile::copy(QStringLiteral(TALLIMO_DATA "/LScripts/") + QLatin1String(script), dir.file(QStringLiteral("LScripts/") + QLatin1String(script)));
    StartedWindow s(dir, language);
    s.options().setOption(0, true);
    // A long player name and a category title with '&' test how reports lay out wide and special
    // text.
    s.form->setPlayerName(1, QStringLiteral("Anna Maria Kowalczyk-Lindqvist"));
    s.form->findChild<QLineEdit *>(QStringLiteral("CatTitleEdit"))->setText(QStringLiteral("Brettspiele & Strategie"));
    button(s, "CatApplyButton")->click();
    auto &session = s.form->session();
    for (int g = 0; g < 60; ++g) {
        // Game 3 gets an over-long name to show how reports cut long texts.
        const int slot = session.addGame(1, g == 3 ? QStringLiteral("A game with an extraordinarily long name that runs on and on") : QStringLiteral("Game %1").arg(g));
        QList<StoredRecord> rows;
        // Game 0 gets 30 records so its report runs past one page; every other game gets 2.
        const int n = g == 0 ? 30 : 2;
        for (int r = 0; r < n; ++r)
            rows.append({QString::number(g == 5 ? 123456789012LL : 1000 - r * 7 - g), QString::number(45000 + r),
                         r == 2 ? QStringLiteral("A very long comment that goes on and on well past the right edge of the page, to see it cut") : QStringLiteral("comment %1").arg(r)});
        session.storeRecords({1, slot}, rows);
        if (g == 0) {
            // Only game 0 carries a three-line comment, one line of which must wrap, and a 120 x
            // 80 picture, so its report shows both bands.
            session.setGameComment({1, slot}, CommaText::fromList({QStringLiteral("First line of the game comment."), QStringLiteral("Second line, which is a much longer line to show that the comment band wraps its text at words when it reaches the right edge of the band."), QStringLiteral("Third.")}));
            QImage img(120, 80, QImage::Format_RGB32);
            img.fill(Qt::darkGreen);
            QPainter p(&img); p.fillRect(10, 10, 50, 30, Qt::yellow); p.end();
            session.setGamePicture({1, slot}, PictureToText(PictureFromImage(img)));
        }
    }
    s.form->FillGamesList();
    // Game 0 is selected and the top and overview lists are updated, so every report has content
    // before printing.
    selectGame(s, QStringLiteral("Game 0"));
    button(s, "TopUpdateButton")->click();
    button(s, "OverviewUpdateButton")->click();
    const char *buttons[] = {"RecPrintButton", "TopPrintButton", "OverviewPrintButton"};
    for (int k = 0; k < 3; ++k) {
        // A PDF answer is queued before each click, so the scripted print dialog writes out-1.pdf,
        // out-2.pdf and out-3.pdf in the order of the buttons.
        s.dialogs.answerPrintToPdf(out + QStringLiteral("-%1.pdf").arg(k + 1));
        button(s, buttons[k])->click();
    }
    // The preview window of the records report, grabbed once its pages are there.
    QTimer grabber;
    // The timer is started before the preview click below, so it can fire while the preview is
    // shown, even if the click returns only when the preview closes.
    QObject::connect(&grabber, &QTimer::timeout, [&] {
        TfrmPreview *p = TfrmPreview::current();
        if (!p || !p->windowTitle().contains(QLatin1String(" - ")))
            return;
        grabber.stop();
        p->resize(1024, 768);
        // Events are processed after each step so the resize, the page change and the zoom are
        // painted before each grab.
        QCoreApplication::processEvents();
        p->grab().save(out + QStringLiteral("-preview.png"));
        p->sbNextPage()->click();
        QCoreApplication::processEvents();
        p->zoomToFitButton()->click();
        QCoreApplication::processEvents();
        p->grab().save(out + QStringLiteral("-preview-fit.png"));
        // Closing the preview ends the preview click.
        p->close();
    });
    grabber.start(50);
    button(s, "RecPrintPreviewButton")->click();
    // Any errors the dialogs received are printed, joined by '|', so they can be read from the
    // output.
    qInfo("errors: %s", qPrintable(s.dialogs.errors().join(u'|')));
    // The exit status is always 0; the files are there to be looked at, not checked.
    return 0;
}
