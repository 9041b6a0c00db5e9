// Links in the program's rich texts: only web and mail addresses go to the desktop, whatever
// else a text's link names; a click with either mouse button or Enter follows a link.

#include "platform/TextLinks.h"
#include "support/ScriptedDialogs.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The middle of the first character of the text's nth link, in the viewport.
QPoint linkPoint(QTextBrowser &text, const QString &linkText)
{
    QTextCursor cursor = text.document()->find(linkText);
    cursor.setPosition(cursor.selectionStart() + 1);
    return text.cursorRect(cursor).center();
}

} // namespace

class TextLinksTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyWebAndMailAddressesOpen_data();
    void onlyWebAndMailAddressesOpen();
    void placeInTheTextScrollsThere();
    void mouseButtonsAndEnterFollowLinks();
};

void TextLinksTest::onlyWebAndMailAddressesOpen_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened"); // what the desktop is asked to open; empty: refused
    QTest::newRow("https") << "https://example.org/give" << "https://example.org/give";
    QTest::newRow("http with query") << "http://example.org/a?b=1&c=2#top" << "http://example.org/a?b=1&c=2#top";
    QTest::newRow("scheme in capitals") << "HTTPS://Example.ORG/" << "https://example.org/";
    QTest::newRow("www without scheme") << "www.example.org/club" << "http://www.example.org/club";
    QTest::newRow("blank in the path") << "https://example.org/a b" << "https://example.org/a%20b";
    QTest::newRow("mailto") << "mailto:club@example.org" << "mailto:club@example.org";
    QTest::newRow("mailto with subject") << "mailto:club@example.org?subject=Scores" << "mailto:club@example.org?subject=Scores";
    QTest::newRow("local file URL") << "file:///etc/passwd" << "";
    QTest::newRow("absolute path") << "/usr/bin/xterm" << "";
    QTest::newRow("drive path") << "C:\\Windows\\System32\\calc.exe" << "";
    QTest::newRow("network share") << "\\\\server\\share\\run.bat" << "";
    QTest::newRow("relative program") << "calc.exe" << "";
    QTest::newRow("relative path") << "../Data/Records1.dat" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("data") << "data:text/html,<b>x</b>" << "";
    QTest::newRow("ftp") << "ftp://example.org/file" << "";
    QTest::newRow("shell scheme") << "shell:startup" << "";
    QTest::newRow("http without host") << "http:///etc/passwd" << "";
    QTest::newRow("mailto without recipient") << "mailto:" << "";
    QTest::newRow("empty") << "" << "";
}

void TextLinksTest::onlyWebAndMailAddressesOpen()
{
    QFETCH(QString, link);
    QFETCH(QString, opened);
    ScriptedDialogs dialogs;
    QTextBrowser text;
    // As the browser reports a link: its text as an address.
    const bool asked = FollowTextLink(text, dialogs, QUrl(link));
    QCOMPARE(asked, !opened.isEmpty());
    const QList<ScriptedDialogs::Asked> shell = dialogs.askedOf(QStringLiteral("shell"));
    QCOMPARE(shell.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(shell.first().text, opened);
    QCOMPARE(dialogs.asked().size(), shell.size()); // nothing else is shown
    QCOMPARE(IsWebOrMailLink(LinkTarget(link)), !opened.isEmpty());
}

void TextLinksTest::placeInTheTextScrollsThere()
{
    ScriptedDialogs dialogs;
    QTextBrowser text;
    text.resize(300, 150);
    text.show();
    QString html = QStringLiteral("<p>Top</p>");
    for (int i = 0; i < 100; ++i)
        html += QStringLiteral("<p>Line %1</p>").arg(i);
    html += QStringLiteral("<p><a name=\"place\">Place</a></p>");
    text.setHtml(html);
    QCOMPARE(text.verticalScrollBar()->value(), 0);
    QVERIFY(!FollowTextLink(text, dialogs, QUrl(QStringLiteral("#place"))));
    QVERIFY(text.verticalScrollBar()->value() > 0);
    QVERIFY(dialogs.asked().isEmpty());
}

void TextLinksTest::mouseButtonsAndEnterFollowLinks()
{
    QTextBrowser text;
    text.resize(400, 200);
    text.setHtml(QStringLiteral("<p>Plain words <a href=\"https://example.org/\">the link</a> and more words.</p>"));
    QList<QUrl> clicked;
    WatchLinkClicks(text, [&](const QUrl &link) { clicked.append(link); });
    text.show();
    QVERIFY(QTest::qWaitForWindowExposed(&text));
    const QPoint onLink = linkPoint(text, QStringLiteral("the link"));
    const QPoint offLink = linkPoint(text, QStringLiteral("Plain"));
    QCOMPARE(text.anchorAt(onLink), QStringLiteral("https://example.org/"));
    QCOMPARE(text.anchorAt(offLink), QString());

    QTest::mouseClick(text.viewport(), Qt::LeftButton, {}, onLink);
    QCOMPARE(clicked.size(), 1);
    QTest::mouseClick(text.viewport(), Qt::RightButton, {}, onLink);
    QCOMPARE(clicked.size(), 2);
    QCOMPARE(clicked.last(), QUrl(QStringLiteral("https://example.org/")));
    // Pressed on the link and released beside it: no click.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mousePress(text.viewport(), button, {}, onLink);
        QTest::mouseRelease(text.viewport(), button, {}, offLink);
    }
    QCOMPARE(clicked.size(), 2);
    // The page itself never follows a link.
    QVERIFY(text.source().isEmpty());
    QVERIFY(text.toPlainText().startsWith(QStringLiteral("Plain words")));

    // The keyboard reaches the link with Tab and follows it with Enter.
    text.setFocus();
    QTest::keyClick(&text, Qt::Key_Tab);
    QTest::keyClick(&text, Qt::Key_Return);
    QCOMPARE(clicked.size(), 3);
}

QTEST_MAIN(TextLinksTest)
#include "test_text_links.moc"
