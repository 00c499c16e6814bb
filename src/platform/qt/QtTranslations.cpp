#include "platform/qt/QtTranslations.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace vx31 {

QTranslator* installQtJapanese(QCoreApplication& app) {
    // Every text of the program is Japanese whatever the user's locale, so
    // Qt's texts follow the program, not the locale. The translator lives as
    // long as the application, which owns it.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace vx31
