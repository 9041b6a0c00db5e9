/*
 * Sets up the About sheet as a read-only browser whose link clicks go to FollowTextLink. It loads
 * the donation text in German or English from an RTF file beside the program, then marks its web
 * addresses in the palette's link colour.
 */
#include "services/AboutPage.h"

#include "platform/Dialogs.h"
#include "platform/RtfReader.h"
#include "platform/TextLinks.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

AboutPage::AboutPage(QWidget *sheet, Dialogs &dialogs) : QObject(nullptr), m_dialogs(dialogs)
{
    m_donationsEdit = new QTextBrowser(sheet);
    m_donationsEdit->setObjectName(QStringLiteral("DonationsEdit"));
    m_donationsEdit->setReadOnly(true);
    m_donationsEdit->setTextInteractionFlags(Qt::TextBrowserInteraction);
    WatchLinkClicks(*m_donationsEdit, [this](const QUrl &link) { FollowTextLink(*m_donationsEdit, m_dialogs, link); });

    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_donationsEdit);
}

QString AboutPage::donationTextPath(const QString &programDir, const QString &languageEntry)
{
    // The match is exact and case-sensitive, so "german.lng" gets Donation.rtf.
    const bool german = languageEntry == QLatin1String("German.lng");
    return programDir + (german ? QStringLiteral("/Texts/Spenden.rtf") : QStringLiteral("/Texts/Donation.rtf"));
}

bool AboutPage::loadDonationText(const QString &programDir, const QString &languageEntry)
{
    const QString path = donationTextPath(programDir, languageEntry);
    // Checked first, so a missing file returns false before the document is touched.
    if (!QFileInfo(path).isFile())
        return false;
    if (!LoadRtfFile(path, *m_donationsEdit->document()))
        return false;
    // Marked after loading, in the palette's link colour, so the addresses read as the links that
    // clicks follow.
    MarkWebAddresses(*m_donationsEdit->document(), m_donationsEdit->palette().color(QPalette::Link));
    return true;
}
