/*
 * Tests the ProgramDialogs service in two ways. Pure helpers are fed table rows: one turns a
 * "description|patterns|…" filter into Qt name filters, the other turns a target string into a
 * URL. The dialog tests arm whenModal with a callback that inspects and then ends whichever dialog
 * the following ProgramDialogs call shows, so that call returns and its result can be compared. A
 * watch set with setOpenWatch records true when a dialog opens and false when it closes, and a
 * dialog opened from inside another must not add a second pair.
 */
#include "platform/ColorValue.h"
#include "services/GradientDialogFrame.h"
#include "services/MessDlg.h"
#include "services/ProgramDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/Modal.h"

#include <functional>
#include <map>

namespace {


// Receives what the shell is asked to open, so nothing is started.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Collected in arrival order and compared as a whole list, so both the order and the count of
    // shellOpen calls matter.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls the handler by the method name given to setUrlHandler, so this must
    // stay a slot named "open".
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// QTest runs each private slot as a test; every slot ending in _data supplies the rows for the
// slot of the same name without the suffix.
class ProgramDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void nameFilters_data();
    void nameFilters();
    void shellUrl_data();
    void shellUrl();
    void shellOpenHandsTheUrlToTheDesktop();
    void pictureWindowShowsThePictureAtItsSize();

    void messageDialogsGoThroughTheSeam();
    void errorBox();
    void colorDialog();
    void openFileDialog();
    void openFileDialogCancelled();
    void saveFileDialog();

    void printDialogOffersTheReportsPages();
    void saveDialogAddsTheExtensionBeforeAskingToReplace_data();
    void saveDialogAddsTheExtensionBeforeAskingToReplace();
    void everyDialogTellsWhileItIsOpen_data();
    void everyDialogTellsWhileItIsOpen();
    void aDialogOpenedFromAnOpenOneIsNotToldAgain();
};

// Descriptions and pattern lists alternate, separated by "|", and patterns within a list are split
// on ";". For example, "Texts| *.txt ; *.csv " trims each pattern and joins them with blanks,
// giving "Texts (*.txt *.csv)".
void ProgramDialogsTest::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");

    QTest::newRow("two pairs") << "Description|*.bmp|JPEG files|*.jpg;*.jpeg"
                               << QStringList{"Description (*.bmp)", "JPEG files (*.jpg *.jpeg)"};
    QTest::newRow("one pair") << "CSV files|*.csv" << QStringList{"CSV files (*.csv)"};
    QTest::newRow("no filter") << "" << QStringList{};
    QTest::newRow("blanks around patterns") << "Texts| *.txt ; *.csv " << QStringList{"Texts (*.txt *.csv)"};
    QTest::newRow("empty patterns skipped") << "Pictures|*.bmp;;*.jpg;" << QStringList{"Pictures (*.bmp *.jpg)"};
    // A description with no pattern part, or with an empty one, is given "(*)" so the entry still
    // lists every file.
    QTest::newRow("description without patterns") << "All files" << QStringList{"All files (*)"};
    QTest::newRow("empty pattern part") << "All files|" << QStringList{"All files (*)"};
    QTest::newRow("last description alone") << "Bitmaps|*.bmp|Everything"
                                            << QStringList{"Bitmaps (*.bmp)", "Everything (*)"};
    // An empty description yields only the parenthesised patterns, with no leading blank.
    QTest::newRow("empty description") << "|*.dat" << QStringList{"(*.dat)"};
    // The patterns are not repeated when the description already ends with exactly the text that
    // would be appended.
    QTest::newRow("description with patterns shown") << "Bitmaps (*.bmp)|*.bmp|CSV files (*.csv)|*.csv"
                                                     << QStringList{"Bitmaps (*.bmp)", "CSV files (*.csv)"};
    // "*.*" becomes "*", so the description's own "(*.*)" is replaced by "(*)" rather than
    // doubled.
    QTest::newRow("every file") << "All files (*.*)|*.*" << QStringList{"All files (*)"};
    QTest::newRow("every file, patterns not named") << "Alle Dateien|*.*" << QStringList{"Alle Dateien (*)"};
    QTest::newRow("every file beside others") << "Texts|*.txt;*.*" << QStringList{"Texts (*.txt *)"};
    // The description's text differs from "(*.bmp *.jpg)", so the patterns are appended even
    // though it has parentheses of its own.
    QTest::newRow("description with other patterns") << "Pictures (*.bmp)|*.bmp;*.jpg"
                                                     << QStringList{"Pictures (*.bmp) (*.bmp *.jpg)"};
}

void ProgramDialogsTest::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    // QCOMPARE on whole lists, so both the order and the number of entries must match.
    QCOMPARE(ProgramDialogs::nameFilters(filter), nameFilters);
}

void ProgramDialogsTest::shellUrl_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("url");

    QTest::newRow("web link") << "https://example.org/help?page=2" << QUrl("https://example.org/help?page=2");
    QTest::newRow("mail link") << "mailto:club@example.org" << QUrl("mailto:club@example.org");
    QTest::newRow("www without scheme") << "www.example.org" << QUrl("http://www.example.org");
    QTest::newRow("absolute path") << "/tmp/Tallimo/Data/Gamepic.bmp"
                                   << QUrl::fromLocalFile("/tmp/Tallimo/Data/Gamepic.bmp");
    QTest::newRow("path with blanks") << "/tmp/my games/pic 1.bmp" << QUrl::fromLocalFile("/tmp/my games/pic 1.bmp");
    // Relative paths resolve against the process's current folder, so the expected URL is built
    // the same way when the test runs.
    QTest::newRow("relative path") << "Data/Gamepic.bmp" << QUrl::fromLocalFile(QDir::current().absoluteFilePath("Data/Gamepic.bmp"));
}

void ProgramDialogsTest::shellUrl()
{
    QFETCH(QString, target);
    QFETCH(QUrl, url);
    QCOMPARE(ProgramDialogs::shellUrl(target), url);
}

// Routing the file and https schemes to OpenedUrls records each URL instead of starting another
// program.
void ProgramDialogsTest::shellOpenHandsTheUrlToTheDesktop()
{
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "open");
    ProgramDialogs dialogs;
    QVERIFY(dialogs.shellOpen(QStringLiteral("/tmp/Tallimo/Data/Gamepic.bmp")));
    QVERIFY(dialogs.shellOpen(QStringLiteral("https://example.org/")));
    // The handlers are removed before the comparison, because a failing QCOMPARE returns at once
    // and would leave them installed for the tests that follow.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(opened.urls, (QList<QUrl>{QUrl::fromLocalFile("/tmp/Tallimo/Data/Gamepic.bmp"), QUrl("https://example.org/")}));
}

// The picture window is non-modal. It is found by object name among the owner's children, which
// proves setParentWindow made it their child.
void ProgramDialogsTest::pictureWindowShowsThePictureAtItsSize()
{
    QWidget owner;
    ProgramDialogs dialogs;
    dialogs.setParentWindow(&owner);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    dialogs.showPicture(picture, QStringLiteral("Chess"));

    const auto windows = owner.findChildren<QWidget *>(QStringLiteral("PictureWindow"));
    QCOMPARE(windows.size(), 1);
    // A QPointer clears itself when the window is deleted, which is what the final check waits
    // for.
    QPointer<QWidget> window = windows.first();
    QVERIFY(window->isWindow());
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QString("Chess"));
    const auto *label = window->findChild<QLabel *>(QStringLiteral("PictureLabel"));
    QVERIFY(label);
    // The 30×20 picture must appear unscaled; the pixel check proves its content is shown, not
    // only its size.
    QCOMPARE(label->pixmap().size(), QSize(30, 20));
    QCOMPARE(label->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));

    // Escape closes the window, which then goes away.
    QTest::keyClick(window, Qt::Key_Escape);
    // The window is removed only after the event loop runs, so QTRY_VERIFY polls until the pointer
    // clears.
    QTRY_VERIFY(window.isNull());
}

// Each dialog is ended in a different way, and the parent it is given is checked once, to prove it
// comes from setParentWindow.
void ProgramDialogsTest::messageDialogsGoThroughTheSeam()
{
    QWidget owner;
    ProgramDialogs dialogs;
    dialogs.setParentWindow(&owner);

    QWidget *parent = nullptr;
    whenModal([&](QDialog *dialog) {
        parent = dialog->parentWidget();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("NoButton")), Qt::LeftButton);
    });
    // Clicking the button named "NoButton" makes msgBox return false.
    QVERIFY(!dialogs.msgBox(QStringLiteral("Delete the game?"), QString(), QStringLiteral("c")));
    QCOMPARE(parent, &owner);

    whenModal([&](QDialog *dialog) {
        auto *edit = dialog->findChild<QWidget *>(QStringLiteral("InputEdit"));
        QTest::keyClicks(edit, QStringLiteral("Go"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // Return in the edit accepts the dialog with the text typed so far.
    QCOMPARE(dialogs.inputText(QStringLiteral("Name:"), false), QStringLiteral("Go"));

    whenModal([&](QDialog *dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape); });
    // Escape still returns "Deutsch", the first entry of the comma-separated list, not an empty
    // string.
    QCOMPARE(dialogs.selectFromList(QStringLiteral("Language:"), QStringLiteral("Deutsch,English")),
             QStringLiteral("Deutsch"));
}

// No parent window is set here. The callback copies the title, the text, every button as
// "objectName=text", the icon and the stays-on-top flag, then accepts the box with Return.
void ProgramDialogsTest::errorBox()
{
    ProgramDialogs dialogs;
    QString title, message;
    QStringList buttons;
    QImage icon;
    bool onTop = false;
    whenModal([&](QDialog *dialog) {
        title = dialog->windowTitle();
        message = dialog->findChild<QLabel *>(QStringLiteral("MessageText"))->text();
        // The static_cast relies on the error box being a GradientDialogFrame, whose buttons()
        // lists its push buttons.
        for (const QPushButton *button : static_cast<GradientDialogFrame *>(dialog)->buttons())
            buttons.append(button->objectName() + "=" + button->text());
        icon = dialog->findChild<QLabel *>(QStringLiteral("IconImage"))->pixmap().toImage();
        onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    dialogs.showError(QStringLiteral("Cannot open file /tmp/x/Records1.dat"));
    QCOMPARE(title, QStringLiteral("Tallimo"));
    QCOMPARE(message, QStringLiteral("Cannot open file /tmp/x/Records1.dat"));
    QCOMPARE(buttons, QStringList{"OKButton=OK"});
    // The icon must equal the style's critical-message icon rendered at 32×32 pixels.
    QCOMPARE(icon, QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32).toImage());
    QVERIFY(onTop);

    // Escape and the close box end it as well.
    whenModal([](QDialog *dialog) { QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape); });
    dialogs.showError(QStringLiteral("again"));
    whenModal([](QDialog *dialog) { dialog->close(); });
    dialogs.showError(QStringLiteral("and again"));
    // After Return, Escape and the close box have each ended a box, no modal widget may remain
    // open.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void ProgramDialogsTest::colorDialog()
{
    ProgramDialogs dialogs;
    QColor shownFirst;
    whenModal([&](QDialog *dialog) {
        auto *colors = qobject_cast<QColorDialog *>(dialog);
        QVERIFY(colors);
        shownFirst = colors->currentColor();
        colors->setCurrentColor(QColor(1, 2, 3));
        colors->accept();
    });
    // The argument holds red in its low byte: 0x00CCFF99 shows as red 0x99, green 0xFF, blue 0xCC.
    // The chosen colour (1, 2, 3) comes back packed the same way: 1 + 2·256 + 3·65536 = 197121.
    QCOMPARE(dialogs.chooseColor(0x00CCFF99), std::optional<qint32>(1 + 2 * 256 + 3 * 65536));
    QCOMPARE(shownFirst, QColor(0x99, 0xFF, 0xCC));

    whenModal([&](QDialog *dialog) {
        shownFirst = static_cast<QColorDialog *>(dialog)->currentColor();
        static_cast<QColorDialog *>(dialog)->setCurrentColor(Qt::red);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape gives nullopt even though the colour was changed to red first. The dialog opened on
    // ButtonFace as converted by ColorValue::toColor.
    QCOMPARE(dialogs.chooseColor(ColorValue::ButtonFace), std::nullopt);
    QCOMPARE(shownFirst, ColorValue::toColor(ColorValue::ButtonFace));
}

// The filter index is 1-based and passed by reference: it selects the entry shown first and, on
// accept, receives the entry the user ended on.
void ProgramDialogsTest::openFileDialog()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // One file for each entry: the dialog lists only files its chosen entry shows.
    for (const char *name : {"game.jpg", "game.bmp"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

    ProgramDialogs dialogs;
    const QString filter = QStringLiteral("Bitmaps|*.bmp|JPEG files|*.jpg;*.jpeg");
    struct Case
    {
        int given;
        QString shown;
        QString chosen;
        int returned;
    };
    // Each Case holds the index given, the entry shown first, the entry picked in the dialog, and
    // the index expected back. An index of 7 (past the two entries) or 0 falls back to the first
    // entry.
    for (const Case &c : {Case{2, "JPEG files (*.jpg *.jpeg)", "JPEG files (*.jpg *.jpeg)", 2},
                          Case{1, "Bitmaps (*.bmp)", "JPEG files (*.jpg *.jpeg)", 2},
                          Case{7, "Bitmaps (*.bmp)", "Bitmaps (*.bmp)", 1},
                          Case{0, "Bitmaps (*.bmp)", "Bitmaps (*.bmp)", 1}}) {
        // The file is taken from the expected index, so the entry the dialog ends on can list it.
        const QString picture = folder.filePath(c.returned == 1 ? QStringLiteral("game.bmp") : QStringLiteral("game.jpg"));
        QString shown, directory;
        // Starting mode at AcceptSave makes the final check prove that the open dialog set
        // AcceptOpen itself.
        QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
        whenModal([&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            QVERIFY(files);
            shown = files->selectedNameFilter();
            directory = files->directory().absolutePath();
            mode = files->acceptMode();
            files->selectNameFilter(c.chosen);
            files->selectFile(picture);
            // The dialog reads its folder on a thread of its own; the file is selected once it is listed.
            QTRY_COMPARE_WITH_TIMEOUT(files->selectedFiles(), QStringList{picture}, 10000);
            dialog->done(QDialog::Accepted); // accept() would wait for the folder to be read
        });
        int index = c.given;
        QCOMPARE(dialogs.openFileName(filter, index, folder.path()), picture);
        QCOMPARE(shown, c.shown);
        QCOMPARE(index, c.returned);
        // Both sides go through QDir::absolutePath, so the check does not depend on how the
        // temporary path is spelled.
        QCOMPARE(directory, QDir(folder.path()).absolutePath());
        QCOMPARE(mode, QFileDialog::AcceptOpen);
    }
}

// Cancelling returns an empty string and leaves the index at 2, even though another entry was
// chosen before Escape.
void ProgramDialogsTest::openFileDialogCancelled()
{
    ProgramDialogs dialogs;
    whenModal([](QDialog *dialog) {
        static_cast<QFileDialog *>(dialog)->selectNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    int index = 2;
    QCOMPARE(dialogs.openFileName(QStringLiteral("Bitmaps|*.bmp|JPEG files|*.jpg"), index, QDir::tempPath()), QString());
    QCOMPARE(index, 2);
}

// The save dialog returns the chosen path with the index unchanged, lists one entry per filter
// pair and creates no file.
void ProgramDialogsTest::saveFileDialog()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("top list.csv"));
    ProgramDialogs dialogs;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    QStringList filters;
    whenModal([&](QDialog *dialog) {
        auto *files = static_cast<QFileDialog *>(dialog);
        mode = files->acceptMode();
        filters = files->nameFilters();
        files->selectFile(target);
        dialog->accept();
    });
    int index = 1;
    QCOMPARE(dialogs.saveFileName(QStringLiteral("CSV files|*.csv|Text files|*.txt"), index, folder.path()), target);
    QCOMPARE(index, 1);
    QCOMPARE(mode, QFileDialog::AcceptSave);
    QCOMPARE(filters, (QStringList{"CSV files (*.csv)", "Text files (*.txt)"}));
    QVERIFY(!QFile::exists(target));
}

// A file "chart.png" always exists. The extension of the single filter's pattern is added to the
// typed name before the replace question, so only names ending up as "chart.png" ask. "*.*" adds
// nothing, which leaves "chart", a name that does not exist.
void ProgramDialogsTest::saveDialogAddsTheExtensionBeforeAskingToReplace_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("asked"); // whether to replace "chart.png"
    QTest::newRow("PNG, typed without extension") << "PNG files|*.png" << "chart" << "chart.png" << true;
    QTest::newRow("PNG, typed whole") << "PNG files|*.png" << "chart.png" << "chart.png" << true;
    QTest::newRow("PNG, a new name") << "PNG files|*.png" << "graph" << "graph.png" << false;
    QTest::newRow("CSV") << "CSV files|*.csv" << "chart" << "chart.csv" << false;
    QTest::newRow("all files keep the name") << "All files|*.*" << "chart" << "chart" << false;
}

void ProgramDialogsTest::saveDialogAddsTheExtensionBeforeAskingToReplace()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile existing(folder.filePath(QStringLiteral("chart.png")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("a chart saved before");
    existing.close();

    ProgramDialogs dialogs;
    bool questionAsked = false;
    // accept() runs the replace question in a modal loop of its own, so a timer, not whenModal,
    // has to find and answer it.
    whenModal([&](QDialog *dialog) {
        auto *files = static_cast<QFileDialog *>(dialog);
        files->selectFile(typed);
        // The question to replace the file is answered Yes; the watch ends with the dialog.
        auto *watch = new QTimer(dialog);
        // The timer is the connection's context and a child of the dialog, so the slot cannot run
        // after the dialog is gone. questionAsked is captured by reference, which holds because
        // saveFileName returns before the test does.
        QObject::connect(watch, &QTimer::timeout, watch, [&questionAsked, watch] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopping first keeps the box from being answered twice if another tick comes before
            // it closes.
            watch->stop();
            questionAsked = true;
            box->button(QMessageBox::Yes)->click();
        });
        // The timer polls every 5 ms for a visible QMessageBox that is the active modal widget.
        watch->start(5);
        dialog->accept();
    });
    int index = 1;
    QCOMPARE(dialogs.saveFileName(filter, index, folder.path()), folder.filePath(chosen));
    QCOMPARE(questionAsked, asked);
}

// One row per dialog-opening call; each row name must match a key of the map built in the test.
void ProgramDialogsTest::everyDialogTellsWhileItIsOpen_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char *dialog : {"msgBox", "inputText", "selectFromList", "error", "color", "open", "save", "numberPad",
                               "calendar", "print"})
        QTest::newRow(dialog) << QString::fromLatin1(dialog);
}

void ProgramDialogsTest::everyDialogTellsWhileItIsOpen()
{
    QFETCH(QString, dialog);
    ProgramDialogs dialogs;
    QList<bool> told;
    dialogs.setOpenWatch([&](bool open) { told.append(open); });
    // open.at throws for a name that is not a key, so every data row needs an entry here.
    const std::map<QString, std::function<void()>> open{
        {"msgBox", [&] { dialogs.msgBox("Delete the game?", QString(), "c"); }},
        {"inputText", [&] { dialogs.inputText("Name:", false); }},
        {"selectFromList", [&] { dialogs.selectFromList("Please select language:", "English,German"); }},
        {"error", [&] { dialogs.showError("Cannot open file x"); }},
        {"color", [&] { dialogs.chooseColor(255); }},
        {"open", [&] {
             int filter = 1;
             dialogs.openFileName("Bitmaps|*.bmp", filter, QDir::tempPath());
         }},
        {"save", [&] {
             int filter = 1;
             dialogs.saveFileName("CSV files|*.csv", filter, QDir::tempPath());
         }},
        {"numberPad", [&] { dialogs.numberPad("12"); }},
        {"calendar", [&] { dialogs.calendar(38124, 0); }},
        {"print", [&] {
             QPrinter printer;
             // The 3 is the report's page count, as printDialogOffersTheReportsPages shows with 7.
             dialogs.printSetup(printer, 3);
         }},
    };

    QList<bool> toldWhileShown;
    bool active = false;
    bool focused = false;
    whenModal([&](QDialog *shown) {
        // Copied inside the callback, so it holds only what the watch had reported while the
        // dialog was still shown.
        toldWhileShown = told;
        // Nothing covers it: it is the active window, and one of its controls has the keys.
        active = QTest::qWaitForWindowActive(shown);
        focused = shown->focusWidget() && shown->focusWidget()->hasFocus();
        // Every kind of dialog is ended with reject(), so the watch must report false however the
        // dialog closes.
        shown->reject();
    });
    open.at(dialog)();
    QCOMPARE(toldWhileShown, QList<bool>{true});
    QCOMPARE(told, (QList<bool>{true, false}));
    QVERIFY(active);
    QVERIFY(focused);
}

void ProgramDialogsTest::printDialogOffersTheReportsPages()
{
    ProgramDialogs dialogs;
    QPrinter printer;
    printer.setCopyCount(1);
    int minPage = 0;
    int maxPage = 0;
    bool pageRange = false;
    whenModal([&](QDialog *shown) {
        auto *print = qobject_cast<QPrintDialog *>(shown);
        QVERIFY(print);
        minPage = print->minPage();
        maxPage = print->maxPage();
        pageRange = print->testOption(QAbstractPrintDialog::PrintPageRange);
        shown->reject();
    });
    // With 7 pages, the dialog offers pages 1 to 7 with page-range printing enabled; rejecting
    // makes printSetup return false.
    QVERIFY(!dialogs.printSetup(printer, 7));
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 7);
    QVERIFY(pageRange);
}

void ProgramDialogsTest::aDialogOpenedFromAnOpenOneIsNotToldAgain()
{
    ProgramDialogs dialogs;
    QList<bool> told;
    dialogs.setOpenWatch([&](bool open) { told.append(open); });
    QList<bool> toldInInner;
    // The inner whenModal is armed inside the outer callback, so it catches the error box opened
    // from within the message box.
    whenModal([&](QDialog *outer) {
        whenModal([&](QDialog *inner) {
            toldInInner = told;
            inner->reject();
        });
        dialogs.showError("Cannot open file x");
        outer->reject();
    });
    dialogs.msgBox("Delete the game?", QString(), "c");
    QCOMPARE(toldInInner, QList<bool>{true});
    // Only the outermost dialog reports: a single true on opening, a single false once both have
    // closed.
    QCOMPARE(told, (QList<bool>{true, false}));

    // Without a watch nothing is told, and the dialogs work as before.
    dialogs.setOpenWatch({});
    whenModal([](QDialog *shown) { shown->reject(); });
    dialogs.showError("again");
    QCOMPARE(told, (QList<bool>{true, false}));
}

// QTEST_MAIN creates the QApplication that every widget in these tests needs.
QTEST_MAIN(ProgramDialogsTest)
#include "test_program_dialogs.moc"
