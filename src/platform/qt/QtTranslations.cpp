// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/QtTranslations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTranslator>
#include <cstdlib>
#include <memory>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

// The catalogues are compiled into a resource of this library; a static
// library's resources are registered by hand (outside any namespace, where
// the macro declares its function).
static void initTranslationResources() { Q_INIT_RESOURCE(translations); }

namespace vx31 {

namespace {

std::vector<QPointer<QTranslator>>& installed() {
    static std::vector<QPointer<QTranslator>> translators;
    return translators;
}

// The default locale before the first language was installed, to go back to.
std::optional<QLocale>& localeBefore() {
    static std::optional<QLocale> locale;
    return locale;
}

bool install(QCoreApplication& app, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(name, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed().emplace_back(translator);
    return true;
}

#if !defined(_WIN32)
std::string_view variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}
#endif

}  // namespace

Language systemLanguage() {
#if defined(_WIN32)
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::Japanese : Language::English;
#else
    return languageOfLocale(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
#endif
}

std::optional<Language> languageSetting(const QString& settingsFile) {
    const auto settings = settingsFile.isEmpty()
                              ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                            QStringLiteral("nirs-vx31"), QStringLiteral("nirs-vx31"))
                              : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    const QString code = settings->value(QStringLiteral("language")).toString().trimmed();
    return languageFromCode(code.toStdU16String());
}

std::optional<QString> viewerCatalogue(Language language) {
    if (language == Language::Japanese) return std::nullopt;
    return QStringLiteral(":/translations/nirs-vx31_") +
           QString::fromStdU16String(std::u16string(languageCode(language))) + QStringLiteral(".qm");
}

namespace {
Language& languageNow() {
    static Language language = Language::Japanese;
    return language;
}
}  // namespace

Language installedLanguage() { return languageNow(); }

void removeInstalledLanguage() {
    languageNow() = Language::Japanese;
    for (const QPointer<QTranslator>& t : installed()) {
        if (!t) continue;
        QCoreApplication::removeTranslator(t);
        delete t.data();
    }
    installed().clear();
    if (localeBefore()) QLocale::setDefault(*localeBefore());
    localeBefore().reset();
}

namespace {
void registerTranslationResources() {
    static const bool registered = (initTranslationResources(), true);
    (void)registered;
}
}  // namespace

bool loadViewerCatalogue(QTranslator& translator, Language language) {
    registerTranslationResources();
    const auto catalogue = viewerCatalogue(language);
    return catalogue && translator.load(*catalogue);
}

bool installLanguage(QCoreApplication& app, Language language) {
    registerTranslationResources();
    removeInstalledLanguage();
    bool ok = true;
    if (const auto catalogue = viewerCatalogue(language)) {
        ok = install(app, *catalogue, QString());
        if (!ok) qWarning("cannot load the translation %s", qPrintable(*catalogue));
    }
    // Qt's own texts are English already; Japanese needs Qt's translation,
    // which may be missing (Qt's texts then stay English, nothing else
    // changes).
    // Qt's translations folder on Linux; the Windows installation carries
    // the file in a translations folder beside the program.
    if (language == Language::Japanese &&
        !install(app, QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        install(app, QStringLiteral("qtbase_ja"),
                QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
    // The numbers the controls show and read (the spin boxes' "50.0 %")
    // in the window's language too, not in the locale's, which may write
    // "50,0" beside the tables' fixed "50.0". The formats the files and the
    // drawing fix do not use the default locale.
    languageNow() = language;
    localeBefore() = QLocale();
    QLocale::setDefault(language == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                      : QLocale(QLocale::Japanese, QLocale::Japan));
    return ok;
}

}  // namespace vx31
