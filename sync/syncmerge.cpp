/*
 * Decides what a task becomes when two copies of it differ. merge() settles name, due date,
 * completion, repeat rule and notes in turn through the same small lambdas and leaves the
 * categories to mergedCategories(). Values that lose to the other side gather in a list that ends
 * up in the notes, so the notes have to be settled last. sameFields() uses the same tests of
 * equality, and a caller can tell by it whether a merged result still differs from one side.
 */
#include "sync/syncmerge.h"

#include <QLocale>

namespace {

// QDateTime compares the moment and not the zone, so 12:00 UTC equals 14:00 at UTC+2. The validity
// test keeps a task without a due date apart from one that has it.
bool sameDue(const TodoTask& one, const TodoTask& other)
{
    return one.timeDue() == other.timeDue() && one.timeDue().isValid() == other.timeDue().isValid();
}

bool sameRepeat(const TodoTask& one, const TodoTask& other)
{
    return one.repeatRule() == other.repeatRule() && one.repeatsFromCompletion() == other.repeatsFromCompletion();
}

// The side that differs from the base about a name decides on it. With base {A, B}, local {A, C}
// and remote {B}, A goes because the remote dropped it, C stays because it was added here and B
// goes because it was dropped here, which leaves {C}.
QStringList mergedCategories(const QStringList* base, const QStringList& local, const QStringList& remote)
{
    QStringList merged;
    // Local names keep their order and the remote's additions follow. A name found just in the
    // base was dropped on both sides and needs no look.
    QStringList all = local;
    for (const QString& name : remote)
        if (!all.contains(name))
            all.append(name);
    for (const QString& name : all) {
        const bool inLocal = local.contains(name);
        const bool inRemote = remote.contains(name);
        // Without a base a name either side has stays: nothing is dropped by a guess.
        const bool keep = base ? (inLocal == base->contains(name) ? inRemote : inLocal) : (inLocal || inRemote);
        if (keep)
            merged.append(name);
    }
    return merged;
}

} // namespace

// Sorted copies make the order of categories irrelevant. Modification time, completion time and
// calendar data take no part, so sides that differ in those alone count as the same.
bool SyncMerge::sameFields(const Side& one, const Side& other)
{
    const TodoTask& a = one.record;
    const TodoTask& b = other.record;
    QStringList first = one.categories;
    QStringList second = other.categories;
    first.sort();
    second.sort();
    return a.name() == b.name() && a.notes() == b.notes() && a.completed() == b.completed() && sameDue(a, b)
        && sameRepeat(a, b) && first == second;
}

SyncMerge::Side SyncMerge::merge(const Side* base, const Side& local, const Side& remote, bool& conflicted)
{
    conflicted = false;
    const TodoTask& here = local.record;
    const TodoTask& there = remote.record;
    const TodoTask* agreed = base ? &base->record : nullptr;
    // A tie goes to the remote, as does a local record without a valid time; a remote without one
    // loses.
    const bool remoteLater =
        there.timeModify().isValid() && (!here.timeModify().isValid() || there.timeModify() >= here.timeModify());

    Side merged;
    TodoTask& out = merged.record;
    // Whatever is not set below stays as the local record has it.
    out = here;
    out._setCalendarData(there.calendarData());
    out._setTimeModify(remoteLater ? there.timeModify() : here.timeModify());
    QStringList lost;

    // Which side a field takes: 0 the same on both, 1 here, 2 there.
    const auto choose = [&](bool same, bool hereIsAgreed, bool thereIsAgreed) {
        // With "Milk" agreed, "Oat milk" here and "Milk" there, the remote still holds the agreed
        // value, so the local change is taken.
        if (same || thereIsAgreed)
            return 1;
        if (hereIsAgreed)
            return 2;
        // Reached when the values differ and neither is the agreed one, or there is no agreed
        // copy.
        conflicted = true;
        return remoteLater ? 2 : 1;
    };
    const auto loser = [&](int chosen) -> const TodoTask& { return chosen == 2 ? here : there; };
    const auto bothChanged = [&](bool hereIsAgreed, bool thereIsAgreed, bool same) {
        // The same condition under which choose() reports a conflict: just then is there a losing
        // value to keep.
        return !same && !hereIsAgreed && !thereIsAgreed;
    };

    {
        const bool same = here.name() == there.name();
        const bool hereAgreed = agreed && here.name() == agreed->name();
        const bool thereAgreed = agreed && there.name() == agreed->name();
        const int chosen = choose(same, hereAgreed, thereAgreed);
        out._setName(chosen == 2 ? there.name() : here.name());
        if (bothChanged(hereAgreed, thereAgreed, same))
            lost.append(tr("Name: %1").arg(loser(chosen).name()));
    }
    {
        const bool same = sameDue(here, there);
        const bool hereAgreed = agreed && sameDue(here, *agreed);
        const bool thereAgreed = agreed && sameDue(there, *agreed);
        const int chosen = choose(same, hereAgreed, thereAgreed);
        out._setTimeDue(chosen == 2 ? there.timeDue() : here.timeDue());
        if (bothChanged(hereAgreed, thereAgreed, same)) {
            const QDateTime due = loser(chosen).timeDue();
            lost.append(tr("Due: %1").arg(due.isValid() ? QLocale().toString(due.toLocalTime(), QLocale::ShortFormat)
                                                        : tr("none")));
        }
    }
    {
        const bool same = here.completed() == there.completed();
        const bool hereAgreed = agreed && here.completed() == agreed->completed();
        const bool thereAgreed = agreed && there.completed() == agreed->completed();
        const int chosen = choose(same, hereAgreed, thereAgreed);
        const TodoTask& from = chosen == 2 ? there : here;
        // The completion time comes from the same side as the flag, so the two stay a pair. When
        // both flags are equal, the local time stays.
        out._setCompleted(from.completed(), from.timeComplete());
        if (bothChanged(hereAgreed, thereAgreed, same))
            lost.append(loser(chosen).completed() ? tr("Done") : tr("Not done"));
    }
    {
        const bool same = sameRepeat(here, there);
        const bool hereAgreed = agreed && sameRepeat(here, *agreed);
        const bool thereAgreed = agreed && sameRepeat(there, *agreed);
        const int chosen = choose(same, hereAgreed, thereAgreed);
        const TodoTask& from = chosen == 2 ? there : here;
        out._setRepeatRule(from.repeatRule(), from.repeatsFromCompletion());
        if (bothChanged(hereAgreed, thereAgreed, same)) {
            const QString rule = loser(chosen).repeatRule();
            lost.append(tr("Repeats: %1").arg(rule.isEmpty() ? tr("never") : rule));
        }
    }
    QString notes;
    {
        const bool same = here.notes() == there.notes();
        const bool hereAgreed = agreed && here.notes() == agreed->notes();
        const bool thereAgreed = agreed && there.notes() == agreed->notes();
        const int chosen = choose(same, hereAgreed, thereAgreed);
        notes = chosen == 2 ? there.notes() : here.notes();
        if (bothChanged(hereAgreed, thereAgreed, same) && !loser(chosen).notes().isEmpty())
            lost.append(tr("Notes:") + QLatin1Char('\n') + loser(chosen).notes());
    }
    if (!lost.isEmpty()) {
        if (!notes.isEmpty())
            notes += QLatin1String("\n\n");
        notes += tr("Changed elsewhere at the same time:") + QLatin1Char('\n') + lost.join(QLatin1Char('\n'));
    }
    out._setNotes(notes);
    merged.categories = mergedCategories(base ? &base->categories : nullptr, local.categories, remote.categories);
    return merged;
}
