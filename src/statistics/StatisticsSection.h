#pragma once

#include "store/ListRows.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <initializer_list>

class QGroupBox;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;
struct PageContext;

// One sheet of the statistics page: it computes its figures from the session and shows them
// when asked, and only then.
class StatisticsSection : public QObject
{
    Q_OBJECT

public:
    StatisticsSection(PageContext &context, QWidget *sheet);

    QWidget *sheet() const { return m_sheet; }
    // Computes the figures from the data as it is now and shows them.
    virtual void refresh() = 0;
    // The texts of the active language that the figures do not bring.
    virtual void retranslate() {}
    // How often the figures were computed.
    int refreshCount() const { return m_refreshes; }

protected:
    void counted() { ++m_refreshes; }
    // The sheet's column of contents, with a bold title line at its top named `titleName`.
    QVBoxLayout *addTitledLayout(const QString &titleName, QLabel *&title);
    PageContext &m_context;
    QWidget *m_sheet;

private:
    int m_refreshes = 0;
};

// The colour of category k (1..5) of a category list row as stored: name; colour, ...
QColor CategoryColor(const ListRow *category);

// A text of the language script, section "Captions" or "Messages".
QString StatisticsCaption(const char *key);
QString StatisticsMessage(const char *key);

// A box of the statistics page: a group box "<name>Box" with the caption, for its content.
QGroupBox *NewStatisticsBox(QWidget *parent, const QString &name, const QString &caption);
// Lays the box out: the content, as wide as there is room, and the buttons one above the other at
// its right edge.
void LayOutStatisticsBox(QGroupBox *box, QWidget *content, std::initializer_list<QToolButton *> buttons);
