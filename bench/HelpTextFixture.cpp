/*
 * Generates the help text fixture's bytes. forPages turns a page count into a topic count, and
 * topicName gives each topic a padded, numbered name. rtf writes a font and colour table, then one
 * heading and the body paragraphs for each topic. topicIndex lists the same names, one per line,
 * with tabs. rtf and topicIndex both take their names from topicName, so each heading and its
 * index line carry the same text.
 */
#include "HelpTextFixture.h"

HelpTextFixture HelpTextFixture::forPages(int pages)
{
    // Integer arithmetic: 500 pages give 500 * 12 / 5 = 1200 topics and 5 pages give 12. Zero
    // pages round to 0, and qMax keeps one topic.
    return HelpTextFixture{.topics = qMax(1, pages * 12 / 5), .paragraphsPerTopic = 6};
}

QString HelpTextFixture::topicName(int index) const
{
    // The number is one-based and zero-padded to five digits, so index 0 gives "Topic 00001 of the
    // scores".
    return QStringLiteral("Topic %1 of the scores").arg(index + 1, 5, 10, QLatin1Char('0'));
}

QByteArray HelpTextFixture::rtf() const
{
    QByteArray out;
    // Reserves about 400 bytes per heading or paragraph; a longer text only makes the array grow
    // further.
    out.reserve(qsizetype(topics) * (paragraphsPerTopic + 1) * 400);
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}\n"
           "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green0\\blue0;}\n"
           "\\f0\\fs20\n";
    for (int topic = 0; topic < topics; ++topic) {
        const QByteArray name = topicName(topic).toLatin1();
        // The next topic's name in body text first, so the search for it meets a mention before
        // its heading.
        const QByteArray next = topicName(qMin(topic + 1, topics - 1)).toLatin1();
        out += "\\pard\\sb240\\sa120{\\cf1\\b\\ul\\fs28 " + name + "}\\par\n";
        for (int paragraph = 0; paragraph < paragraphsPerTopic; ++paragraph) {
            out += "\\pard\\sa120 The players keep their results here: points, the date of play and a "
                   "comment for every game. ";
            // Only each topic's last paragraph names the next topic, and for the last topic qMin
            // makes it name itself.
            if (paragraph == paragraphsPerTopic - 1)
                out += "Read on under " + next + " for more. ";
            out += "A club keeps years of scores, so the lists grow long and every line of them "
                   "is printed with its rank, its game and its best points on the pages.\\par\n";
        }
    }
    out += "}\n";
    return out;
}

QByteArray HelpTextFixture::topicIndex() const
{
    QByteArray out;
    for (int topic = 0; topic < topics; ++topic) {
        // Topics 0, 5, 10 and so on stay at the left and the four after each are tab-indented, so
        // 12 topics give three unindented lines.
        if (topic % 5 != 0)
            out += '\t';
        out += topicName(topic).toLatin1() + "\r\n";
    }
    return out;
}
