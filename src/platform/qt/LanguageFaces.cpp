// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/LanguageFaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "platform/qt/QtTranslations.h"

namespace vx31 {

QFont fontForLanguage(QFont font) {
    if (installedLanguage() != Language::English) return font;
    // The face the system's general font resolves to: its name may be an
    // alias ("Sans Serif"), which a list of families would pass over.
    const QString latin = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    QStringList families = font.families();
    if (families.isEmpty()) families << font.family();
    if (latin.isEmpty() || families.front() == latin) return font;
    families.removeAll(latin);
    families.prepend(latin);
    font.setFamilies(families);
    return font;
}

}  // namespace vx31
