/*
 * Checks that choosing a language switches the program's texts, Qt's own texts and the default
 * locale together, and that a choice that fails leaves all three alone. Most tests set a language
 * through the Language singleton or the settings and then read the result through two probes,
 * programText() and qtText(). The later ones look at real widgets, menus and buttons, where the
 * change arrives as an event. cleanup() destroys the Language object after each test, while the
 * settings object is shared by them all.
 */
#include "app/language.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "net/netservices.h"
#include "store/taskstorage.h"
#include "ui/actionshelper.h"
#include "ui/mainwindow.h"
#include "ui/trayicon.h"
#include "widgets/localizeddialog.h"
#include "widgets/localizedwidget.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// A probe for the program's translation. translate() returns the source text when no installed
// translator knows it, so "New" means English or no translation at all.
QString programText()
{
    return QCoreApplication::translate("ActionsHelper", "New");
}

// The same probe for Qt's translation, which is a separate file: one of the two can be installed
// without the other.
QString qtText()
{
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

// Separators become "|", so a comparison also fixes where they stand in a menu.
QStringList actionTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

// The order is part of the contract: the expected lists in the tests below name the texts in this
// order.
QList<QAction*> sharedActions()
{
    return {ActionsHelper::newTask(), ActionsHelper::editTask(), ActionsHelper::switchView(), ActionsHelper::cleanup()};
}

// Counts the calls of retranslateUI() in place of the base's own work; as a template it serves for
// the widget and the dialog alike.
template <class Base> class Counting : public Base
{
public:
    int m_retranslated = 0;

protected:
    void retranslateUI() override { ++m_retranslated; }
};

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void settingInstallsItsLanguage_data();
    void settingInstallsItsLanguage();
    void emptySettingChangesNothing();
    void translationThatDoesNotLoadChangesNothing();
    void filesFallBackToTheLanguagePart_data();
    void filesFallBackToTheLanguagePart();
    void listsOnlyKnownLocalesWithTheirOwnTranslation();
    void switchingBackToEnglishRemovesBothAndRetranslates();
    void sharedActionsFollowTheLanguage();
    void mainWindowAndTrayMenuFollowTheLanguage();
    void standardButtonsReadInRussian();
    void savingCopiesTheLanguageIntoTheSettings();

private:
    // loadLanguageSettings() reads the language from here and saveLanguageSettings() writes it
    // back. A value set by one test is still there in the next, so a test sets what it needs
    // itself.
    ProgramSettings* m_settings = dynamic_singleton<ProgramSettings>::object();
};

// Each case starts with no language set, as at start-up, and a default locale that is none of the tested ones.
void TestLanguage::init()
{
    // Rows whose language cannot be set expect "sv_SE", which shows that the default locale was
    // not touched.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
}

void TestLanguage::cleanup()
{
    // This runs after each data row too, so the Russian of one row cannot reach the next.
    dynamic_singleton<Language>::destroy();
}

void TestLanguage::settingInstallsItsLanguage_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("programText");
    QTest::addColumn<QString>("qtText");

    QTest::newRow("en_US") << "en_US"
                           << "en_US"
                           << "en_US"
                           << "New"
                           << "&Yes";
    // English needs no translation files: the code is accepted and the locale follows it, while
    // the texts stay the source texts.
    QTest::newRow("en_GB, English without a folder") << "en_GB"
                                                     << "en_GB"
                                                     << "en_GB"
                                                     << "New"
                                                     << "&Yes";
    QTest::newRow("ru_RU") << "ru_RU"
                           << "ru_RU"
                           << "ru_RU"
                           << "Создать"
                           << "&Да";
    QTest::newRow("de_DE, no such folder") << "de_DE"
                                           << ""
                                           << "sv_SE"
                                           << "New"
                                           << "&Yes";
    // The search goes from "ru_UA" to "ru" and no further; the folder of another country, ru_RU,
    // does not stand in.
    QTest::newRow("ru_UA, no ru folder") << "ru_UA"
                                         << ""
                                         << "sv_SE"
                                         << "New"
                                         << "&Yes";
    QTest::newRow("unknown code") << "zz_ZZ"
                                  << ""
                                  << "sv_SE"
                                  << "New"
                                  << "&Yes";
}

void TestLanguage::settingInstallsItsLanguage()
{
    QFETCH(QString, setting);
    QFETCH(QString, language);
    m_settings->m_uiLanguage = setting;

    Language::loadLanguageSettings();

    QCOMPARE(Language::language(), language);
    // QTEST compares with the column of that name in the current row.
    QTEST(QLocale().name(), "locale");
    QTEST(programText(), "programText");
    QTEST(qtText(), "qtText");
}

void TestLanguage::emptySettingChangesNothing()
{
    // Starts from Russian, because from a fresh start "nothing changed" could not be told from a
    // reset.
    QVERIFY(Language::object()->setLanguage(QStringLiteral("ru_RU")));
    m_settings->m_uiLanguage.clear();

    Language::loadLanguageSettings();

    QCOMPARE(Language::language(), QStringLiteral("ru_RU"));
    QCOMPARE(programText(), QStringLiteral("Создать"));
    QCOMPARE(QLocale().name(), QStringLiteral("ru_RU"));
}

void TestLanguage::translationThatDoesNotLoadChangesNothing()
{
    // The files of fr_FR are found, as the next test shows, so it is the loading that fails. This
    // is tried without a language and then over Russian, which must stay in place with both
    // translations and its locale.
    QVERIFY(!Language::object()->setLanguage(QStringLiteral("fr_FR")));
    QCOMPARE(Language::language(), QString());

    QVERIFY(Language::object()->setLanguage(QStringLiteral("ru_RU")));
    QVERIFY(!Language::object()->setLanguage(QStringLiteral("fr_FR")));
    QCOMPARE(Language::language(), QStringLiteral("ru_RU"));
    QCOMPARE(programText(), QStringLiteral("Создать"));
    QCOMPARE(qtText(), QStringLiteral("&Да"));
    QCOMPARE(QLocale().name(), QStringLiteral("ru_RU"));
}

void TestLanguage::filesFallBackToTheLanguagePart_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("qtTranslation");

    QTest::newRow("own folder") << "ru_RU" << true << ":/Language/ru_RU/translation"
                                << ":/Language/ru_RU/qt_translation";
    // There is no file under uk_UA, so the part before the underscore is tried for both.
    QTest::newRow("both from the language") << "uk_UA" << true << ":/Language/uk/translation"
                                            << ":/Language/uk/qt_translation";
    // The two files are searched separately: the program's comes from fr_FR, Qt's from fr.
    QTest::newRow("each file on its own") << "fr_FR" << true << ":/Language/fr_FR/translation"
                                          << ":/Language/fr/qt_translation";
    // When nothing is found, the paths still name the last place tried.
    QTest::newRow("neither") << "de_DE" << false << ":/Language/de/translation"
                             << ":/Language/de/qt_translation";
    // A code without a country does not lead to a folder with one: "ru" does not find ru_RU.
    QTest::newRow("no country") << "ru" << false << ":/Language/ru/translation"
                                << ":/Language/ru/qt_translation";
}

void TestLanguage::filesFallBackToTheLanguagePart()
{
    QFETCH(QString, code);
    Language::SLanguage files;
    QTEST(Language::locale2FileInfo(code, files), "found");
    QTEST(files.translation.filePath(), "translation");
    QTEST(files.qtTranslation.filePath(), "qtTranslation");
}

void TestLanguage::listsOnlyKnownLocalesWithTheirOwnTranslation()
{
    QStringList languages = Language::languages();
    // Checked before sorting, as English has to come first; the order of the others is left open.
    QCOMPARE(languages.value(0), QStringLiteral("en_US"));
    languages.sort();
    // Not zz_ZZ (the C locale for Qt), nor fr, whose folder holds only Qt's translation.
    QCOMPARE(
        languages,
        (QStringList{QStringLiteral("en_US"), QStringLiteral("fr_FR"), QStringLiteral("ru_RU"), QStringLiteral("uk")}));
}

void TestLanguage::switchingBackToEnglishRemovesBothAndRetranslates()
{
    QVERIFY(Language::object()->setLanguage(QStringLiteral("ru_RU")));
    Counting<LocalizedWidget> widget;
    Counting<LocalizedDialog> dialog;
    // Delivers what the switch to Russian may still have pending, so that the counters, set to
    // zero next, count only the switch back to English.
    QCoreApplication::processEvents();
    widget.m_retranslated = dialog.m_retranslated = 0;

    QVERIFY(Language::object()->setLanguage(QStringLiteral("en_US")));
    // The change reaches the widgets through the event loop, so the check waits for it. Any number
    // above zero will do, as several translators may each cause an event.
    QTRY_VERIFY(widget.m_retranslated > 0);
    QTRY_VERIFY(dialog.m_retranslated > 0);

    QCOMPARE(Language::language(), QStringLiteral("en_US"));
    QCOMPARE(programText(), QStringLiteral("New"));
    QCOMPARE(qtText(), QStringLiteral("&Yes"));
    QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
}

void TestLanguage::sharedActionsFollowTheLanguage()
{
    QVERIFY(Language::object()->setLanguage(QStringLiteral("ru_RU")));
    // There is no window here to pass the language change on, so the shared actions are
    // retranslated by hand.
    ActionsHelper::retranslateUI();
    QCOMPARE(actionTexts(sharedActions()),
             (QStringList{QStringLiteral("Создать"), QStringLiteral("Изменить"), QStringLiteral("Сменить вид"),
                          QStringLiteral("Прибрать")}));

    QVERIFY(Language::object()->setLanguage(QStringLiteral("en_US")));
    ActionsHelper::retranslateUI();
    QCOMPARE(actionTexts(sharedActions()),
             (QStringList{QStringLiteral("New"), QStringLiteral("Edit"), QStringLiteral("Toggle view"),
                          QStringLiteral("Cleanup")}));
    // Drops the shared actions, so the next test gets new ones and not these texts.
    dynamic_singleton<ActionsHelper>::destroy();
}

// Nothing calls retranslateUI() here: the language-change event reaching the window has to do it.
void TestLanguage::mainWindowAndTrayMenuFollowTheLanguage()
{
    QVERIFY(Language::object()->setLanguage(QStringLiteral("en_US")));
    QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone);
    {
        // The block ends the window and the tray before the objects they work with are destroyed
        // below. The tray holds a pointer to the window and, being declared later, goes first.
        MainWindow window(nullptr);
        TrayIcon tray(&window, nullptr);
        window.setTrayIcon(&tray);
        QCoreApplication::processEvents();
        // This differs from the "Toggle view" expected at the end, so that last check can pass
        // only when the text was set anew.
        QCOMPARE(ActionsHelper::switchView()->text(), QStringLiteral("Compact"));

        QVERIFY(Language::object()->setLanguage(QStringLiteral("ru_RU")));
        // Waits for the event to arrive. The shared actions are then compared at once, so they
        // must have changed by the time the menu has.
        QTRY_COMPARE(actionTexts(tray.menu()->actions()),
                     (QStringList{QStringLiteral("Показать Ordivo"), QStringLiteral("|"), QStringLiteral("Экспорт..."),
                                  QStringLiteral("Импорт iCalendar в"), QStringLiteral("Синхронизация..."),
                                  QStringLiteral("Напоминания"), QStringLiteral("О программе"), QStringLiteral("|"),
                                  QStringLiteral("Выход")}));
        QCOMPARE(actionTexts(sharedActions()),
                 (QStringList{QStringLiteral("Создать"), QStringLiteral("Изменить"), QStringLiteral("Сменить вид"),
                              QStringLiteral("Прибрать")}));

        QVERIFY(Language::object()->setLanguage(QStringLiteral("en_US")));
        QTRY_COMPARE(actionTexts(tray.menu()->actions()),
                     (QStringList{QStringLiteral("Show Ordivo"), QStringLiteral("|"), QStringLiteral("Export..."),
                                  QStringLiteral("Import iCalendar into"), QStringLiteral("Sync..."),
                                  QStringLiteral("Reminders"), QStringLiteral("About"), QStringLiteral("|"),
                                  QStringLiteral("Exit")}));
        QCOMPARE(actionTexts(sharedActions()),
                 (QStringList{QStringLiteral("New"), QStringLiteral("Edit"), QStringLiteral("Toggle view"),
                              QStringLiteral("Cleanup")}));
    }
    dynamic_singleton<TaskCore>::destroy();
    NetServices::destroyShared();
    dynamic_singleton<ActionsHelper>::destroy();
}

void TestLanguage::standardButtonsReadInRussian()
{
    QVERIFY(Language::object()->setLanguage(QStringLiteral("ru_RU")));
    // Created after the language is set, so the buttons take their texts from Qt's translation,
    // not from the program's.
    QMessageBox question(QMessageBox::Question, QStringLiteral("Ordivo"), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    QCOMPARE(question.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
}

void TestLanguage::savingCopiesTheLanguageIntoTheSettings()
{
    // Starts with another value than the one expected, so the check fails if nothing is copied.
    m_settings->m_uiLanguage = QStringLiteral("en_US");
    QVERIFY(Language::object()->setLanguage(QStringLiteral("ru_RU")));
    Language::saveLanguageSettings();
    QCOMPARE(m_settings->m_uiLanguage, QStringLiteral("ru_RU"));
}

// Creates a full QApplication, which the widgets, the tray icon and the message box need.
QTEST_MAIN(TestLanguage)
#include "test_language.moc"
