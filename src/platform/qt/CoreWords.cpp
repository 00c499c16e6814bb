// SPDX-License-Identifier: Apache-2.0
#include "platform/qt/CoreWords.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

#include "platform/qt/QtTranslations.h"

namespace vx31 {

// Turns a core message into words in two steps: its id picks a source text to translate, and
// formatMessage then puts the arguments into the resulting pattern.
std::u16string coreWordsU16(const Message& message) {
    // translate() gives the source text back when no translator knows it.
    const QString pattern = QCoreApplication::translate(kCoreWordsContext, messageSource(message.id));
    return formatMessage(pattern.toStdU16String(), message.args);
}

std::u16string englishCoreWordsU16(const Message& message) {
    // Loaded on the first call and kept for the run; a null pointer records that loading failed,
    // so it is not tried again and the source text is used.
    static const std::unique_ptr<QTranslator> english = [] {
        auto t = std::make_unique<QTranslator>();
        if (!loadViewerCatalogue(*t, Language::English)) t.reset();
        return t;
    }();
    const char* source = messageSource(message.id);
    QString pattern = english ? english->translate(kCoreWordsContext, source) : QString();
    if (pattern.isEmpty()) pattern = QString::fromUtf8(source);
    return formatMessage(pattern.toStdU16String(), message.args);
}

QString coreWords(const Message& message) { return QString::fromStdU16String(coreWordsU16(message)); }

}  // namespace vx31
