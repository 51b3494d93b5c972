/*
 * Finds the compiled-in translation files for a language code and installs them as Qt translators.
 * The constructor scans the resource folder once for the selectable codes. setLanguage() resolves
 * a code to files through locale2FileInfo(), swaps the translators and sets the default locale;
 * the settings methods only carry the code between ProgramSettings and the singleton. The current
 * code stays empty until a setLanguage() succeeds.
 */
#include "app/language.h"

#include "app/programsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace {

const QString languageFolder = QStringLiteral(":/Language");

QString translationPath(const QString& folder, const QString& file)
{
    return languageFolder + QLatin1Char('/') + folder + QLatin1Char('/') + file;
}

} // namespace

Language::Language()
{
    _enumerateAvailableLanguages();
}

Language::~Language() = default;

QString Language::defaultLanguage()
{
    return QStringLiteral("en_US");
}

QString Language::language()
{
    return object()->m_language;
}

QStringList Language::languages()
{
    return object()->m_languages;
}

bool Language::isValidLocale(const QString& code)
{
    // QLocale turns a code it can't parse into the C locale, so a folder whose name is no locale
    // is rejected here even if it holds a translation.
    if (QLocale(code) == QLocale::c())
        return false;
    SLanguage files;
    return locale2FileInfo(code, files);
}

// The two files fall back independently: "ru_UA" may take its program translation from "ru_UA" and
// Qt's from "ru". Only the program's file decides the result, so qtTranslation may name a file
// that doesn't exist.
bool Language::locale2FileInfo(const QString& code, SLanguage& files)
{
    const QString languagePart = code.section(QLatin1Char('_'), 0, 0);
    QFileInfo translation(translationPath(code, QStringLiteral("translation")));
    if (!translation.exists())
        translation.setFile(translationPath(languagePart, QStringLiteral("translation")));
    QFileInfo qtTranslation(translationPath(code, QStringLiteral("qt_translation")));
    if (!qtTranslation.exists())
        qtTranslation.setFile(translationPath(languagePart, QStringLiteral("qt_translation")));
    files.translation = translation;
    files.qtTranslation = qtTranslation;
    return translation.exists();
}

bool Language::setLanguage(const QString& code)
{
    const QLocale locale(code);
    SLanguage files;
    if (!locale2FileInfo(code, files)) {
        // English is the source language: it is installed by taking the translations away.
        if (locale.language() != QLocale::English)
            return false;
        _removeTranslators();
    } else {
        // Loaded into a local first: when loading fails, the installed translators, the locale and
        // the current code all stay as they were.
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(files.translation.absoluteFilePath()))
            return false;
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator = std::move(translator);
        QCoreApplication::installTranslator(m_translator.get());
        _replaceQtTranslator(files.qtTranslation);
    }
    // Reached only on success, so locale and code change together. It affects only QLocale objects
    // default-constructed from now on.
    QLocale::setDefault(locale);
    m_language = code;
    return true;
}

void Language::loadLanguageSettings()
{
    const QString code = ProgramSettings::uiLanguage();
    // With no code stored, no translator is installed and the default locale stays untouched.
    if (!code.isEmpty())
        object()->setLanguage(code);
}

void Language::saveLanguageSettings()
{
    dynamic_singleton<ProgramSettings>::object()->m_uiLanguage = object()->m_language;
}

void Language::_enumerateAvailableLanguages()
{
    m_languages = QStringList{defaultLanguage()};
    const QStringList folders = QDir(languageFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& code : folders) {
        if (isValidLocale(code))
            m_languages.append(code);
    }
}

void Language::_removeTranslators()
{
    for (std::unique_ptr<QTranslator>* translator : {&m_translator, &m_qtTranslator}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
}

void Language::_replaceQtTranslator(const QFileInfo& file)
{
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    // A missing or broken Qt translation leaves the standard buttons in English; the program's own still stands.
    m_qtTranslator = std::make_unique<QTranslator>();
    // When this fails, the member keeps an empty translator that was never installed; removing it
    // later does nothing.
    if (file.exists() && m_qtTranslator->load(file.absoluteFilePath()))
        QCoreApplication::installTranslator(m_qtTranslator.get());
}
