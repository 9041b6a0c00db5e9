#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QChart;
class QChartView;
class QGroupBox;
class QToolButton;
class QWidget;
struct PageContext;

// A chart of the statistics page in its group box "<name>Box": the chart view "<name>Chart" and,
// at its right edge, the buttons that save the chart as a PNG file ("<name>SaveButton"), show it
// in the print preview ("<name>PrintPreviewButton") and print it ("<name>PrintButton"). The
// chart is made by the page from its figures, anew for the screen and for every picture.
class ChartBox : public QObject
{
    Q_OBJECT

public:
    // Makes the chart, with the title given (empty on the screen).
    using Maker = std::function<QChart *(const QString &title)>;

    ChartBox(PageContext &context, QWidget *parent, const QString &name, const QString &caption);
    ~ChartBox() override;

    QGroupBox *box() const { return m_box; }
    QChartView *view() const { return m_view; }
    QToolButton *saveButton() const { return m_saveButton; }
    QToolButton *printPreviewButton() const { return m_printPreviewButton; }
    QToolButton *printButton() const { return m_printButton; }

    // Shows the chart the maker makes and keeps the maker for the pictures; `caption` is the line
    // printed above the chart. A null maker shows an empty chart and disables the buttons.
    void show(Maker maker, const QString &caption);

    // The chart as a picture, titled with the box's caption (a file's), or without a title of
    // its own (a printed page's, which the page titles).
    QImage picture(bool titled = true) const;
    QString title() const;

    // The chart is named on the accessibility bus by the box's caption, in the active language.
    void retranslate();

    void SaveButtonClick();
    void PrintPreviewButtonClick();
    void PrintButtonClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setChart(QChart *chart);

    PageContext &m_context;
    QGroupBox *m_box = nullptr;
    QChartView *m_view = nullptr;
    QToolButton *m_saveButton = nullptr;
    QToolButton *m_printPreviewButton = nullptr;
    QToolButton *m_printButton = nullptr;
    Maker m_maker;
    QString m_caption;
};
