#pragma once

#include <QString>

class QTextCharFormat;
class QTextEdit;

// Finding places in a help text: the heading of a topic, and a search that F3 continues.

// A topic heading is set in pure blue (0, 0, 255, given explicitly: the automatic text colour
// does not count), bold and underlined, neither italic nor struck out. Font and size do not matter.
bool IsTopicHeading(const QTextCharFormat &format);

// Whether a search takes the keyboard focus into the text. A topic chosen with the arrow keys
// leaves it in the topic tree, so that the next topic can be chosen the same way.
enum class TextFocus { Take, Leave };

// Goes to the topic's heading: the first occurrence of the topic text, in the same letter case,
// that is formatted as a heading. Mentions of the topic in body text are passed over. The heading
// is selected and its line becomes the top line of the view where the text can scroll that far;
// a heading on one of the text's first two lines does not scroll it. True when the heading was found.
// Without a heading the caret stays at the start of the last mention; a topic that does not occur
// (or an empty one) only collapses the selection to its start.
bool GoToHelpTopic(QTextEdit &text, const QString &topic, TextFocus focus = TextFocus::Take);

// Selects the next occurrence of the search text, letter case aside, after the selection, or
// from the beginning of the text when nothing is selected. Nothing changes when there is none
// (no wrap-around) or the search text is empty. True when found.
bool FindNextInText(QTextEdit &text, const QString &search);
