#include "statistics/PlayerFigures.h"

#include "store/DateNumber.h"

#include <algorithm>

namespace {

constexpr int Categories = DataTree::CategoryCount;
// Months from January of the year 1 to December of the year 9999.
constexpr int MonthKeys = 9999 * 12;
// The Julian day of date number 0 (30 December 1899).
constexpr qint64 DateNumberOrigin = 2415019;

// The Julian day of a stored date number; 0 for a text that names no date. Plain digits, as the
// program writes dates, are read here directly; anything else the general way.
qint64 julianDayOf(const QString &text)
{
    const qsizetype length = text.size();
    if (length > 0 && length <= 9) {
        qint64 number = 0;
        bool digits = true;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < u'0' || u > u'9') {
                digits = false;
                break;
            }
            number = number * 10 + (u - u'0');
        }
        // The days of the years 1 to 9999, as date numbers.
        static const qint64 lastNumber = QDate(9999, 12, 31).toJulianDay() - DateNumberOrigin;
        if (digits)
            return number <= lastNumber ? DateNumberOrigin + number : 0;
    }
    const QDate date = DateNumber::dateOf(text);
    return date.isValid() ? date.toJulianDay() : 0;
}

// The month of a Julian day as (year - 1) * 12 + month - 1.
int monthKey(qint64 julianDay)
{
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(julianDay).getDate(&year, &month, &day);
    return (year - 1) * 12 + month - 1;
}

QDate monthStart(int key)
{
    return QDate(key / 12 + 1, key % 12 + 1, 1);
}

qint32 storedColor(const ListRow &row)
{
    bool ok = false;
    const qint32 value = row.subItem(0).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

int ActivityBuckets::total(int i) const
{
    int sum = 0;
    for (const std::vector<int> &counts : perCategory)
        sum += counts[size_t(i)];
    return sum;
}

int PlayerFigures::games() const
{
    int sum = 0;
    for (const CategoryFigures &category : categories)
        sum += category.games;
    return sum;
}

qsizetype PlayerFigures::records() const
{
    qsizetype sum = 0;
    for (const CategoryFigures &category : categories)
        sum += category.records;
    return sum;
}

PlayerFigures ComputePlayerFigures(const DataTree &tree, const RowList &categories, int mostPlayed,
                                   const Progress &progress)
{
    PlayerFigures figures;
    for (int k = 1; k <= Categories; ++k) {
        CategoryFigures &category = figures.categories[size_t(k - 1)];
        category.category = k;
        category.name = categories.value(k - 1).caption;
        category.color = storedColor(categories.value(k - 1));
    }

    // Records per month and category, over every month a date can name.
    std::vector<int> monthCounts(size_t(MonthKeys) * Categories, 0);
    int firstKey = MonthKeys;
    int lastKey = -1;
    struct Played
    {
        int category;
        int gameIndex;
        qsizetype records;
        qint64 lastDay; // the Julian day of its last record with a date; 0 for none
    };
    std::vector<Played> played;

    const std::vector<DataNode> *roots = tree.hasGames() ? &tree.root().children : nullptr;
    ProgressSteps steps(progress, Categories);
    for (int k = 1; k <= Categories; ++k) {
        steps.reach(k - 1);
        if (!roots || size_t(k) > roots->size())
            continue;
        CategoryFigures &category = figures.categories[size_t(k - 1)];
        const std::vector<DataNode> &gameSlots = (*roots)[size_t(k - 1)].children;
        for (size_t slot = 0; slot < gameSlots.size(); ++slot) {
            const DataNode &game = gameSlots[slot];
            if (game.text.isEmpty())
                continue;
            ++category.games;
            if (game.children.empty())
                continue;
            qsizetype records = 0;
            qint64 lastDay = 0;
            for (const DataNode &record : game.children.front().children) {
                // As the record lists read them: a record node with empty points holds no score.
                if (record.children.empty() || record.children[0].text.isEmpty())
                    continue;
                ++records;
                const qint64 day = record.children.size() > 1 ? julianDayOf(record.children[1].text) : 0;
                if (day == 0) {
                    ++figures.undatedRecords;
                    continue;
                }
                const int key = monthKey(day);
                ++monthCounts[size_t(key) * Categories + size_t(k - 1)];
                firstKey = std::min(firstKey, key);
                lastKey = std::max(lastKey, key);
                lastDay = std::max(lastDay, day);
            }
            category.records += records;
            if (records > 0) {
                ++category.gamesPlayed;
                played.push_back({k, int(slot), records, lastDay});
            }
        }
    }
    steps.finish();

    // The most played games: most records first, equal counts in category and slot order.
    const size_t listed = std::min(played.size(), size_t(std::max(0, mostPlayed)));
    std::partial_sort(played.begin(), played.begin() + qsizetype(listed), played.end(),
                      [](const Played &a, const Played &b) {
                          if (a.records != b.records)
                              return a.records > b.records;
                          if (a.category != b.category)
                              return a.category < b.category;
                          return a.gameIndex < b.gameIndex;
                      });
    for (size_t i = 0; i < listed; ++i) {
        const Played &game = played[i];
        const DataNode &node = (*roots)[size_t(game.category - 1)].children[size_t(game.gameIndex)];
        GameActivity activity;
        activity.category = game.category;
        activity.gameIndex = game.gameIndex;
        activity.name = node.text;
        activity.records = game.records;
        for (const DataNode &record : node.children.front().children)
            if (!record.children.empty() && !record.children[0].text.isEmpty()) {
                activity.bestPoints = record.children[0].text;
                break;
            }
        if (game.lastDay > 0)
            activity.lastPlayed = QDate::fromJulianDay(game.lastDay);
        figures.mostPlayed.append(std::move(activity));
    }

    // The buckets: months from the first to the last, or years where the months are too many.
    ActivityBuckets &activity = figures.activity;
    if (lastKey < 0)
        return figures;
    const bool byYear = lastKey - firstKey + 1 > MaxMonthBuckets;
    activity.unit = byYear ? ActivityBuckets::Unit::Year : ActivityBuckets::Unit::Month;
    const int firstBucket = byYear ? firstKey / 12 : firstKey;
    const int lastBucket = byYear ? lastKey / 12 : lastKey;
    activity.first = byYear ? QDate(firstBucket + 1, 1, 1) : monthStart(firstKey);
    for (std::vector<int> &counts : activity.perCategory)
        counts.assign(size_t(lastBucket - firstBucket + 1), 0);
    for (int key = firstKey; key <= lastKey; ++key) {
        const int bucket = (byYear ? key / 12 : key) - firstBucket;
        for (int c = 0; c < Categories; ++c)
            activity.perCategory[size_t(c)][size_t(bucket)] += monthCounts[size_t(key) * Categories + size_t(c)];
    }
    return figures;
}
