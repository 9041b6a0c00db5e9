/*
 * Puts a chart view and three buttons (save, print preview, print) in a statistics group box. show
 * keeps a maker function and shows the chart it makes with an empty title. Every saved, previewed
 * or printed picture is then made anew by the maker and drawn off screen by RenderChart. The
 * buttons stay disabled until a non-null maker is shown, and each click handler also returns at
 * once without one. An event filter on the view refits the chart to the view's width on every
 * resize.
 */
#include "statistics/ChartBox.h"

#include "keeping/PageContext.h"
#include "platform/PictureButton.h"
#include "platform/ToolPictures.h"
#include "reports/PictureReport.h"
#include "statistics/ChartOutput.h"
#include "statistics/StatisticsCharts.h"
#include "statistics/StatisticsSection.h"

#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGroupBox>
#include <QToolButton>

ChartBox::ChartBox(PageContext &context, QWidget *parent, const QString &name, const QString &caption)
    : QObject(parent), m_context(context)
{
    m_box = NewStatisticsBox(parent, name, caption);
    m_view = new QChartView(m_box);
    m_view->setObjectName(name + QStringLiteral("Chart"));
    m_view->setAccessibleName(caption);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setMinimumSize(160, 120);
    // An empty chart from the start, so the view always has one before show is first called.
    setChart(new QChart);
    // Installed after the first chart is set; eventFilter refits the shown chart whenever the view
    // is resized.
    m_view->installEventFilter(this);

    m_saveButton = MakePictureButton(m_box, name + QStringLiteral("SaveButton"), QStringLiteral("Save chart as PNG file"),
                                     ThemeIcon(m_box, "document-save-as", QStyle::SP_DialogSaveButton));
    m_printPreviewButton = MakePictureButton(m_box, name + QStringLiteral("PrintPreviewButton"),
                                             QStringLiteral("Print preview"),
                                             ThemeIcon(m_box, "document-print-preview", QStyle::SP_FileDialogContentsView));
    m_printButton = MakePictureButton(m_box, name + QStringLiteral("PrintButton"), QStringLiteral("Print"),
                                      PrintButtonPicture(*m_box));
    // Disabled until show gets a maker.
    for (QToolButton *button : {m_saveButton, m_printPreviewButton, m_printButton})
        button->setEnabled(false);
    LayOutStatisticsBox(m_box, m_view, {m_saveButton, m_printPreviewButton, m_printButton});

    // The click methods are public, so they can also be called directly; they check for a maker
    // themselves.
    ConnectHandler(m_saveButton, &QToolButton::clicked, this, m_context, [this] { SaveButtonClick(); });
    ConnectHandler(m_printPreviewButton, &QToolButton::clicked, this, m_context, [this] { PrintPreviewButtonClick(); });
    ConnectHandler(m_printButton, &QToolButton::clicked, this, m_context, [this] { PrintButtonClick(); });
}

ChartBox::~ChartBox() = default;

void ChartBox::setChart(QChart *chart)
{
    // The view does not delete the chart it showed before.
    QChart *before = m_view->chart();
    m_view->setChart(chart);
    // The guard keeps a chart that is set again from being deleted while it is still shown.
    if (before && before != chart)
        delete before;
    FitChartToWidth(chart, m_view->width());
}

bool ChartBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        FitChartToWidth(m_view->chart(), m_view->width());
    // The event is only watched, never consumed, so the view still handles its resize.
    return QObject::eventFilter(watched, event);
}

void ChartBox::show(Maker maker, const QString &caption)
{
    m_maker = std::move(maker);
    m_caption = caption;
    // A null maker gets a fresh empty chart, and the one shown before is deleted by setChart.
    setChart(m_maker ? m_maker(QString()) : new QChart);
    for (QToolButton *button : {m_saveButton, m_printPreviewButton, m_printButton})
        button->setEnabled(bool(m_maker));
}

void ChartBox::retranslate()
{
    // Copies whatever the box's title is at this moment, so it follows the box caption's language.
    m_view->setAccessibleName(m_box->title());
}

QString ChartBox::title() const
{
    return m_box->title();
}

QImage ChartBox::picture(bool titled) const
{
    if (!m_maker)
        return QImage();
    // Each call makes a new chart, which RenderChart takes over; titled passes the box title,
    // untitled an empty one.
    return RenderChart(m_maker(titled ? title() : QString()));
}

void ChartBox::SaveButtonClick()
{
    if (!m_maker)
        return;
    // An empty path means Cancel and nothing is written; a failed write throws from SavePng and is
    // not caught here.
    const QString path = ChoosePngPath(m_context.saveDialog);
    if (path.isEmpty())
        return;
    SavePng(picture(), path);
}

void ChartBox::PrintPreviewButtonClick()
{
    if (!m_maker)
        return;
    // The page is titled by the report, so the chart itself is drawn without a title.
    PictureReport report(title(), m_caption, picture(false));
    report.preview(m_context.dialogs, &m_context.window);
}

void ChartBox::PrintButtonClick()
{
    if (!m_maker)
        return;
    PictureReport report(title(), m_caption, picture(false));
    report.print(m_context.dialogs);
}
