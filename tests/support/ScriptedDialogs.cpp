/*
 * Stands in for the program's dialogs in tests. Each dialog call records what it was asked, in
 * order, and where an answer is needed it takes the next one from a queue the test filled
 * beforehand. Answers must therefore be queued in the order the dialogs will be asked. An optional
 * callback sees every question as it is asked, and errors, messages and askedOf let a test check
 * which dialogs appeared and with what texts.
 */
#include "support/ScriptedDialogs.h"

#include <QImage>
#include <QPageRanges>
#include <QPrinter>
#include <QTest>

void ScriptedDialogs::ask(const Asked &asked)
{
    // The question is recorded before the callback runs, and next is called only after ask, so a
    // callback can still queue the answer just in time.
    m_asked.append(asked);
    if (m_whenAsked)
        m_whenAsked(asked);
}

QVariant ScriptedDialogs::next(const QString &dialog)
{
    if (m_answers.isEmpty()) {
        // An empty queue fails the current test, naming the dialog and the last text asked.
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1: %2").arg(dialog, m_asked.isEmpty() ? QString() : m_asked.last().text)),
                     __FILE__, __LINE__);
        // The invalid value reads as false, as an empty string, as an empty list or as no choice,
        // so the caller takes its cancel path.
        return QVariant();
    }
    return m_answers.dequeue();
}

bool ScriptedDialogs::msgBox(const QString &text, const QString &caption, const QString &kind)
{
    const Open open(*this);
    // The third field joins kind and caption: kind "i" with caption "Note" gives "iNote".
    ask({QStringLiteral("msgBox"), text, kind + caption});
    // When this is switched on, information boxes are acknowledged without using up a queued
    // answer.
    if (m_acknowledgeInformation && kind == u"i")
        return true;
    return next(QStringLiteral("msgBox")).toBool();
}

QString ScriptedDialogs::inputText(const QString &prompt, bool)
{
    const Open open(*this);
    ask({QStringLiteral("inputText"), prompt, QString()});
    return next(QStringLiteral("inputText")).toString();
}

QString ScriptedDialogs::selectFromList(const QString &prompt, const QString &choices)
{
    const Open open(*this);
    // Unlike inputText, the text field holds the choices and the prompt goes into the third field.
    ask({QStringLiteral("selectFromList"), choices, prompt});
    return next(QStringLiteral("selectFromList")).toString();
}

void ScriptedDialogs::showError(const QString &message)
{
    const Open open(*this);
    // An error needs no answer, so none is taken from the queue.
    ask({QStringLiteral("error"), message, QString()});
}

std::optional<qint32> ScriptedDialogs::chooseColor(qint32 initial)
{
    const Open open(*this);
    ask({QStringLiteral("color"), QString::number(initial), QString()});
    const QVariant value = next(QStringLiteral("color"));
    // A null or invalid answer means the colour dialog was cancelled.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}

QString ScriptedDialogs::fileAnswer(const QString &dialog, int &filterIndex)
{
    const QStringList value = next(dialog).toStringList();
    // The answer is a path and a filter index, such as {"out.csv", "1"}. Fewer than two items or
    // an empty path count as a cancel and leave filterIndex unchanged.
    if (value.size() < 2 || value[0].isEmpty())
        return QString();
    filterIndex = value[1].toInt();
    return value[0];
}

QString ScriptedDialogs::openFileName(const QString &filter, int &filterIndex, const QString &initialDir)
{
    const Open open(*this);
    ask({QStringLiteral("open"), filter, initialDir});
    return fileAnswer(QStringLiteral("open"), filterIndex);
}

QString ScriptedDialogs::saveFileName(const QString &filter, int &filterIndex, const QString &initialDir)
{
    const Open open(*this);
    ask({QStringLiteral("save"), filter, initialDir});
    return fileAnswer(QStringLiteral("save"), filterIndex);
}

bool ScriptedDialogs::shellOpen(const QString &target)
{
    ask({QStringLiteral("shell"), target, QString()});
    // No answer is taken from the queue; the result is the fixed m_shellOpens flag.
    return m_shellOpens;
}

void ScriptedDialogs::showPicture(const QImage &picture, const QString &title)
{
    // The third field records the picture's size, such as "120 x 80".
    ask({QStringLiteral("picture"), title, QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())});
}

bool ScriptedDialogs::printSetup(QPrinter &printer, int pageCount)
{
    const Open open(*this);
    // The recorded question is the page count plus the printer's current settings, such as "copies
    // 1, all pages, portrait".
    const QString range = printer.printRange() == QPrinter::AllPages
                              ? QStringLiteral("all pages")
                              : QStringLiteral("pages %1-%2").arg(printer.fromPage()).arg(printer.toPage());
    const QString orientation = printer.pageLayout().orientation() == QPageLayout::Portrait
                                    ? QStringLiteral("portrait") : QStringLiteral("landscape");
    ask({QStringLiteral("print"), QString::number(pageCount),
         QStringLiteral("copies %1, %2, %3").arg(printer.copyCount()).arg(range, orientation)});
    const QVariantMap chosen = next(QStringLiteral("print")).toMap();
    // An empty map, which is also what an answer that is no map gives, cancels printing.
    if (chosen.isEmpty())
        return false;
    // Output always goes to a PDF file, never to a real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(chosen.value(QStringLiteral("file")).toString());
    printer.setCopyCount(chosen.value(QStringLiteral("copies")).toInt());
    const int from = chosen.value(QStringLiteral("from")).toInt();
    const int to = chosen.value(QStringLiteral("to")).toInt();
    const QString pages = chosen.value(QStringLiteral("pages")).toString();
    // A page list takes precedence over from and to; a from of 0 or less prints all pages.
    if (!pages.isEmpty()) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(pages));
    } else if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
    printer.setPageOrientation(chosen.value(QStringLiteral("landscape")).toBool() ? QPageLayout::Landscape
                                                                                  : QPageLayout::Portrait);
    return true;
}

void ScriptedDialogs::answerPrintToPdf(const QString &path, int copies, int fromPage, int toPage, bool landscape)
{
    // Queues the answer for the next print dialog; with the default arguments the whole document
    // is printed to path.
    answer(QVariantMap{{QStringLiteral("file"), path},
                       {QStringLiteral("copies"), copies},
                       {QStringLiteral("from"), fromPage},
                       {QStringLiteral("to"), toPage},
                       {QStringLiteral("landscape"), landscape}});
}

void ScriptedDialogs::answerPrintPagesToPdf(const QString &path, const QString &pages)
{
    // The page list uses QPageRanges syntax, such as "1,3-4".
    answer(QVariantMap{{QStringLiteral("file"), path}, {QStringLiteral("copies"), 1}, {QStringLiteral("pages"), pages}});
}

QString ScriptedDialogs::numberPad(const QString &start)
{
    const Open open(*this);
    ask({QStringLiteral("numberPad"), start, QString()});
    return next(QStringLiteral("numberPad")).toString();
}

std::optional<int> ScriptedDialogs::calendar(int dateNumber, int firstWeekday)
{
    const Open open(*this);
    ask({QStringLiteral("calendar"), QString::number(dateNumber), QString::number(firstWeekday)});
    const QVariant value = next(QStringLiteral("calendar"));
    // As with colours, a null or invalid answer means the calendar was cancelled.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}

QStringList ScriptedDialogs::errors() const
{
    QStringList list;
    // Errors are returned in the order they were shown; the same filtering serves messages and
    // askedOf.
    for (const Asked &a : m_asked)
        if (a.dialog == QLatin1String("error"))
            list.append(a.text);
    return list;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList list;
    for (const Asked &a : m_asked)
        if (a.dialog == QLatin1String("msgBox"))
            list.append(a.text);
    return list;
}

QList<ScriptedDialogs::Asked> ScriptedDialogs::askedOf(const QString &dialog) const
{
    QList<Asked> list;
    for (const Asked &a : m_asked)
        if (a.dialog == dialog)
            list.append(a);
    return list;
}
