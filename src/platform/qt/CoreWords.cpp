#include "platform/qt/CoreWords.h"

#include <QCoreApplication>

namespace vx31 {

std::u16string coreWordsU16(const Message& message) {
    // translate() gives the source text back when no translator knows it.
    const QString pattern = QCoreApplication::translate(kCoreWordsContext, messageSource(message.id));
    return formatMessage(pattern.toStdU16String(), message.args);
}

QString coreWords(const Message& message) { return QString::fromStdU16String(coreWordsU16(message)); }

}  // namespace vx31
