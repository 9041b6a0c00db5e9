#pragma once

#include "help/HelpTopics.h"

#include <QString>
#include <QStringList>

class QListWidget;
class QTextEdit;
class QTreeWidget;

// The help folder holds pairs of files with one base name: <name>.rtf, the help text, and
// <name>.ini, its topic index (plain text, one topic a line, indented by depth).

// The folder's entries that match "*.rtf", each followed by CR LF; empty when the folder is
// missing or holds none.
QString ListHelpTexts(const QString &helpDir);

// The base names of the help texts, in the folder's order.
QStringList HelpFileNames(const QString &helpDir);

// The help file list shows the base names; the first is selected, without being loaded.
void FillHelpFileList(QListWidget &list, const QString &helpDir);

// The path of the help file `name` + `extension` (".rtf", ".ini") in the folder. A file whose
// name differs only in letter case is found too.
QString HelpFilePath(const QString &helpDir, const QString &name, const QString &extension);

// Reads the topic index into the tree, replacing its topics. Each line is a topic (a blank line
// too); its depth is the number of tabs and blanks before its text; the first line is a top-level
// topic whatever its indentation. Throws "Cannot open file %s" with the tree left empty, and
// "Invalid level (%d) for item "%s"" for a line more than one level deeper than the one before,
// with the topics before it kept.
void ReadTopicIndex(const QString &path, QTreeWidget &topics);

// Loads the rich text file into the text control, replacing its content, with its web
// addresses as links. A file that is no rich text shows as plain text. Throws "Cannot open file
// %s" when it cannot be read.
void LoadHelpText(const QString &path, QTextEdit &text);

// Loads the help file `name`: its topic index into the tree, then its text, if there is one,
// into the text control, which then shows its beginning with the caret at the start. An error
// in the topic index leaves the text as it was. A missing text keeps the text shown.
void LoadHelpFile(const QString &helpDir, const QString &name, QTreeWidget &topics, QTextEdit &text,
                  TextFocus focus = TextFocus::Take);
