#pragma once

#include <QAbstractItemModel>
#include <QSet>
#include <QString>

// Brings a list model's rows to a new list of keyed entries with row changes
// only, never a reset: runs of rows whose key is gone are removed (from the
// back, so earlier rows keep their numbers), then runs of new entries are
// inserted at their places. Should the rows that stay not keep the new list's
// order, every row is removed and the new list inserted. Afterwards the rows
// hold the new list's keys in its order.
//
// The model does the changes itself (it alone may call beginRemoveRows and
// the like): `remove(first, last)` removes rows first..last, `insert(at, from,
// to)` inserts the entries from..to-1 of the new list as rows at..; `count()`
// and `rowKey(row)` read the rows as they are at that moment, `nextKey(k)` the
// new list's entry k of `nextCount`. Keys are unique within each list.
// Runs on the model's thread; never touches the rows itself.
namespace KeyedRowSync {

template <typename Key, typename Count, typename RowKey, typename NextKey, typename Remove, typename Insert>
void sync(Count count, RowKey rowKey, qsizetype nextCount, NextKey nextKey, Remove remove, Insert insert)
{
    QSet<Key> nextKeys;
    nextKeys.reserve(nextCount);
    for (qsizetype k = 0; k < nextCount; ++k)
        nextKeys.insert(nextKey(k));

    for (int i = count() - 1; i >= 0;) {
        if (nextKeys.contains(rowKey(i))) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && !nextKeys.contains(rowKey(i)))
            --i;
        remove(i + 1, last);
    }

    qsizetype k = 0;
    for (int row = 0; row < count(); ++row, ++k) {
        while (k < nextCount && nextKey(k) != rowKey(row))
            ++k;
        if (k == nextCount) {
            remove(0, count() - 1);
            break;
        }
    }

    int at = 0;
    for (qsizetype j = 0; j < nextCount;) {
        if (at < count() && rowKey(at) == nextKey(j)) {
            ++at;
            ++j;
            continue;
        }
        const bool bounded = at < count();
        const Key stop = bounded ? rowKey(at) : Key();
        qsizetype end = j;
        while (end < nextCount && (!bounded || nextKey(end) != stop))
            ++end;
        insert(at, j, end);
        at += int(end - j);
        j = end;
    }
}

// The role of `model` named `name` ("isSelected"), or -1. Any thread the model lives on.
inline int roleNamed(const QAbstractItemModel &model, const QString &name)
{
    const QHash<int, QByteArray> names = model.roleNames();
    const QByteArray wanted = name.toUtf8();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == wanted)
            return it.key();
    }
    return -1;
}

} // namespace KeyedRowSync
