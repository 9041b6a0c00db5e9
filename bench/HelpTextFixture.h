#pragma once

#include <QByteArray>
#include <QString>

// A generated help text in rich text: `topics` topics, each a heading in the topic format (blue,
// bold, underlined) followed by `paragraphsPerTopic` paragraphs of body text that also mention
// the topic names, so that a topic search has body mentions to pass over. About 12 topics of 6
// paragraphs fill 5 Letter pages with the help printer's margins.
struct HelpTextFixture
{
    int topics = 0;
    int paragraphsPerTopic = 6;

    // Topics needed for roughly `pages` printed pages.
    static HelpTextFixture forPages(int pages);

    QString topicName(int index) const;
    QByteArray rtf() const;
    // The topic index: one line per topic, every fifth topic a chapter with the next four as
    // its children (indented by one tab).
    QByteArray topicIndex() const;
};
