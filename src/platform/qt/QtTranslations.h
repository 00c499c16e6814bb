// SPDX-License-Identifier: Apache-2.0
#pragma once
// The translations the viewer installs: its own English catalogue (embedded
// as :/translations/nirs-vx31_en.qm, compiled from translations/ at build
// time) and Qt's own texts (the buttons of message boxes, the file and print
// dialogs) in the language of the rest of the window.

#include <QCoreApplication>
#include <QString>
#include <optional>

#include "platform/qt/LanguageChoice.h"

class QTranslator;

namespace vx31 {

// The language of the user's system: on Windows the user's display
// language, elsewhere the locale of messages (LC_ALL, LC_MESSAGES, LANG).
Language systemLanguage();

// The "language" setting (ja or en) of the viewer's settings file, the one
// LastFolder and RememberedTexts use; `settingsFile` empty: the user's own.
// Nullopt when it is not set or holds another value.
std::optional<Language> languageSetting(const QString& settingsFile = {});

// Makes `language` the language of every text translated from now on:
// removes what an earlier call installed, then installs the viewer's
// catalogue for it (none for Japanese, the texts' own language) and Qt's
// translation of its own texts (Qt's texts are English without one), and
// makes the language's locale the default one (the numbers of the controls). A
// translation that cannot be loaded leaves those texts in their own
// language; false then.
bool installLanguage(QCoreApplication& app, Language language);

// The language installLanguage installed last; Japanese before any and
// after removeInstalledLanguage.
Language installedLanguage();

// Removes what installLanguage installed: every text in its own language,
// the default locale as it was.
void removeInstalledLanguage();

// The resource path of the viewer's catalogue for `language` (":/translations/
// nirs-vx31_<code>.qm"); nullopt for Japanese, which needs none.
std::optional<QString> viewerCatalogue(Language language);

// Loads the viewer's catalogue of `language` into `translator` without
// installing it; false for Japanese (the source language) or when it is
// missing.
bool loadViewerCatalogue(QTranslator& translator, Language language);

}  // namespace vx31
