/*
 * Reads RTF bytes into a QTextDocument through a single cursor. RtfParser walks the input once:
 * braces push and pop Group states, each copied from its parent so that properties end with their
 * group; backslashes start control words and symbols; other bytes are text. Each group's
 * Destination routes what it reads: text goes through raw bytes (m_bytes), then decoded characters
 * (m_text), and is inserted a run at a time with a cached character format. Font, colour, list and
 * field data fill tables that later text uses. A paragraph's format is set when its break comes;
 * ReadRtf clears the document and turns undo off for the parse.
 */
#include "platform/RtfReader.h"

#include "platform/RtfCodePages.h"
#include "platform/RtfSymbolFonts.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// Where a group's bytes and characters go. It is set by destination words and inherited by inner
// groups.
enum class Destination {
    Text,
    FontTable,
    ColorTable,
    Picture,
    FieldInstruction,
    Numbering,      // \pn: how the paragraphs of a simple list are numbered
    NumberingText,  // \pntxtb, \pntxta: text before and after that number
    ListTable,      // \listtable: the lists that \ls paragraphs belong to
    LevelText,      // \leveltext of a list level
    ListOverrides,  // \listoverridetable: which list each \ls number means
};

// Character formatting of a group. Equality decides when buffered text must be flushed as a
// separate run, and when the cached QTextCharFormat can be reused.
struct CharProps
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int font = -1;        // index into the font table; -1 is the default font
    // Half points: 24 is 12 pt, since charFormat divides by 2.
    int halfPoints = 24;
    int foreground = -1;  // index into the colour table; -1 is automatic
    int background = -1;
    int vertical = 0;     // 1 superscript, -1 subscript
    int link = -1;        // index into the link targets
    bool operator==(const CharProps &) const = default;
};

struct TabStop
{
    int position = 0; // twips from the left margin
    QTextOption::TabType type = QTextOption::LeftTab;
    bool operator==(const TabStop &) const = default;
};

// Paragraph formatting of a group. Equality lets setBlockProps skip setting a format the block
// already has.
struct ParaProps
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0; // twips
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    int lineSpacing = 0; // \sl: 0 single, > 0 at least, < 0 exactly (twips)
    bool lineMultiple = false; // \slmult1: lineSpacing is in 240ths of a line
    bool pageBreakBefore = false;
    QList<TabStop> tabs; // in order of position
    int numbering = -1;  // index into the numberings of \pn
    int listOverride = 0; // \ls: the list of the paragraph; 0 is none
    int listLevel = 0;    // \ilvl
    bool operator==(const ParaProps &) const = default;
};

// Parser state of one brace level. openGroup copies the enclosing group's state, so a property set
// inside a group is gone once that group closes.
struct Group
{
    Destination destination = Destination::Text;
    CharProps chars;
    ParaProps para;
    int unicodeSkip = 1;  // \uc: fallback characters after each \u
    int field = -1;       // index into the field instructions
    bool starred = false; // \* seen: an unknown destination word skips the group
    bool listMarker = false; // inside \pntext or \listtext: the bullet or number as written
    bool textAfter = false;  // a NumberingText group holds the text after the number
};

enum class NumberFormat { Decimal, UpperRoman, LowerRoman, UpperLetter, LowerLetter, Bullet, None };

// The numbering of a simple list (\pn).
struct Numbering
{
    // Continue shows no marker at all.
    enum Kind { Bullet, Number, Continue } kind = Number;
    NumberFormat format = NumberFormat::Decimal;
    int start = 1;
    int font = -1;
    QString before;
    QString after;
    int next = 0; // the number of the next paragraph; 0 before the first
    // Compares everything but the running count, so the same \pn repeated on the next paragraph is
    // recognised as the same list.
    bool sameAs(const Numbering &o) const
    {
        return kind == o.kind && format == o.format && start == o.start && font == o.font && before == o.before
               && after == o.after;
    }
};

// One level of a list of the list table.
struct ListLevel
{
    NumberFormat format = NumberFormat::Decimal;
    int start = 1;
    int follow = 0; // 0 a tab after the number, 1 a space, 2 nothing
    int font = -1;
    QString text;   // its first character is the length; characters below 9 stand for level numbers
    int count = 0;  // the current number; 0 while the level has not begun
};

struct ListDefinition
{
    int id = 0;
    QList<ListLevel> levels;
};

struct FontEntry
{
    QString name;
    // -1 when the font gives none; its text then uses the document's code page.
    int codePage = -1;
    // Charset 2. Only when it is set is the font's symbol kind looked up by name, at commit.
    bool symbolCharset = false;
    RtfSymbolFonts::Kind symbol = RtfSymbolFonts::Kind::None;
};

struct Field
{
    QString instruction;
    // Whether link has been worked out from the instruction yet; link stays -1 when the
    // instruction gives no target.
    bool linkKnown = false;
    int link = -1;
};

struct PictureState
{
    // Pictures of an unsupported kind are read to their end but never shown.
    enum Kind { Unsupported, Png, Jpeg } kind = Unsupported;
    QByteArray data;
    // A first hex digit waiting for its partner; -1 when none is waiting.
    int nibble = -1;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    // Whether the picture began in visible body text; other pictures are dropped when they end.
    bool visible = false;
    bool tooLarge = false;
};

// Longer control words are read to their end and then ignored.
constexpr qsizetype MaxWordLength = 32;
constexpr int MaxTwips = 31680; // 22 inches
constexpr qsizetype MaxTabStops = 64;
constexpr qsizetype MaxNumberings = 10'000;
constexpr qsizetype MaxLists = 1000;
constexpr qsizetype MaxListLevels = 9;
constexpr qsizetype MaxMarkerText = 64;
constexpr int MaxListNumber = 1'000'000;
constexpr int ByteCharacters = -2; // "code page" of symbol fonts: every byte is a character of the font

// Clamps in 64 bits, so bounds near the int limits cannot overflow while comparing.
int clampInt(qint64 value, int low, int high) { return int(std::clamp<qint64>(value, low, high)); }

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -1 for anything that is not a hex digit; callers skip such characters or treat the escape as
// malformed.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// List-level format codes not listed here count as decimal.
NumberFormat numberFormatOf(int levelnfc)
{
    switch (levelnfc) {
    case 1: return NumberFormat::UpperRoman;
    case 2: return NumberFormat::LowerRoman;
    case 3: return NumberFormat::UpperLetter;
    case 4: return NumberFormat::LowerLetter;
    case 23: return NumberFormat::Bullet;
    case 255: return NumberFormat::None;
    default: return NumberFormat::Decimal;
    }
}

// Greedy subtraction from the largest value. Example: 1994 takes m (994 left), cm (94), xc (4),
// iv, giving "mcmxciv". Zero or less gives an empty string; formattedNumber only passes 1 to 3999.
QString romanNumber(int n)
{
    static const struct { int value; const char *digits; } table[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString out;
    for (const auto &entry : table) {
        while (n >= entry.value) {
            out += QLatin1String(entry.digits);
            n -= entry.value;
        }
    }
    return out;
}

// a, b, ... z, aa, bb, ... as lists count with letters.
QString letterNumber(int n)
{
    // Example: 28 gives repeats = 27 / 26 + 1 = 2 of the letter 'a' + 27 % 26 = 'b', so "bb". The
    // cap of 100 keeps numbers up to MaxListNumber from making long strings.
    const int repeats = (n - 1) / 26 + 1;
    return QString(std::min(repeats, 100), QChar(u'a' + (n - 1) % 26));
}

QString formattedNumber(int n, NumberFormat format)
{
    // Roman numerals outside 1 to 3999 and letters below 1 fall through to plain decimal. Bullet
    // and None give no number text.
    switch (format) {
    case NumberFormat::UpperRoman:
    case NumberFormat::LowerRoman:
        if (n >= 1 && n < 4000)
            return format == NumberFormat::UpperRoman ? romanNumber(n).toUpper() : romanNumber(n);
        break;
    case NumberFormat::UpperLetter:
    case NumberFormat::LowerLetter:
        if (n >= 1)
            return format == NumberFormat::UpperLetter ? letterNumber(n).toUpper() : letterNumber(n);
        break;
    case NumberFormat::Bullet:
    case NumberFormat::None:
        return QString();
    case NumberFormat::Decimal:
        break;
    }
    return QString::number(n);
}

// Characters a text document reserves for its own structure never come from the file.
QString sanitized(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Control characters other than tab are dropped; line and paragraph breaks come only from
        // control words.
        if (c < 0x20 && c != u'\t')
            continue;
        // A high surrogate is kept only together with the low surrogate that follows it; a lone
        // one becomes U+FFFD.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += text[i];
                out += text[++i];
            } else {
                out += QChar::ReplacementCharacter;
            }
            continue;
        }
        // Stray low surrogates, noncharacters and the object replacement character, which a
        // QTextDocument uses to stand for images, become U+FFFD.
        if (QChar::isLowSurrogate(c) || c == 0xFDD0 || c == 0xFDD1 || c == QChar::ObjectReplacementCharacter
            || c == 0xFFFE || c == 0xFFFF) {
            out += QChar::ReplacementCharacter;
        } else if (c == QChar::ParagraphSeparator) {
            out += u' ';
        } else {
            out += QChar(c);
        }
    }
    return out;
}

class RtfParser
{
public:
    // The parser reads the input in place, so the bytes must outlive run().
    RtfParser(QByteArrayView input, QTextDocument &doc) : m_p(input.data()), m_end(input.data() + input.size()), m_doc(doc), m_cursor(&doc) {}

    // The loop ends at the end of the input or when the outermost group closes (m_done); text
    // after that is ignored. The whole document is built in one edit block.
    void run()
    {
        m_cursor.beginEditBlock();
        while (m_p < m_end && !m_done) {
            const char c = *m_p;
            if (c == '{') {
                ++m_p;
                openGroup();
            } else if (c == '}') {
                ++m_p;
                closeGroup();
            } else if (c == '\\') {
                ++m_p;
                controlSequence();
            } else if (c == '\r' || c == '\n' || c == '\0') {
                ++m_p;
            } else {
                textRun();
            }
        }
        finishDocument();
        m_cursor.endEditBlock();
    }

private:
    // ---- groups

    void openGroup()
    {
        m_fallbackLeft = 0;
        // Inside a skipped group, braces only count depth. A group deeper than Rtf::MaxGroupDepth
        // is skipped whole, with its content.
        if (m_skipDepth > 0) {
            ++m_skipDepth;
        } else if (m_groups.isEmpty()) {
            m_groups.append(Group{});
        } else if (m_groups.size() >= Rtf::MaxGroupDepth) {
            m_skipDepth = 1;
        } else {
            Group inner = m_groups.last();
            // \* applies to the group where it appears, not to groups inside it.
            inner.starred = false;
            m_groups.append(inner);
        }
    }

    void closeGroup()
    {
        m_fallbackLeft = 0;
        if (m_skipDepth > 0) {
            --m_skipDepth;
            return;
        }
        // A closing brace with no open group ends the parse.
        if (m_groups.isEmpty()) {
            m_done = true;
            return;
        }
        // A picture is placed while its own group is still the current one.
        if (endsPicture())
            finishPicture();
        // The last font entry may have no ';' of its own and is committed here.
        if (group().destination == Destination::FontTable)
            commitFont();
        // Only the outermost \pn group finishes a numbering, and the numbering goes into the
        // parent's paragraph properties. It therefore outlives the \pn group and applies to the
        // paragraph that follows.
        if (group().destination == Destination::Numbering && m_groups.size() >= 2
            && m_groups[m_groups.size() - 2].destination != Destination::Numbering)
            finishNumbering(m_groups[m_groups.size() - 2].para);
        const Group closed = m_groups.takeLast();
        // Closing the outermost group ends the parse; its paragraph properties format a final
        // empty paragraph (see finishDocument).
        if (m_groups.isEmpty()) {
            m_endPara = closed.para;
            m_done = true;
        }
    }

    // The group that has just begun is passed over to its closing brace. The outermost
    // group never is.
    void skipGroup()
    {
        // The group has already been pushed, so it is popped again. Depth 1 makes its own closing
        // brace bring the count back to 0 without popping a real group.
        if (m_groups.size() <= 1)
            return;
        // A picture skipped whole must not be finished later.
        if (endsPicture())
            m_picture.reset();
        m_groups.removeLast();
        m_skipDepth = 1;
    }

    // Whether the current group is the outermost group of a picture.
    bool endsPicture() const
    {
        const qsizetype n = m_groups.size();
        // A group nested inside a picture (for instance a starred destination) does not end the
        // picture when it closes.
        return n > 0 && m_groups[n - 1].destination == Destination::Picture
               && (n == 1 || m_groups[n - 2].destination != Destination::Picture);
    }

    Group &group() { return m_groups.last(); }

    // ---- tokens

    void controlSequence()
    {
        if (m_p >= m_end)
            return;
        // A backslash before a non-letter is a control symbol.
        if (!isLetter(*m_p)) {
            controlSymbol(*m_p++);
            return;
        }
        const char *start = m_p;
        while (m_p < m_end && isLetter(*m_p))
            ++m_p;
        const QByteArrayView word(start, m_p - start);
        bool hasParam = false;
        qint64 param = 0;
        // A '-' counts as a sign only when a digit follows. Digits stop adding after about 10
        // billion, so the value cannot overflow, and the result is clamped to the int range.
        // Example: "\fs-5 x" gives word "fs", parameter -5, and the space is taken as the
        // delimiter.
        if (m_p < m_end && (isDigit(*m_p) || (*m_p == '-' && m_p + 1 < m_end && isDigit(m_p[1])))) {
            const bool negative = *m_p == '-';
            if (negative)
                ++m_p;
            hasParam = true;
            while (m_p < m_end && isDigit(*m_p)) {
                if (param < 10'000'000'000LL)
                    param = param * 10 + (*m_p - '0');
                ++m_p;
            }
            param = std::clamp<qint64>(negative ? -param : param, -2147483647LL, 2147483647LL);
        }
        if (m_p < m_end && *m_p == ' ')
            ++m_p;
        // Over-long words have still been consumed, parameter included, so what follows them is
        // read as usual.
        if (word.size() > MaxWordLength)
            return;
        controlWord(word, hasParam, int(param));
    }

    void controlSymbol(char c)
    {
        if (c == '\'') {
            // The two hex digits belong to the symbol even where it is skipped.
            int byte = -1;
            // The two hex digits are consumed even when the byte is skipped or dropped as a
            // fallback, so they are never read as text. A malformed \' adds nothing.
            if (m_end - m_p >= 2 && hexValue(m_p[0]) >= 0 && hexValue(m_p[1]) >= 0) {
                byte = hexValue(m_p[0]) * 16 + hexValue(m_p[1]);
                m_p += 2;
            }
            if (m_skipDepth > 0 || takeFallback() || byte < 0)
                return;
            const char b = char(byte);
            bytesOut(QByteArrayView(&b, 1));
            return;
        }
        if (m_skipDepth > 0 || m_groups.isEmpty() || takeFallback())
            return;
        switch (c) {
        case '{':
        case '}':
        case '\\':
            // Escaped braces and backslashes go in as bytes, so they join the surrounding text run
            // and are decoded with it.
            bytesOut(QByteArrayView(&c, 1));
            break;
        case '~': charsOut(QString(QChar(0x00A0))); break;
        case '-': charsOut(QString(QChar(0x00AD))); break;
        case '_': charsOut(QString(QChar(0x2011))); break;
        case '\t': charsOut(QStringLiteral("\t")); break;
        case '\r':
        case '\n': paragraphBreak(); break;
        // Marks the group, so that the next word, if it is an unknown destination, skips the
        // group.
        case '*': group().starred = true; break;
        default: break;
        }
    }

    // A character after \u that stands in for it is dropped.
    bool takeFallback()
    {
        if (m_fallbackLeft <= 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

    // The run is scanned even in a skipped group, so that the position moves past it.
    void textRun()
    {
        const char *start = m_p;
        while (m_p < m_end && *m_p != '{' && *m_p != '}' && *m_p != '\\' && *m_p != '\r' && *m_p != '\n' && *m_p != '\0')
            ++m_p;
        if (m_skipDepth > 0 || m_groups.isEmpty())
            return;
        QByteArrayView run(start, m_p - start);
        if (m_fallbackLeft > 0) {
            const qsizetype dropped = std::min<qsizetype>(m_fallbackLeft, run.size());
            m_fallbackLeft -= int(dropped);
            run = run.sliced(dropped);
        }
        if (!run.isEmpty())
            bytesOut(run);
    }

    void binaryData(qint64 length)
    {
        // \bin takes its byte count raw, even inside a skipped group, so binary data is never read
        // as RTF. The count is clamped to what input remains.
        const qint64 n = std::clamp<qint64>(length, 0, m_end - m_p);
        const QByteArrayView data(m_p, n);
        m_p += n;
        if (m_skipDepth > 0 || m_groups.isEmpty() || takeFallback())
            return;
        if (group().destination == Destination::Picture && m_picture) {
            // Data that would pass Rtf::MaxPictureBytes marks the picture too large instead of
            // growing it.
            if (m_picture->data.size() + data.size() > Rtf::MaxPictureBytes)
                m_picture->tooLarge = true;
            else
                m_picture->data += data;
        }
    }

    // ---- control words

    void controlWord(QByteArrayView word, bool hasParam, int param)
    {
        // \bin comes first because its data must be consumed even where everything else is
        // skipped.
        if (word == "bin") {
            binaryData(hasParam ? param : 0);
            return;
        }
        if (m_skipDepth > 0 || m_groups.isEmpty() || takeFallback())
            return;
        Group &g = group();
        const bool starred = g.starred;
        // The star applies only to the word right after \*.
        g.starred = false;
        if (destinationWord(word, starred))
            return;
        if (word == "u") {
            unicodeChar(param);
            m_fallbackLeft = g.unicodeSkip;
            return;
        }
        if (word == "uc") {
            g.unicodeSkip = clampInt(param, 0, 100);
            return;
        }
        if (starred) {
            skipGroup();
            return;
        }
        // A missing parameter or any nonzero one turns a toggle on. Example: \b and \b1 set bold,
        // \b0 clears it.
        const bool on = !hasParam || param != 0;
        switch (g.destination) {
        case Destination::FontTable:
            fontTableWord(word, param);
            return;
        case Destination::ColorTable:
            colorTableWord(word, param);
            return;
        case Destination::Picture:
            pictureWord(word, param);
            return;
        case Destination::Numbering:
            numberingWord(word, param);
            return;
        case Destination::ListTable:
            listTableWord(word, param);
            return;
        case Destination::ListOverrides:
            listOverrideWord(word, param);
            return;
        case Destination::NumberingText:
        case Destination::LevelText:
            return;
        case Destination::Text:
        case Destination::FieldInstruction:
            break;
        }
        CharProps &ch = g.chars;
        ParaProps &para = g.para;

        if (word == "par" || word == "sect") {
            paragraphBreak();
        } else if (word == "page") {
            paragraphBreak();
            // The break is shown on the next paragraph, through m_pageBreakNext in setBlockProps.
            if (g.destination == Destination::Text)
                m_pageBreakNext = true;
        } else if (word == "line") {
            charsOut(QString(QChar::LineSeparator));
        } else if (word == "tab") {
            charsOut(QStringLiteral("\t"));
        } else if (word == "cell" || word == "nestcell") {
            // The tab is written before the next cell's first content, so \row, which clears it,
            // leaves the row's last cell without one.
            if (g.destination == Destination::Text)
                m_cellPending = true;
        } else if (word == "row" || word == "nestrow") {
            m_cellPending = false;
            paragraphBreak();
        } else if (word == "b") {
            ch.bold = on;
        } else if (word == "i") {
            ch.italic = on;
        } else if (word == "strike" || word == "striked") {
            ch.strike = on;
        } else if (word == "v") {
            ch.hidden = on;
        } else if (word == "ulnone") {
            ch.underline = false;
        } else if (word.startsWith("ul") && isUnderlineWord(word)) {
            ch.underline = on;
        } else if (word == "f") {
            // Negative indices become 0, so -1 (the default font) never comes from the input.
            ch.font = std::max(param, 0);
        } else if (word == "fs") {
            // 0 or less returns to 24 half points; values are capped at 3276.
            ch.halfPoints = param > 0 ? std::min(param, 3276) : 24;
        } else if (word == "cf") {
            ch.foreground = std::max(param, 0);
        } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
            // Here index 0 and negative indices mean no background, while \cf keeps index 0 as a
            // colour-table index.
            ch.background = param > 0 ? param : -1;
        } else if (word == "super") {
            ch.vertical = 1;
        } else if (word == "sub") {
            ch.vertical = -1;
        } else if (word == "nosupersub") {
            ch.vertical = 0;
        } else if (word == "plain") {
            // The link survives \plain, so a field result's text stays linked after a formatting
            // reset.
            const int link = ch.link;
            ch = CharProps{};
            ch.link = link;
        } else if (word == "pard") {
            // Resets tabs and list membership as well as alignment and spacing.
            para = ParaProps{};
        } else if (word == "ql") {
            para.alignment = Qt::AlignLeft;
        } else if (word == "qc") {
            para.alignment = Qt::AlignHCenter;
        } else if (word == "qr") {
            para.alignment = Qt::AlignRight;
        } else if (word == "qj" || word == "qd") {
            para.alignment = Qt::AlignJustify;
        } else if (word == "li") {
            para.left = clampInt(param, -MaxTwips, MaxTwips);
        } else if (word == "ri") {
            para.right = clampInt(param, -MaxTwips, MaxTwips);
        } else if (word == "fi") {
            para.first = clampInt(param, -MaxTwips, MaxTwips);
        } else if (word == "sb") {
            para.before = clampInt(param, 0, MaxTwips);
        } else if (word == "sa") {
            para.after = clampInt(param, 0, MaxTwips);
        } else if (word == "sl") {
            para.lineSpacing = clampInt(param, -MaxTwips, MaxTwips);
        } else if (word == "slmult") {
            para.lineMultiple = on;
        } else if (word == "pagebb") {
            para.pageBreakBefore = on;
        } else if (word == "tqr") {
            // A tab type applies only to the next \tx, which returns it to left.
            m_tabType = QTextOption::RightTab;
        } else if (word == "tqc") {
            m_tabType = QTextOption::CenterTab;
        } else if (word == "tqdec") {
            m_tabType = QTextOption::DelimiterTab;
        } else if (word == "tx") {
            addTabStop(para, TabStop{clampInt(param, 0, MaxTwips), m_tabType});
            m_tabType = QTextOption::LeftTab;
        } else if (word == "tb") {
            m_tabType = QTextOption::LeftTab; // bar tabs draw a line, which is not shown
        } else if (word == "ls") {
            para.listOverride = std::max(param, 0);
        } else if (word == "ilvl") {
            // Clamped to the 9 list levels, 0 to 8.
            para.listLevel = clampInt(param, 0, MaxListLevels - 1);
        } else if (word == "deftab") {
            if (param > 0)
                m_defaultTab = std::min(param, MaxTwips);
        } else if (word == "ansi") {
            // Sets the document's code page, used for text whose font gives no code page of its
            // own.
            m_codePage = 1252;
        } else if (word == "mac") {
            m_codePage = 10000;
        } else if (word == "pc") {
            m_codePage = 437;
        } else if (word == "pca") {
            m_codePage = 850;
        } else if (word == "ansicpg") {
            if (param > 0)
                m_codePage = param;
        } else if (word == "deff") {
            m_defaultFont = std::max(param, 0);
        } else {
            // Words not handled anywhere are ignored.
            specialCharacter(word);
        }
    }

    static bool isUnderlineWord(QByteArrayView word)
    {
        // Only these underline words turn underlining on; any other word beginning with "ul" has
        // no effect.
        static const char *const words[] = {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                            "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                            "ulthldash", "ululdbwave", "ulw", "ulwave"};
        return std::any_of(std::begin(words), std::end(words), [&](const char *w) { return word == w; });
    }

    void specialCharacter(QByteArrayView word)
    {
        static const struct { const char *word; char16_t c; } table[] = {
            {"emdash", 0x2014}, {"endash", 0x2013}, {"emspace", 0x2003}, {"enspace", 0x2002},
            {"qmspace", 0x2005}, {"bullet", 0x2022}, {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D}, {"zwnj", 0x200C},
            {"zwbo", 0x200B}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
        };
        for (const auto &entry : table) {
            if (word == entry.word) {
                charsOut(QString(QChar(entry.c)));
                return;
            }
        }
    }

    // Words that set the destination of their group. True when the word was one.
    bool destinationWord(QByteArrayView word, bool starred)
    {
        Group &g = group();
        if (word == "fonttbl") {
            g.destination = Destination::FontTable;
        } else if (word == "colortbl") {
            g.destination = Destination::ColorTable;
            // A new colour table replaces the old one. The cached format is invalidated, since
            // colour indices may now mean other colours.
            m_colors.clear();
            m_color = {};
            m_formatValid = false;
        } else if (word == "pict") {
            // Only the first \pict of a picture group starts a picture. Visibility is taken from
            // the group before it becomes a picture.
            if (g.destination != Destination::Picture) {
                m_picture = PictureState{};
                m_picture->visible = g.destination == Destination::Text && !g.chars.hidden;
                g.destination = Destination::Picture;
            }
        } else if (word == "field") {
            // Each \field opens a new Field, up to 1,000,000; its index is inherited by the groups
            // inside it.
            if (m_fields.size() < 1'000'000) {
                g.field = int(m_fields.size());
                m_fields.append(Field{});
            }
        } else if (word == "fldinst") {
            // An instruction is read only inside body text of a field; anywhere else the group is
            // skipped.
            if (g.field >= 0 && g.destination == Destination::Text)
                g.destination = Destination::FieldInstruction;
            else
                skipGroup();
        } else if (word == "fldrslt") {
            g.destination = Destination::Text;
            // The result text is linked when the instruction has named a target; linkOf works this
            // out only once per field.
            if (g.field >= 0)
                g.chars.link = linkOf(m_fields[g.field]);
        } else if (word == "shppict") {
            // the picture as current writers store it: read as usual
        } else if (word == "pntext" || word == "listtext") {
            // The bullet or number as the writer shows it, once per paragraph: a writer may
            // give it in both forms.
            if (g.destination != Destination::Text || m_paraMarked) {
                skipGroup();
            } else {
                g.listMarker = true;
                m_paraMarked = true;
            }
        } else if (word == "pn") {
            // \pn is read only in body text outside a marker. Inside a \pn group it is left alone;
            // anywhere else it is skipped.
            if (g.destination == Destination::Text && !g.listMarker) {
                g.destination = Destination::Numbering;
                m_numberingDraft = Numbering{};
            } else if (g.destination != Destination::Numbering) {
                skipGroup();
            }
        } else if (word == "pntxtb" || word == "pntxta") {
            if (g.destination == Destination::Numbering) {
                g.destination = Destination::NumberingText;
                g.textAfter = word == "pntxta";
            } else {
                skipGroup();
            }
        } else if (word == "listtable") {
            if (g.destination == Destination::Text)
                g.destination = Destination::ListTable;
            else
                skipGroup();
        } else if (word == "leveltext") {
            if (g.destination == Destination::ListTable) {
                g.destination = Destination::LevelText;
                m_levelTextDone = false;
            } else {
                skipGroup();
            }
        } else if (word == "listoverridetable") {
            if (g.destination == Destination::Text)
                g.destination = Destination::ListOverrides;
            else
                skipGroup();
        } else if (!starred && isSkippedDestination(word)) {
            skipGroup();
        } else {
            return false;
        }
        return true;
    }

    static bool isSkippedDestination(QByteArrayView word)
    {
        static const char *const words[] = {
            "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
            "footerf", "footnote", "annotation", "revtbl", "nonshppict", "ftnsep", "ftnsepc", "ftncn",
            "aftnsep", "aftnsepc", "aftncn", "xe", "tc", "txe", "rxe", "objdata", "themedata",
            "colorschememapping", "datastore", "latentstyles", "fldtype",
            "rsidtbl", "filetbl", "generator", "xmlnstbl", "pgdsctbl", "mmathPr", "shpinst", "atnid",
            "atnauthor", "keycode", "template", "docvar", "userprops", "pnseclvl", "bkmkstart", "bkmkend"};
        return std::any_of(std::begin(words), std::end(words), [&](const char *w) { return word == w; });
    }

    // The link of a field's result; worked out once per field, however many results it has.
    int linkOf(Field &field)
    {
        if (!field.linkKnown) {
            field.linkKnown = true;
            // Only HYPERLINK instructions give a target; any other field leaves its result
            // unlinked.
            const QString target = Rtf::hyperlinkTarget(field.instruction);
            if (!target.isEmpty()) {
                field.link = int(m_links.size());
                m_links.append(target);
            }
        }
        return field.link;
    }

    // ---- tables of fonts and colours, pictures

    void fontTableWord(QByteArrayView word, int param)
    {
        // Each \f starts a new entry and commits the one before it.
        if (word == "f") {
            commitFont();
            m_fontIndex = std::max(param, 0);
            m_font = FontEntry{};
        } else if (word == "fcharset") {
            if (m_fontIndex >= 0)
                m_font.symbolCharset = param == 2;
            // An explicit \cpg wins over the charset's code page, even when \fcharset comes after
            // it.
            if (m_fontIndex >= 0 && !m_fontCodePageFixed)
                m_font.codePage = RtfCodePages::forCharset(param);
        } else if (word == "cpg") {
            if (m_fontIndex >= 0 && param > 0) {
                m_font.codePage = param;
                m_fontCodePageFixed = true;
            }
        }
    }

    void commitFont()
    {
        // Entries are keyed by \f number: a repeated number replaces the earlier entry. Committing
        // invalidates the cached format, because a font's name or kind may have changed.
        if (m_fontIndex >= 0) {
            m_font.name = m_font.name.trimmed();
            if (m_font.symbolCharset)
                m_font.symbol = RtfSymbolFonts::kindOf(m_font.name);
            m_fonts.insert(m_fontIndex, m_font);
            m_formatValid = false;
        }
        m_fontIndex = -1;
        m_fontCodePageFixed = false;
        m_font = FontEntry{};
    }

    // A ';' ends a font's name and commits the entry; a name may arrive in several pieces. The
    // name is decoded in the font's own code page when one is known. The 256 limit is checked
    // before each piece is added.
    void fontNameBytes(QByteArrayView bytes)
    {
        while (!bytes.isEmpty()) {
            const qsizetype semicolon = bytes.indexOf(';');
            const QByteArrayView piece = semicolon < 0 ? bytes : bytes.first(semicolon);
            if (m_fontIndex >= 0 && m_font.name.size() < 256)
                m_font.name += m_decoder.decode(m_font.codePage >= 0 ? m_font.codePage : m_codePage, piece);
            if (semicolon < 0)
                break;
            commitFont();
            bytes = bytes.sliced(semicolon + 1);
        }
    }

    // ---- lists

    void numberingWord(QByteArrayView word, int param)
    {
        Numbering &n = m_numberingDraft;
        if (word == "pnlvlblt")
            n.kind = Numbering::Bullet;
        else if (word == "pnlvlbody" || word == "pnlvl")
            n.kind = Numbering::Number;
        else if (word == "pnlvlcont")
            n.kind = Numbering::Continue;
        else if (word == "pndec" || word == "pnord" || word == "pncard" || word == "pnordt" || word == "pncardtx")
            n.format = NumberFormat::Decimal;
        else if (word == "pnucrm")
            n.format = NumberFormat::UpperRoman;
        else if (word == "pnlcrm")
            n.format = NumberFormat::LowerRoman;
        else if (word == "pnucltr")
            n.format = NumberFormat::UpperLetter;
        else if (word == "pnlcltr")
            n.format = NumberFormat::LowerLetter;
        else if (word == "pnstart")
            n.start = clampInt(param, 0, MaxListNumber);
        else if (word == "pnf")
            n.font = std::max(param, 0);
    }

    // The numbering read from a \pn group becomes the paragraph's. The same numbering given
    // again for the next paragraph of a list goes on counting.
    void finishNumbering(ParaProps &para)
    {
        const qsizetype last = m_numberings.size() - 1;
        // m_previousNumbering is the numbering of the paragraph before. Example: three paragraphs
        // in a row, each with the same \pn, share one entry and count 1, 2, 3. A paragraph without
        // numbering in between starts a new entry, so counting starts again.
        if (last >= 0 && m_previousNumbering == last && m_numberings[last].sameAs(m_numberingDraft)) {
            para.numbering = int(last);
        } else if (m_numberings.size() < MaxNumberings) {
            para.numbering = int(m_numberings.size());
            m_numberings.append(m_numberingDraft);
        }
        m_numberingDraft = Numbering{};
    }

    void listTableWord(QByteArrayView word, int param)
    {
        if (word == "list") {
            // Each \list appends a definition, up to MaxLists. Until the next \listlevel, no level
            // is current.
            m_level = -1;
            m_list = -1;
            if (m_lists.size() < MaxLists) {
                m_list = int(m_lists.size());
                m_lists.append(ListDefinition{});
            }
            return;
        }
        if (m_list < 0)
            return;
        ListDefinition &list = m_lists[m_list];
        if (word == "listid") {
            list.id = param;
            // A later list with the same id takes over that id.
            m_listIndex.insert(param, m_list);
        } else if (word == "listlevel") {
            m_level = -1;
            if (list.levels.size() < MaxListLevels) {
                m_level = int(list.levels.size());
                list.levels.append(ListLevel{});
            }
        }
        // Words before the first \listlevel, or at levels beyond 9, are ignored. The checks below
        // also see \listid and \listlevel, which match none of them.
        if (m_level < 0)
            return;
        ListLevel &level = list.levels[m_level];
        if (word == "levelnfc" || word == "levelnfcn")
            level.format = numberFormatOf(param);
        else if (word == "levelstartat")
            level.start = clampInt(param, 0, MaxListNumber);
        else if (word == "levelfollow")
            level.follow = param;
        else if (word == "f")
            level.font = std::max(param, 0);
    }

    void listOverrideWord(QByteArrayView word, int param)
    {
        // An override is recorded once both \listid and \ls have been seen, in either order. A
        // repeated \ls number replaces the earlier override.
        if (word == "listoverride") {
            m_override = {};
        } else if (word == "listid") {
            m_override.id = param;
            m_override.idSet = true;
        } else if (word == "ls") {
            m_override.ls = param;
            m_override.lsSet = true;
        } else {
            return;
        }
        if (m_override.idSet && m_override.lsSet && m_overrides.size() < MaxLists)
            m_overrides.insert(m_override.ls, m_override.id);
    }

    ListLevel *currentLevel()
    {
        return m_list >= 0 && m_level >= 0 ? &m_lists[m_list].levels[m_level] : nullptr;
    }

    void levelText(const QString &text)
    {
        ListLevel *level = currentLevel();
        if (!level || m_levelTextDone)
            return;
        const qsizetype end = text.indexOf(u';');
        const QString piece = end < 0 ? text : text.first(end);
        if (level->text.size() < MaxMarkerText)
            level->text += piece.first(std::min(piece.size(), MaxMarkerText - level->text.size()));
        m_levelTextDone = end >= 0;
    }

    void numberingText(const QString &text)
    {
        // textAfter, set by \pntxta, decides whether the text goes after or before the number.
        QString &target = group().textAfter ? m_numberingDraft.after : m_numberingDraft.before;
        if (target.size() < MaxMarkerText)
            target += text.first(std::min(text.size(), MaxMarkerText - target.size()));
    }

    // The bullet or number of a list paragraph that the writer left to the reader, counting
    // the paragraph in its list. Empty for none; font is the font it is shown in (-1: the text's).
    QString nextListMarker(const ParaProps &para, int &font)
    {
        font = -1;
        if (para.numbering >= 0 && para.numbering < m_numberings.size()) {
            Numbering &n = m_numberings[para.numbering];
            font = n.font;
            switch (n.kind) {
            case Numbering::Continue:
                return QString();
            case Numbering::Bullet:
                // A bullet with no text of its own gives a bullet and a tab.
                if (n.before.isEmpty() && n.after.isEmpty())
                    return QStringLiteral("\u2022\t");
                return n.before + n.after + u'\t';
            case Numbering::Number:
                // The first paragraph gets the start value, and each later one gets one more,
                // capped. Example: start 3, lower roman, before "(" and after ")" give "(iii)" and
                // then "(iv)", each followed by a tab.
                n.next = n.next == 0 ? n.start : std::min(n.next + 1, MaxListNumber);
                return n.before + formattedNumber(n.next, n.format) + n.after + u'\t';
            }
        }
        // Otherwise the \ls number leads through the override table to a list id, and through
        // m_listIndex to its definition. A missing link at any step gives no marker.
        if (para.listOverride <= 0)
            return QString();
        const auto override = m_overrides.constFind(para.listOverride);
        if (override == m_overrides.cend())
            return QString();
        const auto index = m_listIndex.constFind(*override);
        if (index == m_listIndex.cend() || m_lists[*index].levels.isEmpty())
            return QString();
        QList<ListLevel> &levels = m_lists[*index].levels;
        // A level deeper than the list defines uses the list's last level.
        const int at = std::min(para.listLevel, int(levels.size()) - 1);
        ListLevel &level = levels[at];
        // Counting this level restarts every deeper level, so the next deeper item begins again at
        // its start value.
        level.count = level.count == 0 ? level.start : std::min(level.count + 1, MaxListNumber);
        for (qsizetype deeper = at + 1; deeper < levels.size(); ++deeper)
            levels[deeper].count = 0;
        font = level.font;
        QString marker;
        // The first character gives the length, bounded by the text held. Characters 9 and above
        // are copied as they are; a character c below 9 stands for the number of level c, and a
        // level that has not yet begun shows its start value. Example: length 3 with the
        // characters 0, '.' and 1 gives "2.1" when level 0 counts 2 and level 1 counts 1.
        const qsizetype length = level.text.isEmpty() ? 0 : std::min<qsizetype>(level.text[0].unicode(), level.text.size() - 1);
        for (qsizetype i = 1; i <= length; ++i) {
            const char16_t c = level.text[i].unicode();
            if (c >= MaxListLevels) {
                marker += QChar(c);
            } else if (c < levels.size()) {
                const ListLevel &numbered = levels[c];
                marker += formattedNumber(numbered.count == 0 ? numbered.start : numbered.count, numbered.format);
            }
        }
        if (marker.isEmpty())
            return QString();
        if (level.follow == 0)
            marker += u'\t';
        else if (level.follow == 1)
            marker += u' ';
        return marker;
    }

    // Before the first content of a paragraph: a list paragraph is counted, and shows the
    // bullet or number its list gives when the writer gave none.
    void beginParagraphContent()
    {
        // Runs once per paragraph, before its first content. The list counts even when the
        // writer's own marker is shown and the generated one is not.
        if (m_paraCounted)
            return;
        m_paraCounted = true;
        const ParaProps &para = group().para;
        if (para.numbering < 0 && para.listOverride <= 0)
            return;
        int font = -1;
        const QString marker = nextListMarker(para, font);
        if (m_paraMarked || marker.isEmpty())
            return;
        m_paraMarked = true;
        CharProps props = group().chars;
        if (font >= 0)
            props.font = font;
        // The marker takes the text's formatting, but without underline, strike-out or link.
        props.underline = false;
        props.strike = false;
        props.link = -1;
        appendText(marker, props);
    }

    static void addTabStop(ParaProps &para, const TabStop &tab)
    {
        // Stops are kept sorted by position, capped at MaxTabStops; a stop at a position already
        // held replaces the earlier one.
        if (para.tabs.size() >= MaxTabStops)
            return;
        auto at = std::lower_bound(para.tabs.begin(), para.tabs.end(), tab.position,
                                   [](const TabStop &t, int position) { return t.position < position; });
        if (at != para.tabs.end() && at->position == tab.position)
            *at = tab;
        else
            para.tabs.insert(at, tab);
    }

    void colorTableWord(QByteArrayView word, int param)
    {
        // Components are clamped to 0 to 255.
        const int value = clampInt(param, 0, 255);
        if (word == "red") {
            m_color.red = value;
            m_color.set = true;
        } else if (word == "green") {
            m_color.green = value;
            m_color.set = true;
        } else if (word == "blue") {
            m_color.blue = value;
            m_color.set = true;
        }
    }

    void colorTableBytes(QByteArrayView bytes)
    {
        for (char c : bytes) {
            if (c != ';')
                continue;
            // Each ';' ends an entry; an entry with no component is an invalid QColor and counts
            // as automatic. Example: ";\red255\green0\blue0;" gives [automatic, red], so \cf1 is
            // red.
            m_colors.append(m_color.set ? QColor(m_color.red, m_color.green, m_color.blue) : QColor());
            m_color = {};
            m_formatValid = false;
        }
    }

    void pictureWord(QByteArrayView word, int param)
    {
        if (!m_picture)
            return;
        PictureState &pic = *m_picture;
        if (word == "pngblip")
            pic.kind = PictureState::Png;
        else if (word == "jpegblip")
            pic.kind = PictureState::Jpeg;
        else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "dibitmap"
                 || word == "wbitmap" || word == "pmmetafile")
            pic.kind = PictureState::Unsupported;
        else if (word == "picwgoal")
            pic.goalWidth = clampInt(param, 0, MaxTwips);
        else if (word == "pichgoal")
            pic.goalHeight = clampInt(param, 0, MaxTwips);
        else if (word == "picscalex")
            pic.scaleX = clampInt(param, 1, 1000);
        else if (word == "picscaley")
            pic.scaleY = clampInt(param, 1, 1000);
    }

    void pictureBytes(QByteArrayView bytes)
    {
        if (!m_picture || m_picture->tooLarge)
            return;
        PictureState &pic = *m_picture;
        for (char c : bytes) {
            // Characters that are not hex digits, such as line breaks, are passed over. A digit
            // left waiting carries over to the next run.
            const int v = hexValue(c);
            if (v < 0)
                continue;
            if (pic.nibble < 0) {
                pic.nibble = v;
                continue;
            }
            if (pic.data.size() >= Rtf::MaxPictureBytes) {
                pic.tooLarge = true;
                return;
            }
            pic.data.append(char(pic.nibble * 16 + v));
            pic.nibble = -1;
        }
    }

    void finishPicture()
    {
        if (!m_picture)
            return;
        // The state is taken out first, so nothing later in this call refers to it.
        const PictureState pic = std::move(*m_picture);
        m_picture.reset();
        if (!pic.visible || pic.tooLarge || pic.kind == PictureState::Unsupported || pic.data.isEmpty())
            return;

        QByteArray data = pic.data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        // Only the header is read to get the size, before any decoding. Pictures over the
        // per-picture or per-document pixel budget are refused. setAllocationLimit is in
        // megabytes.
        QImageReader reader(&buffer, pic.kind == PictureState::Png ? "png" : "jpeg");
        reader.setAllocationLimit(256);
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            return;
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels > Rtf::MaxPicturePixels || m_pixels + pixels > Rtf::MaxDocumentPixels)
            return;
        m_pixels += pixels; // failed attempts cost work too
        const QImage image = reader.read();
        if (image.isNull())
            return;

        // A pending cell tab, the paragraph's list marker and the buffered text go in first, so
        // the image lands after the text that came before it.
        cellSeparator();
        beginParagraphContent();
        flushText();
        // Each image gets a name of its own as a document resource.
        const QString name = QStringLiteral("rtf-image:%1").arg(++m_imageCount);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        // Goal sizes are scaled before conversion. Example: a 1440-twip goal width at 50% is 720
        // twips.
        if (pic.goalWidth > 0)
            format.setWidth(Rtf::twipsToUnits(qint64(pic.goalWidth) * pic.scaleX / 100));
        if (pic.goalHeight > 0)
            format.setHeight(Rtf::twipsToUnits(qint64(pic.goalHeight) * pic.scaleY / 100));
        m_cursor.insertImage(format);
        // A paragraph holding only an image still gets its paragraph's format at the end of the
        // document.
        m_blockPara = group().para;
    }

    // ---- text

    void unicodeChar(int param)
    {
        qint64 code = param;
        // Writers give code points above 32767 as negative numbers. Example: -4064 + 65536 =
        // 61472.
        if (code < 0)
            code += 65536;
        if (code < 0 || code > 0x10FFFF)
            return;
        // Halves of a surrogate pair come one \u at a time and join in the text.
        if (code <= 0xFFFF)
            charsOut(QString(QChar(char16_t(code))));
        else
            charsOut(QString(QChar::highSurrogate(char32_t(code))) + QChar(QChar::lowSurrogate(char32_t(code))));
    }

    int codePageOf(const CharProps &chars) const
    {
        return codePageOfFont(chars.font);
    }

    int codePageOfFont(int index) const
    {
        // An index of -1 means the default font (\deff).
        const auto font = m_fonts.constFind(index >= 0 ? index : m_defaultFont);
        // Symbol fonts take every byte as a character of the font; RtfSymbolFonts::toUnicode
        // converts them later in flushText.
        if (font != m_fonts.cend() && font->symbol != RtfSymbolFonts::Kind::None)
            return ByteCharacters;
        if (font != m_fonts.cend() && font->codePage > 0)
            return font->codePage;
        return m_codePage;
    }

    QString decoded(int codePage, QByteArrayView bytes)
    {
        // ByteCharacters keeps each byte as the code point of the same value for that conversion.
        return codePage == ByteCharacters ? QString::fromLatin1(bytes) : m_decoder.decode(codePage, bytes);
    }

    RtfSymbolFonts::Kind symbolKindOf(const CharProps &chars) const
    {
        const auto font = m_fonts.constFind(chars.font >= 0 ? chars.font : m_defaultFont);
        return font != m_fonts.cend() ? font->symbol : RtfSymbolFonts::Kind::None;
    }

    void bytesOut(QByteArrayView bytes)
    {
        Group &g = group();
        switch (g.destination) {
        case Destination::Text:
            // Hidden text is dropped.
            if (g.chars.hidden)
                return;
            cellSeparator();
            if (!g.listMarker)
                beginParagraphContent();
            {
                const int codePage = codePageOf(g.chars);
                // Bytes stay undecoded while formatting and code page stay the same, so the bytes
                // of one character given as separate \'hh escapes are decoded together.
                if (!m_bytes.isEmpty() && (m_bytesProps != g.chars || m_bytesCodePage != codePage))
                    flushBytes();
                m_bytesProps = g.chars;
                m_bytesCodePage = codePage;
                m_bytes += bytes;
                m_blockPara = g.para;
            }
            return;
        case Destination::FontTable:
            fontNameBytes(bytes);
            return;
        case Destination::ColorTable:
            colorTableBytes(bytes);
            return;
        case Destination::Picture:
            pictureBytes(bytes);
            return;
        case Destination::FieldInstruction:
            // Instructions are decoded in the document's code page and capped at 65536 characters.
            if (g.field >= 0 && m_fields[g.field].instruction.size() < 65536)
                m_fields[g.field].instruction += m_decoder.decode(m_codePage, bytes);
            return;
        case Destination::NumberingText:
            // Marker text is decoded in the code page of the numbering's own font.
            numberingText(decoded(codePageOfFont(m_numberingDraft.font), bytes));
            return;
        case Destination::LevelText:
            levelText(m_decoder.decode(m_codePage, bytes));
            return;
        case Destination::Numbering:
        case Destination::ListTable:
        case Destination::ListOverrides:
            return;
        }
    }

    void charsOut(const QString &text)
    {
        Group &g = group();
        switch (g.destination) {
        case Destination::Text:
            if (g.chars.hidden)
                return;
            // Characters that are already decoded still wait for a pending cell tab and the
            // paragraph's marker.
            cellSeparator();
            if (!g.listMarker)
                beginParagraphContent();
            appendText(text, g.chars);
            m_blockPara = g.para;
            return;
        case Destination::FontTable:
            if (m_fontIndex >= 0 && m_font.name.size() < 256)
                m_font.name += text;
            return;
        case Destination::FieldInstruction:
            if (g.field >= 0 && m_fields[g.field].instruction.size() < 65536)
                m_fields[g.field].instruction += text;
            return;
        case Destination::NumberingText:
            numberingText(text);
            return;
        case Destination::LevelText:
            levelText(text);
            return;
        case Destination::ColorTable:
        case Destination::Picture:
        case Destination::Numbering:
        case Destination::ListTable:
        case Destination::ListOverrides:
            return;
        }
    }

    // Cells of a table row are separated by tabs; the row's last cell needs none.
    void cellSeparator()
    {
        if (!m_cellPending)
            return;
        m_cellPending = false;
        appendText(QStringLiteral("\t"), group().chars);
    }

    void appendText(const QString &text, const CharProps &props)
    {
        // Bytes buffered earlier go in before these characters, so the order of the text is kept.
        flushBytes();
        if (!m_text.isEmpty() && m_textProps != props)
            flushText();
        m_textProps = props;
        m_text += text;
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        // Decoded only now, as a whole.
        const QString text = decoded(m_bytesCodePage, m_bytes);
        m_bytes.clear();
        if (!m_text.isEmpty() && m_textProps != m_bytesProps)
            flushText();
        m_textProps = m_bytesProps;
        m_text += text;
    }

    void flushText()
    {
        flushBytes();
        if (m_text.isEmpty())
            return;
        // Symbol fonts are converted first and the result is then sanitized; each run of equal
        // formatting becomes one insertText.
        m_cursor.insertText(sanitized(RtfSymbolFonts::toUnicode(symbolKindOf(m_textProps), m_text)), charFormat(m_textProps));
        m_text.clear();
    }

    QTextCharFormat charFormat(const CharProps &props)
    {
        // Only the last format is cached; changes to fonts or colours invalidate it through
        // m_formatValid.
        if (m_formatValid && props == m_formatProps)
            return m_format;
        QTextCharFormat f;
        f.setFontWeight(props.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(props.italic);
        f.setFontUnderline(props.underline);
        f.setFontStrikeOut(props.strike);
        f.setFontPointSize(props.halfPoints / 2.0);
        auto font = m_fonts.constFind(props.font >= 0 ? props.font : m_defaultFont);
        // Text of the Symbol and Wingdings fonts is Unicode by now, which those fonts, where
        // a desktop has them at all, do not show: it takes the document's font.
        if (font != m_fonts.cend() && isShownAsUnicode(font->symbol))
            font = m_fonts.constFind(m_defaultFont);
        // When the default font is a symbol font as well, no family is set and the document's
        // default family shows.
        if (font != m_fonts.cend() && !font->name.isEmpty() && !isShownAsUnicode(font->symbol))
            f.setFontFamilies(QStringList{font->name});
        const QColor foreground = colorAt(props.foreground);
        if (foreground.isValid())
            f.setForeground(foreground);
        const QColor background = colorAt(props.background);
        if (background.isValid())
            f.setBackground(background);
        if (props.vertical != 0)
            f.setVerticalAlignment(props.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                      : QTextCharFormat::AlignSubScript);
        // A link is underlined, and blue unless the text has its own colour.
        if (props.link >= 0) {
            f.setAnchor(true);
            f.setAnchorHref(m_links[props.link]);
            f.setFontUnderline(true);
            if (!foreground.isValid())
                f.setForeground(QColor(0, 0, 255));
        }
        m_format = f;
        m_formatProps = props;
        m_formatValid = true;
        return f;
    }

    static bool isShownAsUnicode(RtfSymbolFonts::Kind kind)
    {
        return kind == RtfSymbolFonts::Kind::Symbol || kind == RtfSymbolFonts::Kind::Wingdings;
    }

    QColor colorAt(int index) const { return index >= 0 && index < m_colors.size() ? m_colors[index] : QColor(); }

    QTextBlockFormat blockFormat(const ParaProps &para) const
    {
        QTextBlockFormat f;
        f.setAlignment(para.alignment);
        f.setLeftMargin(Rtf::twipsToUnits(para.left));
        f.setRightMargin(Rtf::twipsToUnits(para.right));
        f.setTextIndent(Rtf::twipsToUnits(para.first));
        f.setTopMargin(Rtf::twipsToUnits(para.before));
        f.setBottomMargin(Rtf::twipsToUnits(para.after));
        // With \slmult, the spacing is in 240ths of a line. Example: 360 gives 360 * 100 / 240 =
        // 150%, capped at 1000%. Positive values without \slmult are a minimum height; negative
        // values are an exact height.
        if (para.lineSpacing > 0 && para.lineMultiple)
            f.setLineHeight(std::min(para.lineSpacing * 100.0 / 240.0, 1000.0), QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            f.setLineHeight(Rtf::twipsToUnits(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        else if (para.lineSpacing < 0)
            f.setLineHeight(Rtf::twipsToUnits(-qint64(para.lineSpacing)), QTextBlockFormat::FixedHeight);
        if (para.pageBreakBefore)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        f.setTabPositions(tabPositions(para));
        return f;
    }

    // Tab stops count from the left margin; the document's count from where a line begins,
    // so they are placed for the first line, where the tabs after bullets and numbers stand.
    // A hanging indent is a tab stop of its own.
    static QList<QTextOption::Tab> tabPositions(const ParaProps &para)
    {
        QList<QTextOption::Tab> tabs;
        // Example: \li720 \fi-360 puts the line start at 360. A stop at 1440 first adds the
        // hanging stop at 360 (-first), then itself at 1440 - 360 = 1080, all in twips. Stops at
        // or before the line start are dropped. A stop exactly at the left indent stands in for
        // the hanging stop, since it lands at -first anyway.
        const int lineStart = para.left + para.first;
        bool hangingStop = para.first < 0;
        for (const TabStop &tab : para.tabs) {
            if (tab.position <= lineStart)
                continue;
            if (hangingStop && tab.position >= para.left) {
                if (tab.position > para.left)
                    tabs.append(QTextOption::Tab(Rtf::twipsToUnits(-para.first), QTextOption::LeftTab));
                hangingStop = false;
            }
            tabs.append(QTextOption::Tab(Rtf::twipsToUnits(tab.position - lineStart), tab.type,
                                         tab.type == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
        }
        // A hanging indent with no stop past it still gets its own stop.
        if (hangingStop)
            tabs.append(QTextOption::Tab(Rtf::twipsToUnits(-para.first), QTextOption::LeftTab));
        return tabs;
    }

    void paragraphBreak()
    {
        // Breaks count only in body text, so a \par inside a field instruction or a table is
        // ignored.
        if (group().destination != Destination::Text)
            return;
        if (!group().listMarker)
            beginParagraphContent();
        // The text goes in before the format is set and the block is split, so both belong to the
        // paragraph that is ending.
        flushText();
        m_cellPending = false;
        setBlockProps(group().para);
        m_cursor.insertBlock(); // the new paragraph starts with the same format
        m_blockPara = group().para;
        // finishNumbering compares against this value to decide whether a list goes on counting.
        m_previousNumbering = group().para.numbering;
        // Per-paragraph marker flags are reset for the new paragraph.
        m_paraMarked = false;
        m_paraCounted = false;
    }

    // Taken by value, so adding a page break does not change the group's properties.
    void setBlockProps(ParaProps para)
    {
        // A page break (\page) before this paragraph is shown once, on the paragraph.
        if (m_pageBreakNext)
            para.pageBreakBefore = true;
        m_pageBreakNext = false;
        // Setting the same format again is skipped; the cursor's block already has it.
        if (m_blockFormatSet && para == m_blockFormatProps)
            return;
        m_cursor.setBlockFormat(blockFormat(para));
        m_blockFormatProps = para;
        m_blockFormatSet = true;
    }

    void finishDocument()
    {
        // Input that ended inside a picture group still places that picture.
        if (m_picture && !m_groups.isEmpty())
            finishPicture();
        flushText();
        // Input that ended with groups still open takes the outermost group's properties for a
        // final empty paragraph.
        if (!m_groups.isEmpty())
            m_endPara = m_groups.first().para;
        const QTextBlock last = m_cursor.block();
        // A last paragraph with text gets the properties of its last content.
        if (last.length() > 1) {
            setBlockProps(m_blockPara);
        } else if (m_doc.blockCount() > 1) {
            // The paragraph mark that ends the text opens no empty paragraph of its own.
            m_cursor.movePosition(QTextCursor::End);
            m_cursor.deletePreviousChar();
        } else {
            // A document with no paragraphs but this empty one gets the properties the outermost
            // group ended with.
            setBlockProps(m_endPara);
        }
        QTextOption option = m_doc.defaultTextOption();
        // The default tab distance comes from \deftab, in twips.
        option.setTabStopDistance(Rtf::twipsToUnits(m_defaultTab));
        m_doc.setDefaultTextOption(option);
    }

    const char *m_p;
    const char *m_end;
    QTextDocument &m_doc;
    QTextCursor m_cursor;
    bool m_done = false;

    QList<Group> m_groups;
    // Braces still open inside a skipped group; 0 when nothing is skipped.
    qint64 m_skipDepth = 0;
    int m_fallbackLeft = 0;

    int m_codePage = RtfCodePages::Default;
    int m_defaultFont = 0;
    RtfCodePages::Decoder m_decoder;

    // Font entries keyed by their \f number.
    QHash<int, FontEntry> m_fonts;
    FontEntry m_font;
    int m_fontIndex = -1;
    bool m_fontCodePageFixed = false;

    QList<QColor> m_colors;
    struct { int red = 0, green = 0, blue = 0; bool set = false; } m_color;

    QList<Field> m_fields;
    QStringList m_links;

    std::optional<PictureState> m_picture;
    qint64 m_pixels = 0;
    int m_imageCount = 0;

    // Text bytes not yet decoded, with the formatting and code page they share.
    QByteArray m_bytes;
    CharProps m_bytesProps;
    int m_bytesCodePage = RtfCodePages::Default;
    // Decoded text not yet inserted, with the formatting it shares.
    QString m_text;
    CharProps m_textProps;
    bool m_cellPending = false;
    // Properties of the paragraph's last content, and the outermost group's properties at its
    // close.
    ParaProps m_blockPara;
    ParaProps m_endPara;
    ParaProps m_blockFormatProps; // the format the cursor's paragraph has
    bool m_blockFormatSet = false;

    QTextCharFormat m_format;
    CharProps m_formatProps;
    bool m_formatValid = false;

    bool m_pageBreakNext = false;
    QTextOption::TabType m_tabType = QTextOption::LeftTab; // of the next \tx
    int m_defaultTab = 720;

    // Lists: numberings of \pn, the list table and its overrides.
    QList<Numbering> m_numberings;
    Numbering m_numberingDraft;
    int m_previousNumbering = -1; // of the paragraph before
    QList<ListDefinition> m_lists;
    QHash<int, int> m_listIndex; // list id -> index into m_lists
    QHash<int, int> m_overrides; // \ls number -> list id
    struct { int id = 0, ls = 0; bool idSet = false, lsSet = false; } m_override;
    int m_list = -1;  // the list and level being read
    int m_level = -1;
    bool m_levelTextDone = false;
    bool m_paraMarked = false;  // the paragraph shows its bullet or number
    bool m_paraCounted = false; // the paragraph is counted in its list
};

} // namespace

namespace Rtf {

// Splits the instruction into tokens at whitespace and double quotes, up to 64 tokens; an unclosed
// quote runs to the end. The first token must be an unquoted HYPERLINK, in any case.
QString hyperlinkTarget(const QString &instruction)
{
    struct Token
    {
        QString text;
        bool quoted;
    };
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    while (i < n && tokens.size() < 64) {
        while (i < n && instruction[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (instruction[i] == u'"') {
            const qsizetype close = instruction.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? n : close;
            tokens.append({instruction.mid(i + 1, stop - i - 1), true});
            i = stop + 1;
        } else {
            const qsizetype start = i;
            while (i < n && !instruction[i].isSpace())
                ++i;
            tokens.append({instruction.mid(start, i - start), false});
        }
    }
    if (tokens.isEmpty() || tokens[0].quoted || tokens[0].text.compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return QString();
    QString url;
    QString place;
    for (qsizetype t = 1; t < tokens.size(); ++t) {
        const Token &token = tokens[t];
        // \l takes the next token as the place; \o and \t skip their argument; any other switch is
        // passed over alone.
        if (!token.quoted && token.text.startsWith(u'\\')) {
            const QString name = token.text.mid(1).toLower();
            if (name == u"l" && t + 1 < tokens.size())
                place = tokens[++t].text;
            else if ((name == u"o" || name == u"t") && t + 1 < tokens.size())
                ++t;
            continue;
        }
        // The first token that is not a switch or a switch's argument is the address; later ones
        // are ignored.
        if (url.isEmpty())
            url = token.text;
    }
    // Example: HYPERLINK "page.html" \l "top" gives "page.html#top". A place without an address
    // gives "#top".
    if (!place.isEmpty())
        return url + u'#' + place;
    return url;
}

} // namespace Rtf

bool ReadRtf(QByteArrayView rtf, QTextDocument &doc)
{
    qsizetype start = 0;
    // Leading whitespace is allowed. Input that does not begin with "{\rtf" returns false and
    // leaves the document untouched.
    while (start < rtf.size() && (rtf[start] == ' ' || rtf[start] == '\t' || rtf[start] == '\r' || rtf[start] == '\n'))
        ++start;
    if (!rtf.sliced(start).startsWith("{\\rtf"))
        return false;
    // The load is not recorded as an undo step; the document's own undo setting is restored
    // afterwards.
    const bool undo = doc.isUndoRedoEnabled();
    doc.clear();
    doc.setUndoRedoEnabled(false);
    RtfParser parser(rtf.sliced(start), doc);
    parser.run();
    doc.setUndoRedoEnabled(undo);
    // True once the header matches, however malformed the rest is.
    return true;
}

bool LoadRtfFile(const QString &path, QTextDocument &doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A read error fails even when some bytes were read.
    if (file.error() != QFileDevice::NoError)
        return false;
    return ReadRtf(bytes, doc);
}
