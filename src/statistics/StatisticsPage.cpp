/*
 * Builds the statistics page as a tab widget with three sheets, each filled by its own section,
 * and recomputes a section only while its sheet is visible and its part's bit is set in
 * m_outdated. Session signals mark parts outdated through outdate, which starts a zero-interval
 * single-shot timer only when the shown sheet is among them, so several signals in one pass of the
 * event loop end in one refresh. Show events on the page or a sheet call refreshShown directly,
 * picking up changes made while the sheet was hidden. Both paths run the refresh through
 * m_context.run.
 */
#include "statistics/StatisticsPage.h"

#include "session/PlayerSession.h"
#include "statistics/AllPlayersSection.h"
#include "statistics/GameStatsSection.h"
#include "statistics/PlayerStatsSection.h"

#include <QEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget *newSheet(const char *name)
{
    auto *sheet = new QWidget;
    sheet->setObjectName(QLatin1String(name));
    return sheet;
}

} // namespace

StatisticsPage::StatisticsPage(PageContext &context)
    : ProgramPage(context.sheet(QStringLiteral("StatisticsSheet"))),
      m_context(context),
      m_sheet(context.sheet(QStringLiteral("StatisticsSheet")))
{
    auto *layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(4, 4, 4, 4);
    m_control = new QTabWidget(m_sheet);
    m_control->setObjectName(QStringLiteral("StatisticsControl"));
    layout->addWidget(m_control);
    QWidget *gameSheet = newSheet("GameStatsSheet");
    QWidget *playerSheet = newSheet("PlayerStatsSheet");
    QWidget *allSheet = newSheet("AllPlayersStatsSheet");
    m_control->addTab(gameSheet, QStringLiteral("Game"));
    m_control->addTab(playerSheet, QStringLiteral("Player"));
    m_control->addTab(allSheet, QStringLiteral("All players"));
    m_game = new GameStatsSection(context, gameSheet);
    m_player = new PlayerStatsSection(context, playerSheet);
    m_allPlayers = new AllPlayersSection(context, allSheet);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(0);
    // Single-shot at zero interval: restarting it while pending leaves one timeout, which fires
    // once the events already queued are handled.
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { m_context.run([this] { refreshShown(); }); });

    // Showing the page or switching tabs raises a Show event on one of these, which triggers the
    // refresh.
    for (QWidget *watched : {m_sheet, gameSheet, playerSheet, allSheet})
        watched->installEventFilter(this);

    const PlayerSession &session = context.session;
    connect(&session, &PlayerSession::playerLoaded, this, [this] { outdate(AllParts); });
    connect(&session, &PlayerSession::edited, this, [this] { outdate(AllParts); });
    // Only the game sheet depends on which game is shown.
    connect(&session, &PlayerSession::shownGameChanged, this, [this] { outdate(GamePart); });
    connect(&session, &PlayerSession::playerNamesChanged, this, [this] { outdate(AllParts); });
    connect(&session, &PlayerSession::categoriesRenamed, this, [this] { outdate(AllParts); });
    // Replaced player files touch only the all-players figures.
    connect(&session, &PlayerSession::playerFilesReplaced, this, [this] { outdate(AllPlayersPart); });
}

StatisticsPage::~StatisticsPage() = default;

int StatisticsPage::partOf(const StatisticsSection *section) const
{
    if (section == m_game)
        return GamePart;
    if (section == m_player)
        return PlayerPart;
    // A section that is none of the three gets 0, which matches no bit, so it is never refreshed.
    return section == m_allPlayers ? AllPlayersPart : 0;
}

StatisticsSection *StatisticsPage::shownSection() const
{
    // The tab widget shows one sheet at a time; while the page itself is hidden none is visible
    // and nothing is computed.
    for (StatisticsSection *section : std::initializer_list<StatisticsSection *>{m_game, m_player, m_allPlayers})
        if (section->sheet()->isVisible())
            return section;
    return nullptr;
}

void StatisticsPage::outdate(int parts)
{
    // Bits accumulate: a hidden sheet's part stays set until that sheet is next shown.
    m_outdated |= parts;
    StatisticsSection *shown = shownSection();
    if (shown && (m_outdated & partOf(shown)))
        m_refreshTimer->start();
}

void StatisticsPage::refreshShown()
{
    StatisticsSection *shown = shownSection();
    if (!shown)
        return;
    const int part = partOf(shown);
    if (!(m_outdated & part))
        return;
    // Marked current first: a refresh that fails is not tried again at every paint.
    m_outdated &= ~part;
    shown->refresh();
}

void StatisticsPage::retranslate()
{
    for (StatisticsSection *section : std::initializer_list<StatisticsSection *>{m_game, m_player, m_allPlayers})
        section->retranslate();
    // The figures' own texts are named anew when they are next seen.
    outdate(AllParts);
}

bool StatisticsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed, never consumed, and is passed on after the refresh.
    if (event->type() == QEvent::Show)
        m_context.run([this] { refreshShown(); });
    return ProgramPage::eventFilter(watched, event);
}
