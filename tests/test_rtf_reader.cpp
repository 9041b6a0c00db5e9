/*
 * Exercises the RTF reader by feeding it fixture files or inline RTF bytes and checking the
 * QTextDocument it builds. The helpers in the anonymous namespace load or parse into a fresh
 * document and return null on failure, so each test begins with QVERIFY(doc). The helpers then
 * read text, character formats, block formats and images back out of that document. Most tests are
 * data-driven: each X_data slot fills a table of rows, and Qt Test runs each row through slot X.
 * Distances are checked in document units of 15 twips each, so 1440 twips, one inch, comes out as
 * 96.
 */
#include "platform/RtfReader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QUrl>

#include <memory>

namespace {

// TALLIMO_FIXTURES is a string-literal macro, so literal concatenation joins it with the rtf
// subfolder before the file name is appended.
QString fixture(const QString &name) { return QStringLiteral(TALLIMO_FIXTURES "/rtf/") + name; }

// A failed load yields null rather than a half-filled document, so callers test the pointer before
// anything else.
std::unique_ptr<QTextDocument> load(const QString &name)
{
    // A new document per call keeps one row's content from leaking into the next.
    auto doc = std::make_unique<QTextDocument>();
    if (!LoadRtfFile(fixture(name), *doc))
        return nullptr;
    return doc;
}

// Same as load, but parses bytes held in memory through ReadRtf, so rows can state their RTF
// inline.
std::unique_ptr<QTextDocument> read(const QByteArray &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    if (!ReadRtf(rtf, *doc))
        return nullptr;
    return doc;
}

// The character format of the first character of the first occurrence of text.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    const int at = doc.toPlainText().indexOf(text);
    // Text that is not found gives a default format; the attribute comparisons then fail instead
    // of the cursor being placed at a bad position.
    if (at < 0)
        return QTextCharFormat();
    // QTextCursor wants a non-const document; the cursor is only read from here.
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    // A cursor reports the format of the character before its position, so at + 1 yields the
    // format of the first matched character: text found at index 30 is checked at position 31.
    cursor.setPosition(at + 1);
    return cursor.charFormat();
}

QTextBlockFormat blockFormatOf(const QTextDocument &doc, const QString &text)
{
    const int at = doc.toPlainText().indexOf(text);
    // findBlock maps the character index to its paragraph, whose block format is returned; not
    // found gives a default format.
    return at < 0 ? QTextBlockFormat() : doc.findBlock(at).blockFormat();
}

// Only the first listed family is compared; a format with no family gives an empty string through
// value(0).
QString familyOf(const QTextCharFormat &format) { return format.fontFamilies().toStringList().value(0); }

QString colorOf(const QTextCharFormat &format)
{
    // An empty result means no foreground brush was set at all, which the tables use for the
    // automatic colour; name() gives "#rrggbb" in lower case.
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name() : QString();
}

// The images of the document, in text order, with the format that places each.
QList<QTextImageFormat> imagesOf(const QTextDocument &doc)
{
    QList<QTextImageFormat> images;
    // Walks each paragraph and each fragment in it; every image sits in a fragment with an image
    // char format, so the list comes out in text order.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                images.append(format.toImageFormat());
        }
    }
    return images;
}

// The document's characters as stored, paragraphs ending in "\n" (no-break spaces and line
// separators kept, unlike toPlainText()).
QString shownText(const QTextDocument &doc)
{
    // toRawText keeps U+2029 between paragraphs, and replacing it with \n lets expected strings
    // use \n while no-break spaces and line separators stay untouched.
    return doc.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// Decodes UTF-8 byte escapes into a QString so rows can state non-ASCII expected text in plain
// source.
QString u(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

// Each private slot is one Qt Test case; a slot named X_data declares columns and rows, and X
// reads them back with QFETCH in the declared column order.
class RtfReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data();
    void plainText();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats_data();
    void paragraphFormats();
    void wordDocumentHidesItsTables();
    void hyperlinks_data();
    void hyperlinks();
    void everyResultOfALinkIsAnchored();
    void pictures();
    void picturePlacesOfNote_data();
    void picturePlacesOfNote();
    void controlWords_data();
    void controlWords();
    void notRichText_data();
    void notRichText();
    void unreadableFileLeavesDocument();
    void replacesPreviousContents();
    void hyperlinkTargets_data();
    void hyperlinkTargets();
    void malformedInput_data();
    void malformedInput();
    void formerCrashes();
    void oversizedPictureIsLeftOut();
    void lists_data();
    void lists();
    void listMarkerTakesItsListsFont_data();
    void listMarkerTakesItsListsFont();
    void symbolFonts_data();
    void symbolFonts();
    void foregroundColours_data();
    void foregroundColours();
    void tabStops_data();
    void tabStops();
    void textAfterABulletStartsAtTheIndent();
    void lineSpacing_data();
    void lineSpacing();
    void pageBreaks_data();
    void pageBreaks();
    void defaultTabStops();
};

void RtfReaderTest::plainText_data()
{
    // The whole text as shownText gives it: paragraphs joined by \n, with no newline after the
    // last one.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("wordpad") << "wordpad.rtf"
                             << u("Spielregeln\nNormaler Text mit fett, kursiv, unterstrichen und durch. "
                                  "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac 5\n\xe2\x80\xa2\tErster Punkt\nRechts rot\n"
                                  "Blocksatz mit Einzug");
    QTest::newRow("word") << "word.rtf" << u("Spielstand\nMehr auf der Webseite.");
    QTest::newRow("unicode and 1252")
        << "unicode-1252.rtf"
        << u("Euro \xe2\x82\xac, Smiley \xf0\x9f\x98\x80, K\xc3\xa4se\n"
             "Alpha \xce\xb1 Omega \xce\xa9 Pi \xcf\x80.\n"
             "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88\n"
             "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\n"
             "Gruppe \xe2\x80\x9czitiert\xe2\x80\x9d\xe2\x80\xa6");
    QTest::newRow("1250") << "unicode-1250.rtf" << u("\xc5\xa0koda \xc4\x8d" "esk\xc3\xa1 \xc4\x85\xc4\x99");
    QTest::newRow("links") << "links.rtf" << u("Siehe Beispiel und Regeln sowie 3.\nclub@example.org");
    // Table cells come out tab-separated within one paragraph per row.
    QTest::newRow("table") << "table.rtf"
                           << u("Vor der Tabelle\nSpiel\tPunkte\tDatum\nSchach\t12\t01.05.2023\nNach der Tabelle");
    // Each picture occupies one object-replacement character in the raw text, as QTextDocument
    // stores images.
    QTest::newRow("pictures") << "picture.rtf" << u("Bild:\xef\xbf\xbc Ende\n\xef\xbf\xbc");
}

void RtfReaderTest::plainText()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    const auto doc = load(file);
    QVERIFY(doc);
    QCOMPARE(shownText(*doc), text);
}

void RtfReaderTest::characterFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<bool>("strike");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("color"); // empty: automatic

    QTest::newRow("heading") << "wordpad.rtf" << "Spielregeln" << true << false << true << false << 14.0 << "Arial" << "#0000ff";
    QTest::newRow("body") << "wordpad.rtf" << "Normaler" << false << false << false << false << 11.0 << "Calibri" << "";
    QTest::newRow("bold run") << "wordpad.rtf" << "fett" << true << false << false << false << 11.0 << "Calibri" << "";
    QTest::newRow("after bold") << "wordpad.rtf" << ", kursiv" << false << false << false << false << 11.0 << "Calibri" << "";
    QTest::newRow("italic run") << "wordpad.rtf" << "kursiv" << false << true << false << false << 11.0 << "Calibri" << "";
    QTest::newRow("underlined run") << "wordpad.rtf" << "unterstrichen" << false << false << true << false << 11.0 << "Calibri" << "";
    QTest::newRow("struck run") << "wordpad.rtf" << "durch" << false << false << false << true << 11.0 << "Calibri" << "";
    // The bullet is expected in the body font Calibri, not in the symbol font it was written in.
    QTest::newRow("symbol bullet in the document's font") << "wordpad.rtf" << u("\xe2\x80\xa2") << false << false << false << false << 11.0 << "Calibri" << "";
    QTest::newRow("red text") << "wordpad.rtf" << "Rechts" << false << false << false << false << 11.0 << "Calibri" << "#ff0000";
    QTest::newRow("word heading") << "word.rtf" << "Spielstand" << true << false << true << false << 16.0 << "Arial" << "#0000ff";
    QTest::newRow("word body") << "word.rtf" << "Mehr" << false << false << false << false << 11.0 << "Times New Roman" << "";
    QTest::newRow("czech font") << "unicode-1252.rtf" << u("P\xc5\x99") << false << false << false << false << 12.0 << "Times New Roman CE" << "";
}

void RtfReaderTest::characterFormats()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(bool, strike);
    QFETCH(qreal, points);
    QFETCH(QString, family);
    QFETCH(QString, color);
    const auto doc = load(file);
    QVERIFY(doc);
    // Checking containment first makes a missing text fail with its own message rather than
    // through default-format mismatches.
    QVERIFY(doc->toPlainText().contains(text));
    const QTextCharFormat format = formatOf(*doc, text);
    // Weight is compared as at least Bold, so any heavier weight also counts as bold.
    QCOMPARE(format.fontWeight() >= QFont::Bold, bold);
    QCOMPARE(format.fontItalic(), italic);
    QCOMPARE(format.fontUnderline(), underline);
    QCOMPARE(format.fontStrikeOut(), strike);
    QCOMPARE(format.fontPointSize(), points);
    QCOMPARE(familyOf(format), family);
    QCOMPARE(colorOf(format), color);
    // None of these runs may carry a link.
    QVERIFY(!format.isAnchor());
}

void RtfReaderTest::paragraphFormats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<qreal>("left");
    QTest::addColumn<qreal>("right");
    QTest::addColumn<qreal>("indent");
    QTest::addColumn<qreal>("top");
    QTest::addColumn<qreal>("bottom");
    // Twips become document units at 15 twips each.
    QTest::newRow("centred, space after") << "Spielregeln" << int(Qt::AlignHCenter) << 0.0 << 0.0 << 0.0 << 0.0 << 200 / 15.0;
    QTest::newRow("pard resets") << "Normaler" << int(Qt::AlignLeft) << 0.0 << 0.0 << 0.0 << 0.0 << 200 / 15.0;
    // 48 and -24 are 720 and -360 twips: a first line that hangs 24 units left of the rest.
    QTest::newRow("hanging indent") << "Erster" << int(Qt::AlignLeft) << 48.0 << 0.0 << -24.0 << 0.0 << 200 / 15.0;
    QTest::newRow("right") << "Rechts" << int(Qt::AlignRight) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // 96, 48 and 8 are 1440, 720 and 120 twips; the space after that earlier rows carry is 0 here,
    // so it does not reach this paragraph.
    QTest::newRow("justified, margins, last paragraph") << "Blocksatz" << int(Qt::AlignJustify) << 96.0 << 48.0 << 0.0 << 8.0 << 0.0;
}

void RtfReaderTest::paragraphFormats()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(qreal, left);
    QFETCH(qreal, right);
    QFETCH(qreal, indent);
    QFETCH(qreal, top);
    QFETCH(qreal, bottom);
    const auto doc = load(QStringLiteral("wordpad.rtf"));
    QVERIFY(doc);
    // Five paragraphs, as in the wordpad row of plainText_data; a stray empty paragraph would fail
    // here.
    QCOMPARE(doc->blockCount(), 5);
    const QTextBlockFormat format = blockFormatOf(*doc, text);
    // Masking to the horizontal bits keeps any vertical alignment flag out of the comparison.
    QCOMPARE(int(format.alignment() & Qt::AlignHorizontal_Mask), alignment);
    QCOMPARE(format.leftMargin(), left);
    QCOMPARE(format.rightMargin(), right);
    QCOMPARE(format.textIndent(), indent);
    QCOMPARE(format.topMargin(), top);
    QCOMPARE(format.bottomMargin(), bottom);
}

void RtfReaderTest::wordDocumentHidesItsTables()
{
    const auto doc = load(QStringLiteral("word.rtf"));
    QVERIFY(doc);
    const QString text = doc->toPlainText();
    // Each string must be absent from the read text; QVERIFY2 reports the one that appeared.
    for (const char *hidden : {"Normal", "heading", "Geheimer", "Autor", "KOPFZEILE", "FUSSZEILE", "Times", "504b",
                               "schemas", "Tipp", "HYPERLINK", "00d0", "2450", "Hyperlink"})
        QVERIFY2(!text.contains(QLatin1String(hidden)), hidden);
    // Only the heading and the body paragraph remain, matching the word row of plainText_data.
    QCOMPARE(doc->blockCount(), 2);
}

void RtfReaderTest::hyperlinks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("href"); // empty: no link
    QTest::addColumn<QString>("color");
    QTest::newRow("word link") << "word.rtf" << "der Webseite" << "https://example.org/tallimo" << "#0000ff";
    QTest::newRow("text before link") << "word.rtf" << "Mehr auf" << "" << "";
    QTest::newRow("text after link") << "word.rtf" << "." << "" << "";
    QTest::newRow("own colour kept") << "links.rtf" << "Beispiel" << "http://www.example.com/a?b=1" << "#008000";
    // A bookmark target appears as a "#" fragment, and a link without a colour of its own is shown
    // blue.
    QTest::newRow("bookmark link is blue") << "links.rtf" << "Regeln" << "#regeln" << "#0000ff";
    QTest::newRow("other field is plain") << "links.rtf" << "3" << "" << "";
    // The expected href carries a mailto: scheme that the visible text lacks.
    QTest::newRow("unquoted target") << "links.rtf" << "club@" << "mailto:club@example.org" << "#0000ff";
}

void RtfReaderTest::everyResultOfALinkIsAnchored()
{
    // One field whose instruction is a hyperlink holds 1000 result groups, each followed by plain
    // text that lies outside any result.
    QByteArray rtf = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://a\"}";
    for (int i = 0; i < 1000; ++i)
        rtf += "{\\fldrslt x}y";
    const auto doc = read(rtf + "}}");
    QVERIFY(doc);
    // 1000 x plus 1000 y makes 2000 characters, and characterCount also counts the final paragraph
    // separator, giving 2001.
    QCOMPARE(doc->characterCount(), 2001);
    QTextCursor cursor(doc.get());
    for (int i = 0; i < 2000; ++i) {
        // Position i + 1 reports character i: even i are the x of a result and must carry the
        // link, odd i are the y between results and must not.
        cursor.setPosition(i + 1);
        QCOMPARE(cursor.charFormat().anchorHref(), i % 2 == 0 ? QStringLiteral("http://a") : QString());
    }
}

void RtfReaderTest::hyperlinks()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, href);
    QFETCH(QString, color);
    const auto doc = load(file);
    QVERIFY(doc);
    const QTextCharFormat format = formatOf(*doc, text);
    // An empty expected href means the text must not be an anchor at all.
    QCOMPARE(format.isAnchor(), !href.isEmpty());
    QCOMPARE(format.anchorHref(), href);
    if (!href.isEmpty()) {
        // Links in these rows are always underlined; colour is only checked where a link is
        // expected.
        QVERIFY(format.fontUnderline());
        QCOMPARE(colorOf(format), color);
    }
}

void RtfReaderTest::pictures()
{
    const auto doc = load(QStringLiteral("picture.rtf"));
    QVERIFY(doc);
    const QList<QTextImageFormat> images = imagesOf(*doc);
    QCOMPARE(images.size(), 2); // the metafile alternative is passed over

    // The PNG, with its goal size of 1 x 0.75 inch, stretched to twice the width.
    QCOMPARE(images[0].width(), 192.0);
    QCOMPARE(images[0].height(), 72.0);
    // The image format's name is the URL under which the decoded QImage was registered, so reading
    // the resource back checks the pixel data, not just the placement.
    const QImage png = doc->resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    QCOMPARE(png.size(), QSize(4, 3));
    QCOMPARE(png.pixelColor(0, 0), QColor(0, 0, 255));
    QCOMPARE(png.pixelColor(3, 2), QColor(255, 0, 0));

    // The JPEG without a goal keeps its own size.
    QVERIFY(!images[1].hasProperty(QTextFormat::ImageWidth));
    QVERIFY(!images[1].hasProperty(QTextFormat::ImageHeight));
    const QImage jpeg = doc->resource(QTextDocument::ImageResource, QUrl(images[1].name())).value<QImage>();
    QCOMPARE(jpeg.size(), QSize(8, 6));
    // JPEG is lossy, so the middle pixel's green only has to be within 8 of 128.
    QVERIFY(qAbs(jpeg.pixelColor(4, 3).green() - 128) < 8);
}

void RtfReaderTest::picturePlacesOfNote_data()
{
    // A small PNG written as hex digits, the form that \pngblip data takes in RTF.
    const QByteArray png = "89504e470d0a1a0a0000000d49484452000000040000000308020000003b963991000000097048597300000ec400000ec401952b0e1b0000001c4944415408994dc6a1010000080320e6ff3fcfa824422b40eaccbb0560430303c3cf32390000000049454e44ae426082";
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("images");
    // A picture placed directly in the rtf group, without a group of its own, still shows.
    QTest::newRow("in the outermost group") << QByteArray("{\\rtf1 a\\pict\\pngblip " + png + "}") << u("a\xef\xbf\xbc") << 1;
    // Input that ends inside the picture group still places the picture read so far.
    QTest::newRow("cut before its end") << QByteArray("{\\rtf1 a{\\pict\\pngblip " + png) << u("a\xef\xbf\xbc") << 1;
    // A \* after \pict makes the group a skipped destination, so the picture and its data vanish.
    QTest::newRow("skipped by a star inside") << QByteArray("{\\rtf1 a{\\pict\\pngblip\\*\\foo " + png + "}b") << "ab" << 0;
    // Hidden text hides pictures as well.
    QTest::newRow("hidden") << QByteArray("{\\rtf1 a{\\v{\\pict\\pngblip " + png + "}}b}") << "ab" << 0;
    // Pictures inside a header are dropped together with the header.
    QTest::newRow("in a skipped destination") << QByteArray("{\\rtf1 a{\\header{\\pict\\pngblip " + png + "}}b}") << "ab" << 0;
    // The first \cell adds a tab, so the picture follows it in the same paragraph; the final
    // \cell\row adds nothing visible.
    QTest::newRow("in a cell") << QByteArray("{\\rtf1 a\\cell{\\pict\\pngblip " + png + "}\\cell\\row}") << u("a\t\xef\xbf\xbc") << 1;
}

void RtfReaderTest::picturePlacesOfNote()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(int, images);
    const auto doc = read(rtf);
    QVERIFY(doc);
    QCOMPARE(shownText(*doc), text);
    // The image count is checked as well as the text, so a replacement character without a picture
    // behind it fails.
    QCOMPARE(imagesOf(*doc).size(), images);
}

void RtfReaderTest::controlWords_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("escapes") << QByteArray("{\\rtf1 a\\{b\\}c\\\\d}") << "a{b}c\\d";
    QTest::newRow("special spaces and hyphens") << QByteArray("{\\rtf1 a\\~b\\-c\\_d}") << u("a\xc2\xa0" "b\xc2\xad" "c\xe2\x80\x91" "d");
    QTest::newRow("named characters") << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
                                      << u("\xe2\x80\x94\xe2\x80\x93\xe2\x80\xa2\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9c\xe2\x80\x9d");
    QTest::newRow("tab and line") << QByteArray("{\\rtf1 a\\tab b\\line c}") << u("a\tb\xe2\x80\xa8" "c");
    // Raw CR and LF bytes are source layout only and produce no text.
    QTest::newRow("line breaks in the source are no text") << QByteArray("{\\rtf1 a\r\nb\rc\nd}") << "abcd";
    // A backslash followed by a newline acts as \par.
    QTest::newRow("backslash newline is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    // Unknown control words are dropped, with or without numeric parameters, negative ones
    // included; each space after a parameter is its delimiter and is consumed.
    QTest::newRow("unknown words ignored") << QByteArray("{\\rtf1 \\foo\\bar12 x\\baz-3 y}") << "xy";
    // \* before an unknown word skips the whole group, nested groups included.
    QTest::newRow("unknown starred group skipped") << QByteArray("{\\rtf1 a{\\*\\unknown b{c}d}e}") << "ae";
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a\\v b\\v0 c}") << "ac";
    QTest::newRow("unicode skip count 0") << QByteArray("{\\rtf1\\uc0 \\u228 x}") << u("\xc3\xa4x");
    QTest::newRow("unicode fallback of hex bytes") << QByteArray("{\\rtf1\\uc1 \\u228\\'e4x}") << u("\xc3\xa4x");
    QTest::newRow("fallback ends with the group") << QByteArray("{\\rtf1\\uc3 {\\u228}xy}") << u("\xc3\xa4xy");
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-4064?}") << u("\xef\x80\xa0");
    // \bin4 takes the four bytes after its space as data, which here are the braces, backslash and
    // x, so the braces neither open nor close a group.
    QTest::newRow("binary data is no text") << QByteArray("{\\rtf1 a\\bin4 {}\\x b}") << "a b";
    // The two data bytes of \bin2 are the braces and do not close anything; the skipped group then
    // ends at the brace after b, so b is skipped too.
    QTest::newRow("binary data in skipped group") << QByteArray("{\\rtf1 a{\\*\\x \\bin2 }}b}c}") << "ac";
    // An unknown code page falls back to 1252 for \' escapes.
    QTest::newRow("unknown code page reads as 1252") << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e4\\'80}") << u("\xc3\xa4\xe2\x82\xac");
    QTest::newRow("raw 8-bit bytes") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \xe4\xf6}") << u("\xc3\xa4\xc3\xb6");
    // In a two-byte code page each pair of \' escapes forms one character.
    QTest::newRow("Japanese two-byte code page") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'93\\'fa}") << u("\xe3\x81\x82\xe6\x97\xa5");
    // A \par at the very end adds no empty paragraph.
    QTest::newRow("trailing paragraph mark") << QByteArray("{\\rtf1 a\\par}") << "a";
    // Only the last \par is dropped: this input gives a, an empty paragraph, b, and an empty
    // paragraph.
    QTest::newRow("empty paragraphs kept") << QByteArray("{\\rtf1 a\\par\\par b\\par\\par}") << "a\n\nb\n";
    // Anything after the closing brace of the rtf group is ignored.
    QTest::newRow("text after the end ignored") << QByteArray("{\\rtf1 a}b{c}") << "a";
    QTest::newRow("reserved characters replaced") << QByteArray("{\\rtf1 a\\u64976?\\u65532?\\u8233?\\u1?b}") << u("a\xef\xbf\xbd\xef\xbf\xbd b");
    QTest::newRow("lone surrogate replaced") << QByteArray("{\\rtf1 a\\u-10179?b}") << u("a\xef\xbf\xbd" "b");
    // Row definitions in groups of their own still give cells separated by a tab, and \row ends
    // the paragraph before C.
    QTest::newRow("table row of a later writer") << QByteArray("{\\rtf1 {\\trowd\\cellx100\\cellx200}\\pard\\intbl {A\\cell}{B\\cell}{\\trowd\\cellx100\\cellx200\\row}C}") << "A\tB\nC";
    // Page and section breaks each start a new paragraph in the text.
    QTest::newRow("page and section breaks") << QByteArray("{\\rtf1 a\\page b\\sect c}") << "a\nb\nc";
}

void RtfReaderTest::controlWords()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const auto doc = read(rtf);
    QVERIFY(doc);
    QCOMPARE(shownText(*doc), text);
}

void RtfReaderTest::notRichText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Hello");
    QTest::newRow("cut header") << QByteArray("{\\rt");
    QTest::newRow("upper case") << QByteArray("{\\RTF1 x}");
    QTest::newRow("other group") << QByteArray("{\\pict x}");
    // A byte order mark before the header counts as not RTF, as do an upper-case header and a
    // group other than rtf.
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\\rtf1 x}");
}

void RtfReaderTest::notRichText()
{
    QFETCH(QByteArray, bytes);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("keep me"));
    // A failed read must leave the document's previous contents as they were.
    QVERIFY(!ReadRtf(bytes, doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("keep me"));

    // Blanks before the header are allowed.
    QVERIFY(ReadRtf(QByteArray(" \t\r\n{\\rtf1 ok}"), doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("ok"));
}

void RtfReaderTest::unreadableFileLeavesDocument()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("keep me"));
    QVERIFY(!LoadRtfFile(fixture(QStringLiteral("no-such-file.rtf")), doc));
    QVERIFY(!LoadRtfFile(QStringLiteral(TALLIMO_FIXTURES "/rtf"), doc)); // a folder
    // Neither failure may clear or alter the document.
    QCOMPARE(doc.toPlainText(), QStringLiteral("keep me"));
}

void RtfReaderTest::replacesPreviousContents()
{
    QTextDocument doc;
    // Loading picture.rtf first leaves images and edits that the second load must remove.
    QVERIFY(LoadRtfFile(fixture(QStringLiteral("picture.rtf")), doc));
    QVERIFY(LoadRtfFile(fixture(QStringLiteral("table.rtf")), doc));
    QVERIFY(doc.toPlainText().startsWith(QStringLiteral("Vor der Tabelle")));
    QVERIFY(imagesOf(doc).isEmpty());
    // No undo step is offered after loading, so the first document cannot be brought back by undo.
    QVERIFY(!doc.isUndoAvailable());
}

void RtfReaderTest::hyperlinkTargets_data()
{
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("target");
    // Rtf::hyperlinkTarget is checked directly on field instructions; an empty result means the
    // instruction is not a hyperlink.
    QTest::newRow("quoted") << " HYPERLINK \"http://a.b/c d\" " << "http://a.b/c d";
    QTest::newRow("lower case word") << "hyperlink \"x\"" << "x";
    // \o takes the quoted tooltip after it, so the next quoted string is the target.
    QTest::newRow("tooltip switch") << "HYPERLINK \\o \"tip\" \"http://a\"" << "http://a";
    QTest::newRow("place only") << "HYPERLINK \\l \"top\"" << "#top";
    // The place named by \l is appended to the address after a #.
    QTest::newRow("address and place") << "HYPERLINK \"a.htm\" \\l \"x\"" << "a.htm#x";
    // An unclosed quote takes the rest of the instruction as the target.
    QTest::newRow("unclosed quote") << "HYPERLINK \"http://a" << "http://a";
    QTest::newRow("other field") << "PAGE \\* MERGEFORMAT" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no target") << "HYPERLINK" << "";
}

void RtfReaderTest::hyperlinkTargets()
{
    QFETCH(QString, instruction);
    QFETCH(QString, target);
    QCOMPARE(Rtf::hyperlinkTarget(instruction), target);
}

void RtfReaderTest::malformedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text"); // what must be shown

    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 a{\\b b{\\i c") << "abc";
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}}}") << "a";
    // A hex escape cut after one digit keeps that digit as text, and an escape with non-hex
    // characters keeps them as text.
    QTest::newRow("cut in hex escape") << QByteArray("{\\rtf1 a\\'4") << "a4";
    QTest::newRow("bad hex escape") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    QTest::newRow("cut after backslash") << QByteArray("{\\rtf1 a\\") << "a";
    // An unfinished control word at the end of input is dropped.
    QTest::newRow("cut in control word") << QByteArray("{\\rtf1 a\\fs") << "a";
    QTest::newRow("minus without digits is text") << QByteArray("{\\rtf1 a\\fs-") << "a-";
    QTest::newRow("cut after unicode") << QByteArray("{\\rtf1 a\\u") << "a";
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\uc999999999999 \\fs99999999999999999999\\li-99999999999\\cf88888888888"
                                                "\\f77777777777\\sa99999999999 \\u99999999999 a}") << "";
    QTest::newRow("huge numbers then text") << QByteArray("{\\rtf1 \\fs99999999999999999999\\li-99999999999\\cf88888888888 a}") << "a";
    QTest::newRow("long control word") << QByteArray("{\\rtf1 \\" + QByteArray(100000, 'b') + " a}") << "a";
    QTest::newRow("long parameter") << QByteArray("{\\rtf1 \\fs" + QByteArray(100000, '9') + " a}") << "a";
    // Groups nested 200000 deep pass a depth limit, so the x inside is lost while the text around
    // them stays; the next row's 998 inner groups still show their text.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 a" + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "b}") << "ab";
    QTest::newRow("nesting at the limit") << QByteArray("{\\rtf1 " + QByteArray(998, '{') + "x" + QByteArray(998, '}') + "}") << "x";
    // A \bin length beyond the input takes every remaining byte, so xyz is not shown.
    QTest::newRow("huge binary length") << QByteArray("{\\rtf1 a\\bin999999999 xyz}") << "a";
    // A negative \bin length is ignored and b reads as text.
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    QTest::newRow("picture without data") << QByteArray("{\\rtf1 a{\\pict\\pngblip}b}") << "ab";
    QTest::newRow("picture of garbage") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47deadbeef}b}") << "ab";
    QTest::newRow("cut picture") << QByteArray("{\\rtf1 a{\\pict\\jpegblip ffd8ffe0") << "a";
    // Picture data that does not decode gives no image and no replacement character.
    QTest::newRow("picture in picture") << QByteArray("{\\rtf1 a{\\pict{\\pict\\pngblip 00}\\pngblip 00}b}") << "ab";
    // Picture data given as eight \bin bytes that are not a whole image gives no image either.
    QTest::newRow("binary picture") << QByteArray("{\\rtf1 a{\\pict\\pngblip\\bin8 \x89PNG\r\n\x1a\n}b}") << "ab";
    // A hyperlink field with no result shows nothing of its own.
    QTest::newRow("field without result") << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x\"}}b}") << "ab";
    // A result group outside any field is plain text.
    QTest::newRow("result without field") << QByteArray("{\\rtf1 a{\\fldrslt b}c}") << "abc";
    // An instruction group outside any field is still hidden.
    QTest::newRow("instruction without field") << QByteArray("{\\rtf1 a{\\fldinst b}c}") << "ac";
    QTest::newRow("star at the top") << QByteArray("{\\rtf1\\*\\foo a}") << "a";
    // Font entries written without their own groups still set their character set, so \'e8 in \f1
    // reads in character set 238.
    QTest::newRow("font table without groups") << QByteArray("{\\rtf1{\\fonttbl\\f0 A;\\f1\\fcharset238 B}\\f1 \\'e8}") << u("\xc4\x8d");
    QTest::newRow("colour table entries without end") << QByteArray("{\\rtf1{\\colortbl\\red300\\green-4\\blue9}\\cf0 a}") << "a";
    // Colour indices beyond the table are ignored rather than read out of range.
    QTest::newRow("colour index out of range") << QByteArray("{\\rtf1{\\colortbl;}\\cf5\\cb9\\highlight7 a}") << "a";
    QTest::newRow("cells without row") << QByteArray("{\\rtf1 a\\cell b\\cell") << "a\tb";
    // The explicit length 16 keeps the embedded NUL, which would otherwise end the string; both
    // the raw and the escaped NUL are dropped.
    QTest::newRow("NUL bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 16) << "abc";
    QTest::newRow("cut in the list table") << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'02\\'00") << "";
    QTest::newRow("cut in a numbering") << QByteArray("{\\rtf1 a{\\*\\pn\\pnlvlblt{\\pntxtb x") << "a";
    // Even unclosed, the list text and everything after it are shown.
    QTest::newRow("list text not closed") << QByteArray("{\\rtf1{\\listtext 1.\\tab One") << "1.\tOne";
    // List words outside their tables have no effect on the text.
    QTest::newRow("list words outside their tables")
        << QByteArray("{\\rtf1 a\\listlevel\\levelnfc3\\listid5\\listoverride\\pnlvlblt\\pntxtb{\\leveltext x}{\\pntxta y}b}") << "ab";
    QTest::newRow("huge tab and spacing values") << QByteArray("{\\rtf1\\tx99999999999\\sl-99999999999\\deftab99999999999 a}") << "a";
}

void RtfReaderTest::malformedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const auto doc = read(rtf);
    QVERIFY(doc);
    QCOMPARE(shownText(*doc), text);
}

void RtfReaderTest::formerCrashes()
{
    // Inputs the fuzzer once found faults with; each must read without harm.
    const QDir dir(QStringLiteral(TALLIMO_FIXTURES "/rtf"));
    // Only files named crash-*.rtf are read.
    const QStringList files = dir.entryList({QStringLiteral("crash-*.rtf")}, QDir::Files);
    // An empty match would pass without checking anything, so at least one file must exist.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QTextDocument doc;
        QVERIFY2(LoadRtfFile(dir.filePath(name), doc), qPrintable(name));
        // Every image placed must have a decodable resource behind it; a null QImage would be a
        // placement without data.
        for (const QTextImageFormat &image : imagesOf(doc))
            QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().isNull());
    }
}

void RtfReaderTest::oversizedPictureIsLeftOut()
{
    // A valid PNG header claiming 20000 x 20000 pixels.
    const QByteArray png = "89504e470d0a1a0a0000000d4948445200004e2000004e2008020000006c12d16e"
                           "0000000c49444154789c6360a03d00000064000186643c35";
    // A picture whose header claims such a size must be refused, leaving the text around it.
    const auto doc = read("{\\rtf1 a{\\pict\\pngblip " + png + "}b}");
    QVERIFY(doc);
    QCOMPARE(doc->toPlainText(), QStringLiteral("ab"));
    QVERIFY(imagesOf(*doc).isEmpty());
}

namespace {

// A font table with a text font, the Symbol and the Wingdings font.
const QByteArray Fonts = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
                         "{\\f2\\fnil\\fcharset2 Wingdings;}{\\f3\\fmodern\\fcharset0 Courier New;}}";

// A list table as word processors write it: list 10 with a bullet level (Symbol), a level
// "a)" and a level "%2.%3"; list 20 numbered "1." from 3; \ls1 and \ls2 stand for them.
const QByteArray ListTables =
    "{\\*\\listtable"
    "{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelstartat1\\levelfollow0{\\leveltext\\leveltemplateid5\\'01\\u-3913 ?;}"
    "{\\levelnumbers;}\\f1\\fi-360\\li720}"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'02\\'01);}{\\levelnumbers\\'01;}\\fi-360\\li1440}"
    "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'04\\'01.\\'02.;}{\\levelnumbers\\'01\\'03;}\\fi-360\\li2160}"
    "{\\listname ;}\\listid10}"
    "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelstartat3\\levelfollow1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid20}}"
    "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}{\\listoverride\\ls2\\listid20}}";

// Wraps a body in an rtf group with code page 1252, default font \f0, the fonts above and both
// list tables, so bodies can use \f1 to \f3 and \ls1 and \ls2.
QByteArray rtfWith(const QByteArray &body) { return "{\\rtf1\\ansi\\ansicpg1252\\deff0" + Fonts + ListTables + body + "}"; }

} // namespace

void RtfReaderTest::lists_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Simple lists (\pn), as the small word processors write them: the bullet as text in
    // \pntext, and how to make it in \pn.
    QTest::newRow("bullets given and described")
        << rtfWith("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720 One\\par"
                   "{\\pntext\\f1\\'B7\\tab}Two\\par\\pard After")
        << u("\xe2\x80\xa2\tOne\n\xe2\x80\xa2\tTwo\nAfter");
    // Without \pntext the marker is built from \pn: its \pntxtb text in the Symbol font and a tab,
    // repeated on each paragraph until \pard.
    QTest::newRow("bullets only described")
        << rtfWith("{\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li720 One\\par Two\\par\\pard After")
        << u("\xe2\x80\xa2\tOne\n\xe2\x80\xa2\tTwo\nAfter");
    QTest::newRow("bullet without its character")
        << rtfWith("{\\*\\pn\\pnlvlblt}One") << u("\xe2\x80\xa2\tOne");
    QTest::newRow("numbers given and described")
        << rtfWith("{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720 One\\par"
                   "{\\pntext\\f0 2.\\tab}Two\\par")
        << "1.\tOne\n2.\tTwo";
    // \pnstart1 and \pndec number from 1, each paragraph counting on from the last, with \pntxta
    // after the number.
    QTest::newRow("numbers only described")
        << rtfWith("{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta.}}One\\par Two\\par Three")
        << "1.\tOne\n2.\tTwo\n3.\tThree";
    // Repeating the same \pn description on a later paragraph continues the count rather than
    // restarting it.
    QTest::newRow("numbering described again for each paragraph")
        << rtfWith("{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta.}}One\\par{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta.}}Two")
        << "1.\tOne\n2.\tTwo";
    // After \pard and an unnumbered paragraph, the same description starts again at 1.
    QTest::newRow("a new list starts again")
        << rtfWith("{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta.}}One\\par Two\\par\\pard Text\\par"
                   "{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta.}}Three")
        << "1.\tOne\n2.\tTwo\nText\n1.\tThree";
    // \pnucltr counts in capital letters and goes on past Z: start 26 gives Z, then 27 gives AA,
    // with \pntxtb and \pntxta around each.
    QTest::newRow("letters, text before and after")
        << rtfWith("{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart26{\\pntxtb (}{\\pntxta )}}Z\\par A")
        << "(Z)\tZ\n(AA)\tA";
    // \pnlcrm gives lower-case roman numerals; start 3 gives iii, then iv.
    QTest::newRow("roman numbers")
        << rtfWith("{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart3{\\pntxta .}}c\\par d") << "iii.\tc\niv.\td";
    // \pnlvlcont marks a continued paragraph, which shows no marker.
    QTest::newRow("continued paragraph shows none")
        << rtfWith("{\\*\\pn\\pnlvlcont}Text") << "Text";
    // The \* inside the \pn group skips it like any unknown destination, so no numbering takes
    // effect.
    QTest::newRow("numbering in a skipped group is none")
        << rtfWith("{\\*\\pn\\pnlvlbody\\*\\foo}Text") << "Text";

    // Lists of the list table (\ls, \ilvl), as the large word processors write them.
    QTest::newRow("list text given")
        << rtfWith("{\\listtext\\pard\\plain\\f1 \\'b7\\tab}\\pard\\fi-360\\li720\\ls1 One\\par"
                   "{\\listtext\\pard\\plain\\f1 \\'b7\\tab}Two\\par\\pard After")
        << u("\xe2\x80\xa2\tOne\n\xe2\x80\xa2\tTwo\nAfter");
    // Without \listtext the marker comes from list 10's level 0 through \ls1, followed by a tab as
    // \levelfollow0 gives.
    QTest::newRow("list text not given")
        << rtfWith("\\pard\\fi-360\\li720\\ls1 One\\par Two") << u("\xe2\x80\xa2\tOne\n\xe2\x80\xa2\tTwo");
    // Each level keeps its own count: two level-1 items give a) and b), level 2 shows the current
    // level-1 letter before its own number as b.1., and a return to level 0 restarts level 1 at
    // a).
    QTest::newRow("levels count on their own")
        << rtfWith("\\pard\\ls1\\ilvl1 x\\par y\\par\\ilvl2 z\\par\\ilvl0 w\\par\\ilvl1 v")
        << u("a)\tx\nb)\ty\nb.1.\tz\n\xe2\x80\xa2\tw\na)\tv");
    // List 20 starts at 3, and its \levelfollow1 puts a space, not a tab, after the number.
    QTest::newRow("start number, a space after it")
        << rtfWith("\\pard\\ls2 One\\par Two") << "3. One\n4. Two";
    // A level past the last defined one uses the last, here list 20's only level.
    QTest::newRow("level beyond the list's last")
        << rtfWith("\\pard\\ls2\\ilvl8 One") << "3. One";
    // When \listtext and \pntext both give a marker, only the first shows and no further marker is
    // generated.
    QTest::newRow("list text and simple list text: the first only")
        << rtfWith("{\\listtext\\f1 \\'b7\\tab}{\\pntext\\f1 \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\ls1 One")
        << u("\xe2\x80\xa2\tOne");
    // \ls9 has no override, so only the given \listtext marks the first paragraph and nothing
    // marks the second.
    QTest::newRow("list text of an unknown list")
        << rtfWith("{\\listtext 7.\\tab}\\pard\\ls9 One\\par Two") << "7.\tOne\nTwo";
    QTest::newRow("list text of no list")
        << rtfWith("{\\listtext -\\tab}One") << "-\tOne";
    // An empty paragraph still shows and counts its number, so the next one is 4.
    QTest::newRow("empty list paragraph shows its number")
        << rtfWith("\\pard\\ls2\\par Two") << "3. \n4. Two";
    QTest::newRow("hidden list paragraph is not counted")
        << rtfWith("\\pard\\ls2 {\\v One}Two") << "3. Two";
    // \pard drops \ls, so Two has no marker.
    QTest::newRow("pard ends the list")
        << rtfWith("\\pard\\ls2 One\\par\\pard Two") << "3. One\nTwo";
    // A \leveltext without a length byte gives no marker and no tab.
    QTest::newRow("list text without its length")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext}}\\listid1}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1 One}")
        << "One";
    // The length byte claims 9 characters, but only the level-0 placeholder precedes the ;, so the
    // marker is the decimal number 1 from the default start.
    QTest::newRow("list text longer than it says")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'09\\'00;}}\\listid1}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1 One}")
        << "1\tOne";
    // Twelve levels are given and \ilvl11 asks for the last; every level has the same text, so the
    // marker reads 1.
    QTest::newRow("list table with too many levels")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list" + QByteArray("{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}").repeated(12)
                      + "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1\\ilvl11 One}")
        << "1.\tOne";
    // Level 1's text includes level 0's number, which was never counted; it shows level 0's start
    // value 4, giving 4.1.
    QTest::newRow("a level number of a level not begun")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat4{\\leveltext\\'01x;}}"
                      "{\\listlevel\\levelnfc0{\\leveltext\\'04\\'00.\\'01.;}}\\listid1}}"
                      "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\ls1\\ilvl1 One}")
        << "4.1.\tOne";
}

void RtfReaderTest::lists()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const auto doc = read(rtf);
    QVERIFY(doc);
    QCOMPARE(shownText(*doc), text);
}

void RtfReaderTest::listMarkerTakesItsListsFont_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("family");
    // \pnf3 gives the marker Courier New.
    QTest::newRow("simple list") << rtfWith("{\\*\\pn\\pnlvlblt\\pnf3{\\pntxtb o}}\\ul One") << "Courier New";
    // List 10's level 1 sets no font, so its marker takes the paragraph's \f3.
    QTest::newRow("list table") << rtfWith("\\pard\\ls1\\ilvl1\\f3\\ul One") << "Courier New";
    // Level 0 is in Symbol, and its bullet, made Unicode, shows in the default font Arial.
    QTest::newRow("symbol font shows in the document's font") << rtfWith("\\pard\\ls1\\f3\\ul One") << "Arial";
    // List 20's level sets no font either, so the marker takes the text's \f3.
    QTest::newRow("list level without a font") << rtfWith("\\pard\\ls2\\f3\\ul One") << "Courier New";
}

void RtfReaderTest::listMarkerTakesItsListsFont()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, family);
    const auto doc = read(rtf);
    QVERIFY(doc);
    QTextCursor cursor(doc.get());
    // Position 1 reports the first character, which is the marker.
    cursor.setPosition(1);
    QCOMPARE(familyOf(cursor.charFormat()), family);
    QVERIFY(!cursor.charFormat().fontUnderline()); // the marker is not the text's
    // The underline belongs to the text that follows the marker.
    QVERIFY(formatOf(*doc, QStringLiteral("One")).fontUnderline());
}

void RtfReaderTest::symbolFonts_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family"); // characters made Unicode show in the document's font
    QTest::newRow("Symbol bullet as a byte") << rtfWith("\\f1 \\'b7") << u("\xe2\x80\xa2") << "Arial";
    QTest::newRow("Symbol bullet as Unicode") << rtfWith("\\f1\\uc1 \\u-3913 ?") << u("\xe2\x80\xa2") << "Arial";
    // Plain letters in the Symbol font become Greek letters.
    QTest::newRow("Symbol Greek letters") << rtfWith("\\f1 abpW") << u("\xce\xb1\xce\xb2\xcf\x80\xce\xa9") << "Arial";
    QTest::newRow("Symbol arrow and degree") << rtfWith("\\f1 \\'ae\\'b0") << u("\xe2\x86\x92\xc2\xb0") << "Arial";
    QTest::newRow("Wingdings square and check") << rtfWith("\\f2 \\'a7\\'fc") << u("\xe2\x96\xaa\xe2\x9c\x94") << "Arial";
    QTest::newRow("Wingdings unknown stays") << rtfWith("\\f2 A") << "A" << "Arial";
    QTest::newRow("real Unicode in a symbol font") << rtfWith("\\f1\\uc0 \\u8226") << u("\xe2\x80\xa2") << "Arial";
    // The same byte in the text font f0 reads in code page 1252 and is not treated as a symbol.
    QTest::newRow("text font keeps its middle dot") << rtfWith("\\f0 \\'b7") << u("\xc2\xb7") << "Arial";
    // Symbol is only mapped when declared with \fcharset2; with \fcharset0 the byte reads as code
    // page 1252 and the family stays Symbol.
    QTest::newRow("Symbol name without the symbol character set")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset0 Symbol;}}\\f0 a\\'b7}") << u("a\xc2\xb7") << "Symbol";
    // A symbol-set font other than Symbol and Wingdings keeps its own family, and its characters
    // are not turned into other symbols.
    QTest::newRow("other symbol font keeps its bytes")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset2 Webdings;}}\\f0 a\\'80\\u-3937 ?}") << u("a\xc2\x80\xc2\x9f") << "Webdings";
}

void RtfReaderTest::symbolFonts()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QString, family);
    const auto doc = read(rtf);
    QVERIFY(doc);
    QCOMPARE(shownText(*doc), text);
    QTextCursor cursor(doc.get());
    // characterCount includes the closing paragraph separator, so characterCount() - 1 is the
    // position just after the last character, whose format the cursor reports.
    cursor.setPosition(doc->characterCount() - 1);
    QCOMPARE(familyOf(cursor.charFormat()), family);
}

void RtfReaderTest::foregroundColours_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("color"); // of "x"; empty: no colour set, the text's own
    // Entry 0 is empty, the automatic colour; entry 1 is blue and entry 2 black.
    const QByteArray table = "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green0\\blue0;}";
    QTest::newRow("pure blue") << QByteArray("{\\rtf1" + table + "\\cf1\\b\\ul x}") << "#0000ff";
    // \cf0 picks the automatic entry, which sets no colour at all.
    QTest::newRow("automatic colour") << QByteArray("{\\rtf1" + table + "\\cf1 a\\cf0 x}") << "";
    // \cf without a number acts as \cf0.
    QTest::newRow("cf without number") << QByteArray("{\\rtf1" + table + "\\cf1 a\\cf x}") << "";
    // Black from the table is set explicitly, unlike the automatic colour.
    QTest::newRow("black is a colour") << QByteArray("{\\rtf1" + table + "\\cf2 x}") << "#000000";
    QTest::newRow("plain ends the colour") << QByteArray("{\\rtf1" + table + "\\cf1 a\\plain x}") << "";
    QTest::newRow("group ends the colour") << QByteArray("{\\rtf1" + table + "{\\cf1 a}x}") << "";
    QTest::newRow("no colour table") << QByteArray("{\\rtf1\\cf1 x}") << "";
    // Without a leading empty entry, index 0 is the first colour given.
    QTest::newRow("table without the automatic entry")
        << QByteArray("{\\rtf1{\\colortbl\\red0\\green0\\blue255;}\\cf0 x}") << "#0000ff";
    // The second table replaces the first, so index 1 now means red.
    QTest::newRow("later colour table replaces")
        << QByteArray("{\\rtf1" + table + "{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 x}") << "#ff0000";
}

void RtfReaderTest::foregroundColours()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, color);
    const auto doc = read(rtf);
    QVERIFY(doc);
    QCOMPARE(colorOf(formatOf(*doc, QStringLiteral("x"))), color);
}

void RtfReaderTest::tabStops_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QList<qreal>>("positions"); // from where the first line begins
    QTest::addColumn<QList<int>>("types");
    QTest::newRow("none") << QByteArray("{\\rtf1 a\\tab b}") << QList<qreal>{} << QList<int>{};
    // 1440, 2880, 4320 and 5760 twips are 96, 192, 288 and 384; each \tq word applies only to the
    // next \tx.
    QTest::newRow("left, right, centred, decimal")
        << QByteArray("{\\rtf1\\tx1440\\tqr\\tx2880\\tqc\\tx4320\\tqdec\\tldot\\tx5760 a}")
        << QList<qreal>{96, 192, 288, 384}
        << QList<int>{QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab, QTextOption::DelimiterTab};
    // Stops come out sorted, and a repeated position appears once.
    QTest::newRow("in any order") << QByteArray("{\\rtf1\\tx2880\\tx1440\\tx2880 a}") << QList<qreal>{96, 192}
                                  << QList<int>{QTextOption::LeftTab, QTextOption::LeftTab};
    // Stops count from the first line's start, 720 + 360 = 1080 twips: 2160 becomes 1080 twips,
    // 72, and 720 lies before that start and is dropped.
    QTest::newRow("from the first line's indent")
        << QByteArray("{\\rtf1\\li720\\fi360\\tx720\\tx2160 a}") << QList<qreal>{72} << QList<int>{QTextOption::LeftTab};
    // The first line starts at 720 - 360 = 360 twips, and the hanging indent at 720 adds a left
    // stop 360 twips, 24, further on.
    QTest::newRow("a hanging indent is a stop")
        << QByteArray("{\\rtf1\\fi-360\\li720 a}") << QList<qreal>{24} << QList<int>{QTextOption::LeftTab};
    // 540 - 360 = 180 twips gives 12, the indent gives 24, and 1440 - 360 = 1080 gives 72.
    QTest::newRow("hanging indent among stops")
        << QByteArray("{\\rtf1\\fi-360\\li720\\tx540\\tx1440 a}") << QList<qreal>{12, 24, 72}
        << QList<int>{QTextOption::LeftTab, QTextOption::LeftTab, QTextOption::LeftTab};
    // A given stop at the indent position takes the place of the added one and keeps its right
    // type.
    QTest::newRow("stop at the hanging indent") << QByteArray("{\\rtf1\\fi-360\\li720\\tqr\\tx720 a}") << QList<qreal>{24}
                                                << QList<int>{QTextOption::RightTab};
    // \pard clears the stops, so the second paragraph has none.
    QTest::newRow("pard clears") << QByteArray("{\\rtf1\\tx1440 a\\par\\pard b}") << QList<qreal>{} << QList<int>{};
    // \tb makes a bar tab and uses up the \tqr before it, so 2880 is a plain left stop at 192.
    QTest::newRow("bar tab is no stop") << QByteArray("{\\rtf1\\tqr\\tb1440\\tx2880 a}") << QList<qreal>{192}
                                        << QList<int>{QTextOption::LeftTab};
    QByteArray many = "{\\rtf1";
    // Stops are written from i = 200 down to 1, each at i * 15 twips, which is i units.
    for (int i = 200; i >= 1; --i)
        many += "\\tx" + QByteArray::number(i * 15);
    QList<qreal> kept; // the first 64 given
    // The first 64 given are 200 down to 137; these are kept and come out ascending.
    for (int i = 137; i <= 200; ++i)
        kept.append(i);
    QTest::newRow("kept to a number") << QByteArray(many + " a}") << kept << QList<int>(64, QTextOption::LeftTab);
}

void RtfReaderTest::tabStops()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QList<qreal>, positions);
    QFETCH(QList<int>, types);
    const auto doc = read(rtf);
    QVERIFY(doc);
    // Only the last paragraph is checked; in pard clears that is the paragraph after \pard.
    const QList<QTextOption::Tab> tabs = doc->lastBlock().blockFormat().tabPositions();
    QCOMPARE(tabs.size(), positions.size());
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        QCOMPARE(tabs[i].position, positions[i]);
        QCOMPARE(int(tabs[i].type), types[i]);
    }
}

void RtfReaderTest::textAfterABulletStartsAtTheIndent()
{
    // Laid out, the text after a bullet and its tab lines up with the paragraph's next line.
    const auto doc = read(rtfWith("{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li1440\\tx360\\tx2880 "
                                  "Text\\line More\\tab x}"));
    QVERIFY(doc);
    // A fixed width and the documentSize call force layout, so the block's QTextLayout holds lines
    // to measure.
    doc->setTextWidth(800);
    doc->documentLayout()->documentSize();
    const QTextBlock block = doc->firstBlock();
    QTextLayout *layout = block.layout();
    // \line breaks the paragraph into two lines inside one block.
    QCOMPARE(layout->lineCount(), 2);
    const QString text = block.text();
    const qreal textX = layout->lineAt(0).cursorToX(text.indexOf(QStringLiteral("Text")));
    const qreal moreX = layout->lineAt(1).cursorToX(text.indexOf(QStringLiteral("More")));
    QCOMPARE(textX, moreX);
    // \li1440 is 96; the bullet sits at the first line's start, 1440 - 360 = 1080 twips, 72, and
    // its tab reaches the hanging-indent stop at 96, where the second line begins too.
    QCOMPARE(moreX, 96.0);
    QCOMPARE(layout->lineAt(0).cursorToX(0), 72.0);
}

void RtfReaderTest::lineSpacing_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("type");
    QTest::addColumn<qreal>("height");
    QTest::newRow("single") << QByteArray("{\\rtf1 a}") << int(QTextBlockFormat::SingleHeight) << 0.0;
    // \slmult1 makes \sl a multiple of 240 twips: 276 / 240 = 1.15, stored as 115 percent.
    QTest::newRow("multiple") << QByteArray("{\\rtf1\\sl276\\slmult1 a}") << int(QTextBlockFormat::ProportionalHeight) << 115.0;
    // \slmult0 with a positive \sl is a minimum: 360 / 15 = 24.
    QTest::newRow("at least") << QByteArray("{\\rtf1\\sl360\\slmult0 a}") << int(QTextBlockFormat::MinimumHeight) << 24.0;
    // A negative \sl means exactly that height: 300 / 15 = 20.
    QTest::newRow("exactly") << QByteArray("{\\rtf1\\sl-300 a}") << int(QTextBlockFormat::FixedHeight) << 20.0;
    // 99999 / 240 would be over 41000 percent; the height is capped at 1000.
    QTest::newRow("multiple kept in bounds") << QByteArray("{\\rtf1\\sl99999\\slmult1 a}") << int(QTextBlockFormat::ProportionalHeight) << 1000.0;
    // \pard resets the spacing to single.
    QTest::newRow("pard resets") << QByteArray("{\\rtf1\\sl480\\slmult1\\pard a}") << int(QTextBlockFormat::SingleHeight) << 0.0;
}

void RtfReaderTest::lineSpacing()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, type);
    QFETCH(qreal, height);
    const auto doc = read(rtf);
    QVERIFY(doc);
    const QTextBlockFormat format = doc->firstBlock().blockFormat();
    QCOMPARE(format.lineHeightType(), type);
    QCOMPARE(format.lineHeight(), height);
}

void RtfReaderTest::pageBreaks_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("breakBefore"); // per paragraph
    // \page ends the paragraph and gives the next one a break before it.
    QTest::newRow("page") << QByteArray("{\\rtf1 a\\page b\\par c}") << "a\nb\nc" << QList<bool>{false, true, false};
    QTest::newRow("page after a paragraph") << QByteArray("{\\rtf1 a\\par\\page b\\par c}") << "a\n\nb\nc"
                                            << QList<bool>{false, false, true, false};
    QTest::newRow("page before the last paragraph") << QByteArray("{\\rtf1\\qc a\\page b}") << "a\nb" << QList<bool>{false, true};
    // \page at the very end adds no paragraph and no break.
    QTest::newRow("page at the end") << QByteArray("{\\rtf1 a\\page}") << "a" << QList<bool>{false};
    // \pagebb sets the break on b's paragraph, and \pard clears it again for c.
    QTest::newRow("paragraph property") << QByteArray("{\\rtf1 a\\par\\pagebb b\\par\\pard c}") << "a\nb\nc"
                                        << QList<bool>{false, true, false};
    // \sect starts a paragraph but sets no page break.
    QTest::newRow("section is no page") << QByteArray("{\\rtf1 a\\sect b}") << "a\nb" << QList<bool>{false, false};
    // A \page in a skipped group has no effect.
    QTest::newRow("page in a skipped group") << QByteArray("{\\rtf1 a{\\*\\x \\page}\\par b}") << "a\nb" << QList<bool>{false, false};
}

void RtfReaderTest::pageBreaks()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QList<bool>, breakBefore);
    const auto doc = read(rtf);
    QVERIFY(doc);
    QCOMPARE(shownText(*doc), text);
    QList<bool> breaks;
    // Masking with AlwaysBefore keeps other policy bits out of the comparison.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        breaks.append(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    QCOMPARE(breaks, breakBefore);
}

void RtfReaderTest::defaultTabStops()
{
    const auto plain = read("{\\rtf1 a}");
    QVERIFY(plain);
    QCOMPARE(plain->defaultTextOption().tabStopDistance(), 48.0); // half an inch
    const auto set = read("{\\rtf1\\deftab1440 a}");
    QVERIFY(set);
    // \deftab1440 is one inch, 96 units.
    QCOMPARE(set->defaultTextOption().tabStopDistance(), 96.0);
    // Zero and negative \deftab values are ignored, so the distance stays at 720 twips, 48.
    const auto bad = read("{\\rtf1\\deftab0\\deftab-5 a}");
    QVERIFY(bad);
    QCOMPARE(bad->defaultTextOption().tabStopDistance(), 48.0);
}

// Creates the application object and runs every private slot, and each X slot once per row of its
// X_data table.
QTEST_MAIN(RtfReaderTest)
#include "test_rtf_reader.moc"
