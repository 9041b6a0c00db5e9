/*
 * Translates single texts, whole windows and error messages through the active language script,
 * and lists folder entries and file names. The script's path lives in one function-local static.
 * SetActiveScriptPath stores it and installs errorFormat as AppError's format lookup; LngText,
 * LngTextInEveryScript and TranslateForm read it on each call and open the script through
 * ProfileFile::cached. When the path is empty or the file fails with AppError, they fall back to
 * the key or change nothing. TranslateForm sets the window title from the window's section, then
 * walks the child widgets depth first, and translateControl offers every named control to each
 * translator in turn. Each translator returns early when the widget kind does not match or the
 * script's value is empty, so a key the script lacks leaves the designed text.
 */
#include "services/TransProg.h"

#include "platform/ProfileFile.h"
#include "platform/RadioGroup.h"
#include "store/AppError.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <memory>

namespace {

// A function-local static exists as soon as any caller first reaches it, whatever order static
// objects in other files are set up in; empty means no script is active.
QString &activeScriptPath()
{
    static QString path;
    return path;
}

// A script's list value: every "," ends an entry, and a last empty entry does not count.
QStringList splitCommaList(const QString &value)
{
    QStringList entries = value.split(u',');
    // "A,B," splits to {"A","B",""} and becomes {"A","B"}; "A,,B" keeps its middle empty entry; ""
    // splits to {""} and becomes an empty list.
    if (!entries.isEmpty() && entries.last().isEmpty())
        entries.removeLast();
    return entries;
}

// Looks up the keys of one window; an absent key and an empty value both read as empty.
class WindowScript
{
public:
    WindowScript(std::shared_ptr<const ProfileFile> script, QString section)
        : m_script(std::move(script)), m_section(std::move(section))
    {
    }

    // The shared pointer keeps the opened script alive for as long as this object lives, so one
    // walk over a window reads one file throughout.
    QString text(const QString &key) const { return m_script->readString(m_section, key, QString()); }

private:
    std::shared_ptr<const ProfileFile> m_script;
    QString m_section;
};

// Only tree and table views have column titles set; any other widget gives null, and
// translateColumns then does nothing.
QAbstractItemModel *listViewModel(QWidget *widget)
{
    if (auto *tree = qobject_cast<QTreeView *>(widget))
        return tree->model();
    if (auto *table = qobject_cast<QTableView *>(widget))
        return table->model();
    return nullptr;
}

QModelIndex listViewRoot(QWidget *widget)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(widget))
        return view->rootIndex();
    return {};
}

void translateColumns(QWidget *widget, const WindowScript &script, const QString &name)
{
    QAbstractItemModel *model = listViewModel(widget);
    if (!model)
        return;
    const QString value = script.text(name + QStringLiteral(".Columns.Captions"));
    if (value.isEmpty())
        return;
    const QStringList titles = splitCommaList(value);
    // Titles beyond the model's columns are dropped, and columns beyond the titles keep theirs: 3
    // titles on a 5-column table set columns 0, 1 and 2.
    const int columns = qMin(int(titles.size()), model->columnCount(listViewRoot(widget)));
    auto *table = qobject_cast<QTableWidget *>(widget);
    for (int column = 0; column < columns; ++column) {
        // A table widget keeps titles in header items and has none until one is set.
        if (table && !table->horizontalHeaderItem(column))
            table->setHorizontalHeaderItem(column, new QTableWidgetItem(titles.at(column)));
        else
            model->setHeaderData(column, Qt::Horizontal, titles.at(column));
    }
}

// The tab widget that shows the widget as one of its pages, if any.
QTabWidget *tabWidgetOfPage(QWidget *widget)
{
    // A QTabWidget holds its pages in an inner QStackedWidget, so a page's parent is the stack and
    // the stack's parent is the tab widget; indexOf confirms the widget really is one of its
    // pages.
    QWidget *stack = widget->parentWidget();
    if (!qobject_cast<QStackedWidget *>(stack))
        return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    return tabs && tabs->indexOf(widget) >= 0 ? tabs : nullptr;
}

void translateCaption(QWidget *widget, const WindowScript &script, const QString &name)
{
    const bool hasCaption = qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)
        || qobject_cast<QGroupBox *>(widget) || tabWidgetOfPage(widget);
    if (!hasCaption)
        return;
    const QString caption = script.text(name + QStringLiteral(".Caption"));
    if (caption.isEmpty())
        return;
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(caption);
    else if (auto *box = qobject_cast<QGroupBox *>(widget))
        box->setTitle(caption);
    // A tab page may itself be a label, button or group box, so the tab text is set as well as,
    // not instead of, the widget's own text.
    if (QTabWidget *tabs = tabWidgetOfPage(widget))
        tabs->setTabText(tabs->indexOf(widget), caption);
}

// A button whose face is a picture alone; screen readers need a name for it.
bool showsIconOnly(const QAbstractButton *button)
{
    // A button without an icon never counts. A tool button in icon-only style counts even when it
    // has text, because that text is not shown. Any other button counts only when its text is
    // empty.
    if (button->icon().isNull())
        return false;
    if (const auto *tool = qobject_cast<const QToolButton *>(button))
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return true;
    return button->text().isEmpty();
}

void translateHint(QWidget *widget, const WindowScript &script, const QString &name)
{
    const QString hint = script.text(name + QStringLiteral(".Hint"));
    if (hint.isEmpty())
        return;
    widget->setToolTip(hint);
    // The accessible name is set only for icon-only buttons; elsewhere the visible text stays what
    // a screen reader announces.
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && showsIconOnly(button))
        button->setAccessibleName(hint);
}

void translateItems(QWidget *widget, const WindowScript &script, const QString &name)
{
    auto *combo = qobject_cast<QComboBox *>(widget);
    auto *list = qobject_cast<QListWidget *>(widget);
    auto *radios = qobject_cast<RadioGroup *>(widget);
    if (!combo && !list && !radios)
        return;
    const QString value = script.text(name + QStringLiteral(".Items"));
    if (value.isEmpty())
        return;
    const QStringList entries = splitCommaList(value);
    if (combo) {
        // The current index is put back after the texts change, so renaming entries leaves the
        // chosen entry chosen.
        const int selected = combo->currentIndex();
        const int n = qMin(int(entries.size()), combo->count());
        for (int i = 0; i < n; ++i)
            combo->setItemText(i, entries.at(i));
        combo->setCurrentIndex(selected);
    } else if (list) {
        const int n = qMin(int(entries.size()), list->count());
        for (int i = 0; i < n; ++i)
            list->item(i)->setText(entries.at(i));
    } else {
        const int n = qMin(int(entries.size()), radios->count());
        for (int i = 0; i < n; ++i)
            radios->setItemText(i, entries.at(i));
    }
}

void translateLines(QWidget *widget, const WindowScript &script, const QString &name)
{
    auto *rich = qobject_cast<QTextEdit *>(widget);
    auto *plain = qobject_cast<QPlainTextEdit *>(widget);
    if (!rich && !plain)
        return;
    const QString value = script.text(name + QStringLiteral(".Lines"));
    if (value.isEmpty())
        return;
    // "Line one,Line two," becomes "Line one\nLine two".
    const QString text = splitCommaList(value).join(u'\n');
    if (rich)
        rich->setPlainText(text);
    else
        plain->setPlainText(text);
}

void translateControl(QWidget *widget, const WindowScript &script)
{
    // Every key is the control's objectName followed by a suffix: a button "okButton" reads
    // "okButton.Caption" and "okButton.Hint".
    const QString name = widget->objectName();
    translateColumns(widget, script, name);
    translateCaption(widget, script, name);
    translateHint(widget, script, name);
    translateItems(widget, script, name);
    translateLines(widget, script, name);
}

// Qt names the parts it builds inside its own widgets "qt_..."; they are no controls of ours.
bool isOwnControl(const QWidget *widget)
{
    const QString name = widget->objectName();
    // An unnamed widget has no key to look it up by. Its children are still visited.
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Depth first in creation order. Other windows (dialogs, menus) have their own sections and
// are neither translated nor entered.
void translateChildren(QObject *parent, const WindowScript &script)
{
    const QObjectList children = parent->children(); // a copy: translation may add children
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        if (isOwnControl(widget))
            translateControl(widget, script);
        // The walk enters unnamed and "qt_" widgets too, so controls inside a tab widget's inner
        // stack or a scroll area's viewport are reached.
        translateChildren(widget, script);
    }
}

// An error's English format text is the key of its translation in section "Errors"; an error
// box is never empty.
QString errorFormat(const QString &format)
{
    const QString text = LngText(QStringLiteral("Errors"), format);
    // LngText gives the format itself when the key is absent, but an empty string when the key is
    // present with an empty value; that case also falls back to the English format.
    return text.isEmpty() ? format : text;
}

} // namespace

QString ActiveScriptPath()
{
    return activeScriptPath();
}

void SetActiveScriptPath(const QString &path)
{
    activeScriptPath() = path;
    // errorFormat reads the path on every call through LngText, so installing it again on each
    // change is harmless and a later path takes effect at once.
    AppError::setFormatLookup(&errorFormat);
}

QString LngText(const QString &section, const QString &key)
{
    const QString path = activeScriptPath();
    if (path.isEmpty())
        return key;
    try {
        // The key is also the default for an absent section or key. A script that cannot be read
        // throws AppError, and that also yields the key.
        return ProfileFile::cached(path)->readString(section, key, key);
    } catch (const AppError &) {
        return key;
    }
}

QStringList LngTextInEveryScript(const QString &section, const QString &key)
{
    // The key comes first, so the list is never empty and always holds the untranslated form.
    QStringList texts{key};
    const QString path = activeScriptPath();
    if (path.isEmpty())
        return texts;
    const QDir folder = QFileInfo(path).dir();
    // Only readable ".lng" files in the active script's folder, the active script included, sorted
    // by name.
    const QStringList scripts = folder.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &script : scripts) {
        try {
            const QString text = ProfileFile::cached(folder.filePath(script))->readString(section, key, key);
            // A text already in the list, or empty, is not added again: two languages sharing a
            // text give it once.
            if (!text.isEmpty() && !texts.contains(text))
                texts.append(text);
        } catch (const AppError &) {
            // An unreadable script gives no text.
        }
    }
    return texts;
}

void TranslateForm(QWidget *window)
{
    const QString path = activeScriptPath();
    if (!window || path.isEmpty())
        return;
    std::shared_ptr<const ProfileFile> file;
    try {
        // A script that cannot be opened leaves the whole window as designed.
        file = ProfileFile::cached(path);
    } catch (const AppError &) {
        return;
    }
    const WindowScript script(file, window->objectName());
    const QString title = script.text(QStringLiteral("Caption"));
    if (!title.isEmpty())
        window->setWindowTitle(title);
    translateChildren(window, script);
}

QString ListDirectory(const QString &directory, const QString &pattern)
{
    const QDir dir(directory);
    if (directory.isEmpty() || !dir.exists())
        return {};
    // "*" passes an empty filter list, which lets every entry through; hidden and system entries
    // are included, and the order is whatever the file system gives.
    const QStringList names = dir.entryList(
        pattern == u"*" ? QStringList() : QStringList{pattern},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QString listing;
    for (const QString &name : names)
        listing += name + QStringLiteral("\r\n");
    return listing;
}

QString NameWithoutExtension(const QString &path)
{
    // Only '/' separates folders. With none, lastIndexOf gives -1 and the whole path is the name.
    // "C:/x/report.v2.rtf" gives "report.v2", and ".profile" gives "" because its dot is at 0.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}
