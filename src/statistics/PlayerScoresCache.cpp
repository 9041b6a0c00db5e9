#include "statistics/PlayerScoresCache.h"

#include <QFileInfo>

PlayerScoresCache::Stamp PlayerScoresCache::stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // A save replaces the file by a new one: its change time moves even where the size and the
    // modification time to the millisecond stay.
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

const Overview::PlayerScores &PlayerScoresCache::scores(const PlayerFiles &files, int player)
{
    Entry &entry = m_entries[size_t(qBound(1, player, Overview::PlayerCount) - 1)];
    const Stamp records = stampOf(files.recordsPath(player));
    const Stamp playerFile = stampOf(files.playerPath(player));
    if (!entry.valid || entry.records != records || entry.player != playerFile) {
        entry.scores = Overview::ReadPlayerScores(files, player);
        entry.records = records;
        entry.player = playerFile;
        entry.valid = true;
        ++m_reads;
    }
    return entry.scores;
}
