#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

#include <functional>

class Dialogs;
class QTextBrowser;
class QTextDocument;

// Links in the program's rich texts (help texts, the About page's text). Only web and mail
// addresses leave the program: a link to a local file, a program, a script or any other kind of
// target is never handed to the desktop.

// True for an http or https address with a host, and for a mailto address with a recipient.
bool IsWebOrMailLink(const QUrl &link);

// The link's target as the desktop gets it: "www.…" without a scheme is taken as an http address.
QUrl LinkTarget(const QString &linkText);

// What a click on a link does: "#place" scrolls the text to that place; a web or mail address
// opens through the desktop; anything else does nothing. True when the desktop was asked.
bool FollowTextLink(QTextBrowser &text, Dialogs &dialogs, const QUrl &link);

// Turns the plain web and mail addresses of the text ("http://…", "https://…", "www.…",
// "mailto:…") into links, underlined in the link colour. Text that is a link already stays as it
// is. Returns the number of addresses turned into links.
int MarkWebAddresses(QTextDocument &doc, const QColor &linkColor);

// Reports link clicks of the browser to `clicked`: the left button (as the browser does itself),
// Enter on a link reached by the keyboard, and the right button pressed and released on the same
// link, which then shows no context menu. The text does not follow the link itself.
void WatchLinkClicks(QTextBrowser &text, std::function<void(const QUrl &)> clicked);
