/*
 * Runs the poppler command-line tools on a PDF and reads their standard output: pdftotext for the
 * text, pdfinfo for the page count and size, and pdffonts for the fonts. Each call goes through
 * run, which finds the tool on the PATH and stops the program with qFatal if the tool is missing,
 * fails or takes longer than a minute.
 */
#include "support/PdfFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString run(const char *tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QLatin1String(tool));
    if (program.isEmpty())
        qFatal("%s (poppler-utils) is needed", tool);
    QProcess process;
    process.start(program, arguments);
    // The limit is 60000 ms; a crash or a nonzero exit code is fatal just as a timeout is.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s failed on %s", tool, qPrintable(arguments.last()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString info(const QString &path)
{
    return run("pdfinfo", {path});
}

} // namespace

QString PdfFile::text(const QString &path, int page, bool physicalLayout)
{
    QStringList arguments;
    if (physicalLayout)
        arguments << QStringLiteral("-layout");
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The output file "-" makes pdftotext write to standard output, which run returns.
    arguments << path << QStringLiteral("-");
    return run("pdftotext", arguments);
}

int PdfFile::pageCount(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info(path));
    // -1 when pdfinfo prints no "Pages:" line.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSize PdfFile::pageSize(const QString &path)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+)"), QRegularExpression::MultilineOption)
            .match(info(path));
    // pdfinfo gives sizes in points with decimals: "595.276 x 841.89" rounds to 595 x 842.
    return match.hasMatch() ? QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()))
                            : QSize();
}

QMap<QString, bool> PdfFile::fonts(const QString &path)
{
    // Below two heading lines, one line a font: name, type words, encoding, then "yes"/"no"
    // for embedded, subset and Unicode, and the object's numbers.
    QMap<QString, bool> found;
    // Skipping empty parts drops the empty piece after the final newline.
    const QStringList lines = run("pdffonts", {path}).split(u'\n', Qt::SkipEmptyParts);
    // The three yes/no columns are anchored against the two object numbers at the end of the line,
    // so the captured one is the embedded column, whatever words the type holds. The name is taken
    // up to its first whitespace.
    static const QRegularExpression row(QStringLiteral("^(\\S+)\\s.*\\s(yes|no)\\s+(?:yes|no)\\s+(?:yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    // The first two lines are the heading and its rule.
    for (const QString &line : lines.mid(2)) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch())
            found.insert(match.captured(1), match.captured(2) == QLatin1String("yes"));
    }
    return found;
}
