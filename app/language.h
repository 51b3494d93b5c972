#pragma once

#include "app/dynamicsingleton.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

// The interface language: which translations are compiled in, and installing the chosen one
// (the program's own and Qt's) together with its locale as the default for formatting.
class Language : public dynamic_singleton<Language>
{
public:
    struct SLanguage
    {
        QFileInfo translation;
        QFileInfo qtTranslation;
    };

    ~Language();

    static QString defaultLanguage();
    static QString language();
    // "en_US" first, then every valid locale that has a folder under ":/Language".
    static QStringList languages();

    static bool isValidLocale(const QString& code);
    // A code without a folder of its own falls back to the folder of its language part ("ru" for "ru_UA").
    static bool locale2FileInfo(const QString& code, SLanguage& files);

    bool setLanguage(const QString& code);

    static void loadLanguageSettings();
    static void saveLanguageSettings();

protected:
    Language();

private:
    void _enumerateAvailableLanguages();
    void _removeTranslators();
    void _replaceQtTranslator(const QFileInfo& file);

    QString m_language;
    QStringList m_languages;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTranslator;
};
