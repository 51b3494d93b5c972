/*
 * Loads the program's icons from its resources and picks the one to show for a group. The
 * constructor fills a catalogue, keyed by the name a group stores for its icon, which the lookups
 * read through one shared instance. groupIcon() tries that catalogue first and falls back on a
 * default that depends on the group. Default and known icons are loaded directly by file name, so
 * they need not be in the catalogue.
 */
#include "ui/iconshelper.h"

#include "store/taskstorage.h"
#include "widgets/resourcepicture.h"

#include <QCoreApplication>
#include <QFile>

namespace {

const QString strFocusFolder = QStringLiteral(":/icons_focus/");
const QString strAppIconSmall = QStringLiteral(":/icons/one_16");

} // namespace

IconsHelper::IconsHelper()
{
    // The order is the one the group dialog offers them in; the names are translated when fetched.
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Starred")), QStringLiteral("star"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Blue Star")), QStringLiteral("star_blue"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Green Star")), QStringLiteral("star_green"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Red Star")), QStringLiteral("star_red"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Yellow Star")), QStringLiteral("star_yellow"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Inbox")), QStringLiteral("inbox"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Completed")), QStringLiteral("completed"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "To Check")), QStringLiteral("completed2"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Trash")), QStringLiteral("trash_empty"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Home")), QStringLiteral("home"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Internet")), QStringLiteral("internet"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Some Day")), QStringLiteral("someday"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Party Time")), QStringLiteral("party"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Calls")), QStringLiteral("mobile"));
    _addResourceIcon(QStringLiteral(QT_TRANSLATE_NOOP("IconsHelper", "Money")), QStringLiteral("money"));
}

// The first entry for a key wins. A key whose pictures give no icon is left out, so the dialog
// does not offer it and icon() treats it as unknown.
void IconsHelper::_addResourceIcon(const QString& displayName, const QString& key)
{
    if (m_icons.contains(key))
        return;
    const QIcon icon = _focusIcon(key);
    if (!icon.isNull())
        m_icons.insert(key, qMakePair(displayName, icon));
}

// Joins two sizes in one icon: for "home" the pictures home_20 and home_48, so both a panel row
// and the larger banner get a fitting one.
QIcon IconsHelper::_focusIcon(const QString& key)
{
    QIcon icon;
    ResourcePicture::addToIcon(icon, strFocusFolder + key + QStringLiteral("_20"));
    ResourcePicture::addToIcon(icon, strFocusFolder + key + QStringLiteral("_48"));
    return icon;
}

// Falls back on the plain picture if there is none for the suffix, so an unknown suffix still
// yields a file name to load.
QString IconsHelper::_smallAppIconFile(const QString& suffix)
{
    const QString variant = strAppIconSmall + suffix;
    return QFile::exists(variant) ? variant : strAppIconSmall;
}

QIcon IconsHelper::icon(const QString& key)
{
    if (key.isEmpty())
        return QIcon();
    // An unknown key yields a default pair and thus a null icon, which groupIcon() takes as the
    // sign to use its default.
    return dynamic_singleton<IconsHelper>::object()->m_icons.value(key).second;
}

// Replaces the caller's catalogue with a copy and translates only that copy. The shared one keeps
// the English source texts, which are the lookup keys for translation, so a later call after a
// change of language gets the new names.
bool IconsHelper::fetchFocusGroupIcons(Catalogue& out)
{
    out = dynamic_singleton<IconsHelper>::object()->m_icons;
    for (auto entry = out.begin(); entry != out.end(); ++entry)
        entry->first = QCoreApplication::translate("IconsHelper", entry->first.toUtf8().constData());
    return true;
}

QIcon IconsHelper::groupIcon(const QUuid& groupId, const QString& iconName, bool empty)
{
    if (groupId.isNull())
        return QIcon();
    // A stored icon name wins even for the fixed groups, so a Trash with its own icon looks the
    // same empty or full.
    const QIcon named = icon(iconName);
    if (!named.isNull())
        return named;
    if (groupId == TaskStorage::ms_inboxId)
        return _focusIcon(QStringLiteral("inbox"));
    // Only here does the empty flag matter: Trash without a known icon name shows trash_empty when
    // it is true and trash_full otherwise.
    if (groupId == TaskStorage::ms_trashId)
        return _focusIcon(empty ? QStringLiteral("trash_empty") : QStringLiteral("trash_full"));
    if (groupId == TaskStorage::ms_completedId)
        return _focusIcon(QStringLiteral("completed"));
    // Custom groups with no icon name, or with one the catalogue lacks, end here.
    return _focusIcon(QStringLiteral("star_yellow"));
}

QIcon IconsHelper::knownIcon(icons::EKnownIcon which)
{
    // There is no default label, so compilers can warn about an enumerator without a case; a value
    // outside the enum falls through to the null icon.
    switch (which) {
    case icons::CalendarReset:
        return ResourcePicture::icon(QStringLiteral(":/calendar/icon_reset_16"));
    case icons::CalendarNextMonth:
        return ResourcePicture::icon(QStringLiteral(":/calendar/icon_next_month_16"));
    case icons::CalendarPrevMonth:
        return ResourcePicture::icon(QStringLiteral(":/calendar/icon_prev_month_16"));
    case icons::Search:
        return _focusIcon(QStringLiteral("search"));
    case icons::Today:
        return _focusIcon(QStringLiteral("today"));
    case icons::Upcoming:
        return _focusIcon(QStringLiteral("upcoming"));
    }
    return QIcon();
}

// Size 0 collects all four pictures in one icon, while 16, 32, 48 or 256 loads just that one.
// Another size, such as 24, matches no test and returns a null icon. The suffix affects the 16
// pixel picture only.
QIcon IconsHelper::appIcon(int size, const QString& suffix)
{
    QIcon icon;
    if (size == 0 || size == 16)
        ResourcePicture::addToIcon(icon, _smallAppIconFile(suffix));
    if (size == 0 || size == 32)
        ResourcePicture::addToIcon(icon, QStringLiteral(":/icons/one_32"));
    if (size == 0 || size == 48)
        ResourcePicture::addToIcon(icon, QStringLiteral(":/icons/one_48"));
    if (size == 0 || size == 256)
        ResourcePicture::addToIcon(icon, QStringLiteral(":/icons/one_256"));
    return icon;
}

QIcon IconsHelper::appIconSmall(const QString& suffix)
{
    return appIcon(16, suffix);
}

QIcon IconsHelper::trayIcon(const QString& /*variant*/)
{
    return appIconSmall(QString());
}
